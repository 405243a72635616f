// What the hand-over takes from the answer to a system.multicall: whoever owns
// aria2's port may answer anything, and each task gets an answer of its own,
// never more or fewer than the calls made.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "aria2/aria2_answer.h"

namespace mirevo {
namespace {

// One multicall result and what two calls must make of it. The test reads failures and texts at 0
// and 1, so a case needs two entries in both.
struct MulticallCase {
  const char* name;
  const char* result;  // the JSON of the multicall's result
  std::vector<Aria2Failure> failures;
  std::vector<const char*> texts;  // each call's GID, or aria2's words for rpc_error
};
void PrintTo(const MulticallCase& c, std::ostream* os) { *os << c.name; }

class ReadMulticall : public ::testing::TestWithParam<MulticallCase> {};

TEST_P(ReadMulticall, GivesOneAnswerPerCall) {
  const MulticallCase& c = GetParam();
  // The result is spliced into a whole reply whose id matches the expected one, so the cases
  // differ in the result alone.
  const Aria2Answer whole =
      read_aria2_answer(QByteArray(R"({"jsonrpc":"2.0","id":"mirevo-1","result":)") + c.result + "}",
                        QStringLiteral("mirevo-1"));
  const std::vector<Aria2Answer> answers = read_multicall_answers(whole, 2);
  // This stops the test on a wrong count, since the loop below would read past the end of a
  // shorter list.
  ASSERT_EQ(answers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(answers[i].failure, c.failures[i]) << i;
    const QString text = answers[i].ok() ? answers[i].result.toString() : answers[i].message;
    EXPECT_EQ(text, QString::fromUtf8(c.texts[i])) << i;
  }
}

constexpr auto ok = Aria2Failure::none;
constexpr auto refused = Aria2Failure::rpc_error;
constexpr auto not_aria2 = Aria2Failure::not_aria2;

// A call that succeeded is an array of one value, a refused one an object with code and message. A
// count other than two fails both calls: with one answer for two calls, even the GID that did come
// is not used, as nothing else in the reply can be relied on. A bare string and an empty array are
// both the wrong shape. For "Unauthorized" the failure says it all, and the message is expected to
// be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMulticall,
    ::testing::Values(
        MulticallCase{"BothTaken",
                      R"([["2089b05ecca3d829"],["d2ad8d9bc4e5a3a1"]])",
                      {ok, ok},
                      {"2089b05ecca3d829", "d2ad8d9bc4e5a3a1"}},
        MulticallCase{"OneRefused",
                      R"([["2089b05ecca3d829"],{"code":1,"message":"No URI to download."}])",
                      {ok, refused},
                      {"2089b05ecca3d829", "No URI to download."}},
        MulticallCase{"SecretRefused",
                      R"([{"code":1,"message":"Unauthorized"},{"code":1,"message":"Unauthorized"}])",
                      {Aria2Failure::unauthorized, Aria2Failure::unauthorized},
                      {"", ""}},
        MulticallCase{"FewerAnswersThanCalls", R"([["2089b05ecca3d829"]])", {not_aria2, not_aria2}, {"", ""}},
        MulticallCase{"MoreAnswersThanCalls", R"([["a"],["b"],["c"]])", {not_aria2, not_aria2}, {"", ""}},
        MulticallCase{"NoArray", R"({"gid":"a"})", {not_aria2, not_aria2}, {"", ""}},
        MulticallCase{
            "CallAnswersOfTheWrongShape", R"(["2089b05ecca3d829",[]])", {not_aria2, not_aria2}, {"", ""}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Here there is no result to split, so the number of answers can come from the count passed in
// alone: three calls, three copies of the outer failure.
TEST(ReadMulticall, AFailedMulticallFailsEveryCall) {
  const std::vector<Aria2Answer> answers =
      read_multicall_answers(failed_answer(Aria2Failure::not_listening), 3);
  ASSERT_EQ(answers.size(), 3u);
  for (const Aria2Answer& answer : answers) EXPECT_EQ(answer.failure, Aria2Failure::not_listening);
}

}  // namespace
}  // namespace mirevo
