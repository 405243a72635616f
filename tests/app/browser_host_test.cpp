// The browser host as a process: whatever a page makes the extension send, it
// answers in frames alone, or ends cleanly at the end of its input; only
// Mirevo's own extension may start it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QJsonArray>

#include "app/browser_host_process.h"
#include "core/charset.h"
#include "links/schemes.h"
#include "mirevo_version.h"
#include "support/files.h"

namespace mirevo {
namespace {

using testing::frame;
using testing::frame_of_length;
using testing::run_host;
using testing::verdict;

// Feeds framed JSON to a fresh host process per run and judges it by exit status, error text and
// the frames it wrote back. The fixture sets the environment the host inherits, so a variable must
// be set before run_host is called. Three groups share that path: malformed input, the answers to
// well-formed requests, and the arguments that say who started the host. A table row carries both
// the input and the verdicts expected in order, so a missing or extra answer fails as surely as a
// wrong one.
constexpr std::uint32_t one_mib = 1024 * 1024;
const std::string ping = frame(QJsonObject{{"type", "ping"}});

// The settings the host reads are the test's own: none, so the desktop is chosen.
class BrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1); }
  // The environment belongs to the whole test process, so the aria2 address one test sets is
  // removed here too. Left behind, it would make a later ping name "aria2" instead of "desktop".
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("MIREVO_ARIA2_RPC");
  }
  testing::TempFolder home_{"mirevo-browser-host"};
};

struct BadInputCase {
  const char* name;
  std::string input;                  // everything the browser writes before it closes the pipe
  std::vector<std::string> verdicts;  // of the answers, in order
};

// Found by gtest through the argument's namespace. Without it a failure would print the raw bytes
// of the row, some of which hold a megabyte of input.
void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

// Every link is the same well-formed one, which the decode test below reads without error, so for
// 1001 of them only the count is left as a reason to refuse.
std::string links_of(int count) {
  QJsonArray links;
  for (int i = 0; i < count; ++i) links.append("thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==");
  return frame(QJsonObject{{"type", "decode"}, {"links", links}});
}

// Four hundred thousand numbers, within the limit.
const std::string huge_list = [] {
  // One "0" and 399,999 times ",0" make 799,999 bytes, below the 1,048,576 allowed. The request is
  // therefore read whole and refused for its content, with "bad_request" and not "too_large".
  std::string list = "0";
  for (int i = 1; i < 400000; ++i) list += ",0";
  return list;
}();

// The counterpart of links_of for downloads: each item has a plausible address, so the number of
// items is what the case tests.
std::string items_of(int count) {
  QJsonArray items;
  for (int i = 0; i < count; ++i) items.append(QJsonObject{{"url", "http://127.0.0.1:9/a.zip"}});
  return frame(QJsonObject{{"type", "download"}, {"items", items}});
}

class BadInputTest : public BrowserHostTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, AnswersInFramesOrEndsCleanly) {
  const testing::HostOutcome outcome = run_host(GetParam().input);
  // Bad input is no failure of the process: the host refuses the message in a frame and still
  // exits with 0 once its input closes.
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.only_frames);
  std::vector<std::string> verdicts;
  // Collects one verdict per answer for the comparison at the end. A refusal must also carry a
  // message, since the code alone would leave nothing to show a person.
  for (const QJsonObject& answer : outcome.answers) {
    verdicts.push_back(verdict(answer));
    if (!answer.value("ok").toBool()) {
      EXPECT_FALSE(answer.value("message").toString().isEmpty());
    }
  }
  EXPECT_EQ(verdicts, GetParam().verdicts);
}

// The limit is exact at both sides: one_mib - 15 spaces plus the 15 bytes of the ping make
// 1,048,576 and pass, one byte more is refused. In the case with a false length, 5 bytes are taken
// as the message, and the next four, being text, form a length in the hundreds of millions. Row
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"nothing", "", {}}, BadInputCase{"short_frame", std::string("\x05\x00", 2), {}},
        BadInputCase{"closed_mid_frame", ping + frame_of_length(40, R"({"type":"pi)"), {"ok"}},
        // The rest of the request is then read as the next length, far over the limit.
        BadInputCase{
            "length_that_lies_short", frame_of_length(5, R"({"type":"ping"})"), {"bad_json", "too_large"}},
        BadInputCase{"zero_length", frame("") + ping, {"bad_json", "ok"}},
        // The refused message is read past: the next one is answered.
        BadInputCase{
            "one_byte_over_the_limit", frame(std::string(one_mib + 1, ' ')) + ping, {"too_large", "ok"}},
        BadInputCase{
            "the_largest_message", frame(std::string(one_mib - 15, ' ') + R"({"type":"ping"})"), {"ok"}},
        BadInputCase{"over_the_limit_then_closed", frame_of_length(0xffffffff, "{}"), {"too_large"}},
        BadInputCase{"not_json", frame("ping") + ping, {"bad_json", "ok"}},
        BadInputCase{"not_utf8", frame("{\"type\":\"p\xffng\"}"), {"bad_json"}},
        BadInputCase{"json_not_an_object", frame(R"(["ping"])"), {"bad_json"}},
        BadInputCase{
            "deeply_nested", frame(std::string(100000, '[') + std::string(100000, ']')), {"bad_json"}},
        BadInputCase{"no_type", frame(R"({"links":[]})"), {"bad_request"}},
        BadInputCase{"type_not_a_text", frame(R"({"type":["ping"]})"), {"bad_request"}},
        BadInputCase{"unknown_type", frame(R"({"type":"shutdown"})"), {"bad_request"}},
        BadInputCase{
            "links_not_a_list", frame(R"({"type":"decode","links":"thunder://x"})"), {"bad_request"}},
        BadInputCase{
            "a_link_not_a_text", frame(R"({"type":"decode","links":["thunder://x",7]})"), {"bad_request"}},
        BadInputCase{
            "a_link_over_64_KiB",
            frame(R"({"type":"decode","links":["thunder://)" + std::string(64 * 1024, 'Q') + R"("]})"),
            {"bad_request"}},
        BadInputCase{"too_many_links", links_of(1001), {"bad_request"}},
        BadInputCase{
            "a_huge_list", frame(R"({"type":"decode","links":[)" + huge_list + "]}"), {"bad_request"}},
        BadInputCase{"too_many_items", items_of(1001), {"bad_request"}},
        BadInputCase{
            "items_not_a_list", frame(R"({"type":"download","items":{"url":"http://a/"}})"), {"bad_request"}},
        BadInputCase{"open_without_a_link", frame(R"({"type":"open"})"), {"bad_request"}},
        BadInputCase{"open_with_a_number", frame(R"({"type":"open","link":5})"), {"bad_request"}}),
    [](const ::testing::TestParamInfo<BadInputCase>& test) { return test.param.name; });

// The whole object is compared, so a field added to the ping answer fails here until it is listed.
TEST_F(BrowserHostTest, PingSaysTheVersionAndTheChosenDownloader) {
  testing::HostOutcome outcome = run_host(ping);
  ASSERT_EQ(outcome.answers.size(), 1u) << outcome.err;
  EXPECT_EQ(outcome.answers[0],
            (QJsonObject{{"ok", true}, {"version", QString::fromUtf8(version)}, {"downloader", "desktop"}}));

  // Each run starts a new process, so the second one sees the changed environment and chooses
  // aria2 over the desktop default.
  setenv("MIREVO_ARIA2_RPC", "http://127.0.0.1:6800/jsonrpc", 1);
  outcome = run_host(ping);
  ASSERT_EQ(outcome.answers.size(), 1u) << outcome.err;
  EXPECT_EQ(outcome.answers[0].value("downloader"), "aria2");
}

// Results stand in the order of the links, one for each. A link without an address gives an error
// entry in its own place while the request as a whole stays "ok". A plain http address counts as
// such a link too, because there is nothing wrapped in it to decode.
TEST_F(BrowserHostTest, DecodesEachLinkInOrderWithTheProgramsReader) {
  const std::string gbk_address = "http://example.com/资料/第一.zip";
  const QJsonArray links{
      "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==",
      QString::fromStdString(build_thunder_link(gb18030_from_utf8(Utf8View(gbk_address)))),
      // With the "/" a browser puts after it.
      "flashget://W0ZMQVNIR0VUXWZ0cDovL2V4YW1wbGUub3JnL2IuaXNvW0ZMQVNIR0VUXQ==/",
      "http://example.com/a.zip",
      "thunder://bm90aGluZw==",
      "",
  };
  const testing::HostOutcome outcome = run_host(frame(QJsonObject{{"type", "decode"}, {"links", links}}));
  ASSERT_EQ(outcome.answers.size(), 1u) << outcome.err;
  const QJsonArray expected{
      QJsonObject{{"address", "http://example.com/a.zip"}},
      QJsonObject{{"address", QString::fromStdString(gbk_address)}},
      QJsonObject{{"address", "ftp://example.org/b.iso"}},
      QJsonObject{{"error", "no_address"}},
      QJsonObject{{"error", "no_address"}},
      QJsonObject{{"error", "no_address"}},
  };
  EXPECT_EQ(outcome.answers[0], (QJsonObject{{"ok", true}, {"results", expected}}));
}

// The refusal is "not_allowed", which differs from the "bad_request" given when the link is
// missing or a number. The empty text is a well-formed request and so lands here. "--help" checks
// that a page cannot pass an option off as a link.
TEST_F(BrowserHostTest, OpensOnlyWhatAClickedLinkCouldOpen) {
  for (const char* link :
       {"http://example.com/a.zip", "file:///etc/passwd", "--help", "ed2k://|file|a|1|0|/", ""}) {
    const testing::HostOutcome outcome = run_host(frame(QJsonObject{{"type", "open"}, {"link", link}}));
    ASSERT_EQ(outcome.answers.size(), 1u) << link;
    EXPECT_EQ(verdict(outcome.answers[0]), "not_allowed") << link;
  }
}

struct CallerCase {
  const char* name;
  std::vector<std::string> arguments;
  bool ours;
};

void PrintTo(const CallerCase& c, std::ostream* out) { *out << c.name; }

// Takes the private settings from BrowserHostTest, so that the caller's arguments are what differs
// between the rows.
class CallerTest : public BrowserHostTest, public ::testing::WithParamInterface<CallerCase> {};

TEST_P(CallerTest, OnlyOurExtensionIsAnswered) {
  const testing::HostOutcome outcome = run_host(ping, GetParam().arguments);
  if (GetParam().ours) {
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_EQ(outcome.answers.size(), 1u);
    EXPECT_EQ(verdict(outcome.answers[0]), "ok");
  } else {
    // A stranger gets no frame at all, not even a refusal, although a valid ping waits on the
    // input. The reason goes to standard error, where it cannot be taken for an answer.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.answers.empty());
    EXPECT_TRUE(outcome.only_frames);
    EXPECT_NE(outcome.err.find("extension"), std::string::npos) << outcome.err;
  }
}

// Chromium browsers start a host with the extension's origin as argument, Firefox with the
// manifest's path and then the add-on's id. The refused rows show that the origin must match
// whole, with nothing after it, and that the add-on id counts only in second place.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallerTest,
    ::testing::Values(
        CallerCase{"chromium_extension", {testing::chromium_caller}, true},
        CallerCase{"firefox_add_on",
                   {"/usr/lib/mozilla/native-messaging-hosts/mirevo_host.json", "browser@mirevo.invalid"},
                   true},
        CallerCase{"no_caller", {}, false},
        CallerCase{
            "another_chromium_extension", {"chrome-extension://aaaabbbbccccddddeeeeffffgggghhhh/"}, false},
        CallerCase{"our_id_without_the_origin", {"kiokbnibmiefkjgdhfedcehppobmlhld"}, false},
        CallerCase{"our_origin_with_more_after_it", {testing::chromium_caller + "x"}, false},
        CallerCase{"another_firefox_add_on", {"/tmp/mirevo_host.json", "other@example.com"}, false},
        CallerCase{"our_add_on_id_in_the_manifest_place", {"browser@mirevo.invalid"}, false}),
    [](const ::testing::TestParamInfo<CallerCase>& test) { return test.param.name; });

}  // namespace
}  // namespace mirevo
