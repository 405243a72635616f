// What the follower takes from aria2's tellStatus answers, and the progress it
// makes of them: whoever owns aria2's port may answer anything, and the status
// bar must still show counts it can do sums with.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <vector>

#include "aria2/download_follower.h"

namespace mirevo {
namespace {

using State = TaskStatus::State;

// One result and what read_task_status() must make of it. An empty error_message also matches a
// null QString, since QString compares the two as equal.
struct StatusCase {
  const char* name;
  const char* result;  // the JSON of tellStatus's result
  State state;
  qint64 done, total, speed;
  const char* error_message;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// The result is pasted in unquoted, so it must be JSON by itself: a string brings its own quotes,
// as in NoObject. The id in the envelope equals the one passed beside it, so the cases differ in
// the result alone.
Aria2Answer answer_with(const char* result) {
  return read_aria2_answer(QByteArray(R"({"jsonrpc":"2.0","id":"mirevo-1","result":)") + result + "}",
                           QStringLiteral("mirevo-1"));
}

// The cases below run as Cases/ReadTaskStatus, which keeps them apart from the plain TEST of the
// same name, whose fixture is another class.
class ReadTaskStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ReadTaskStatus, TakesOnlyDecimalCountsAndKnownStates) {
  const StatusCase& c = GetParam();
  const TaskStatus task = read_task_status(answer_with(c.result));
  EXPECT_EQ(task.state, c.state);
  EXPECT_EQ(task.done, c.done);
  EXPECT_EQ(task.total, c.total);
  EXPECT_EQ(task.speed, c.speed);
  EXPECT_EQ(task.error_message, QString::fromUtf8(c.error_message));
}

// Complete expects counts of 0 though its answer says 5 of 5: a finished task reports its state,
// not its size. A missing field counts 0, as downloadSpeed does in WaitingIsActive. HugeCounts
// tries the largest qint64, a number far past it and 9007199254740993; all three must come out as
// largest_byte_count, which therefore cannot lie above the last of them. NoObject has no status to
// read and still stands as active.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTaskStatus,
    ::testing::Values(
        StatusCase{"Active",
                   R"({"status":"active","completedLength":"100","totalLength":"1000","downloadSpeed":"10"})",
                   State::active, 100, 1000, 10, ""},
        StatusCase{"WaitingIsActive", R"({"status":"waiting","completedLength":"0","totalLength":"0"})",
                   State::active, 0, 0, 0, ""},
        StatusCase{"Complete", R"({"status":"complete","completedLength":"5","totalLength":"5"})",
                   State::complete, 0, 0, 0, ""},
        StatusCase{"Failed", R"({"status":"error","errorMessage":"Not Found"})", State::failed, 0, 0, 0,
                   "Not Found"},
        StatusCase{"Removed", R"({"status":"removed"})", State::gone, 0, 0, 0, ""},
        // Counts that are no decimal digits in a string count nothing.
        StatusCase{"NegativeCounts",
                   R"({"status":"active","completedLength":"-5","totalLength":"-1","downloadSpeed":"-9"})",
                   State::active, 0, 0, 0, ""},
        StatusCase{"SignsSpacesAndHex",
                   R"({"status":"active","completedLength":"+5","totalLength":" 7","downloadSpeed":"0x10"})",
                   State::active, 0, 0, 0, ""},
        StatusCase{"NumbersNotStrings", R"({"status":"active","completedLength":5,"totalLength":7.5})",
                   State::active, 0, 0, 0, ""},
        // Counts past any download stop at the largest one.
        StatusCase{"HugeCounts",
                   R"({"status":"active","completedLength":"9223372036854775807",)"
                   R"("totalLength":"99999999999999999999999999","downloadSpeed":"9007199254740993"})",
                   State::active, largest_byte_count, largest_byte_count, largest_byte_count, ""},
        StatusCase{"NoObject", R"("active")", State::active, 0, 0, 0, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An error answer carries no result, so there is no status to read. The state is the same as for a
// removed task and does not tell the two apart.
TEST(ReadTaskStatus, AnErrorAnswerLeavesTheTaskGone) {
  const Aria2Answer answer = read_aria2_answer(
      R"({"jsonrpc":"2.0","id":"mirevo-1","error":{"code":1,"message":"GID 1 is not found"}})",
      QStringLiteral("mirevo-1"));
  EXPECT_EQ(read_task_status(answer).state, State::gone);
}

struct SizeCase {
  const char* name;
  std::vector<std::pair<qint64, qint64>> tasks;  // done, total
  qint64 done, total;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class CountIn : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CountIn, KnowsTheTotalOnlyWhenEveryTaskKnowsItsSize) {
  DownloadProgress progress;
  for (const auto& [done, total] : GetParam().tasks) {
    TaskStatus task;
    task.state = State::active;
    task.done = done;
    task.total = total;
    // Speed gets the same value as done, so one expected number checks both sums, the cap
    // included.
    task.speed = done;
    count_in(progress, task);
  }
  EXPECT_EQ(progress.done, GetParam().done);
  EXPECT_EQ(progress.total, GetParam().total);
  EXPECT_EQ(progress.speed, GetParam().done);
  EXPECT_EQ(progress.active, static_cast<int>(GetParam().tasks.size()));
}

// One unknown size, given as 0, makes the whole total 0 for good. In LastSizeUnknown the total
// falls from 200 to 0, and the later 50 must not raise it again; in FirstSizeUnknown the 200 must
// not either. So count_in() has to tell an unknown total from one that nothing was added to yet.
// The last case adds largest_byte_count to itself for done and 1 to it for total, and both sums
// stay at the limit.
INSTANTIATE_TEST_SUITE_P(Cases, CountIn,
                         ::testing::Values(SizeCase{"AllSizesKnown", {{10, 100}, {20, 200}}, 30, 300},
                                           SizeCase{"FirstSizeUnknown", {{10, 0}, {20, 200}}, 30, 0},
                                           SizeCase{"LastSizeUnknown", {{20, 200}, {10, 0}, {5, 50}}, 35, 0},
                                           SizeCase{"SumsStopAtTheLargestCount",
                                                    {{largest_byte_count, largest_byte_count},
                                                     {largest_byte_count, 1}},
                                                    largest_byte_count,
                                                    largest_byte_count}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace mirevo
