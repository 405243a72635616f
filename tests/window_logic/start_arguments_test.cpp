// The window's start argument through the window interface: a special link is
// taken as the clipboard watcher takes one and decoded at once; anything else
// is ignored with a hint.
#include "window_logic/start_arguments.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/window_session.h"

namespace mirevo {
namespace {

// The Chinese characters show that bytes outside ASCII survive both the building and the decoding
// of a link.
const Text address = gb18030_from_utf8("http://example.com/下载/文件.zip");

struct StartArgumentsTest : ::testing::Test, testing::WindowSession {};

// One kind of link: its builder, the prefix as it arrives on the command line, and the scheme that
// must be recognised from it.
struct LinkCase {
  const char* name;
  Text (*build)(std::string_view);
  const char* prefix_as_clicked;  // browsers hand schemes over in lower case
  PrefixEntry expected_scheme;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class LinkArgumentTest : public StartArgumentsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkArgumentTest, IsTakenIntoTheInputBoxAndDecodedAtOnce) {
  const LinkCase& c = GetParam();
  const Text built = c.build(address);
  const Text link = c.prefix_as_clicked + built.substr(built.find("://") + 3);

  take_start_arguments(session, {link});

  EXPECT_EQ(state.current_scheme, c.expected_scheme);
  // The box keeps the prefix in the letter case it arrived in; recognising the scheme does not
  // rewrite the link.
  EXPECT_EQ(window.input, link);
  EXPECT_EQ(window.result, address);
  EXPECT_EQ(window.clipboard, address);
  EXPECT_EQ(state.last_seen_text, address);
  EXPECT_TRUE(window.status.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, LinkArgumentTest,
    ::testing::Values(LinkCase{"thunder", build_thunder_link, "thunder://", thunder_entry},
                      LinkCase{"flashget", build_flashget_link, "flashget://", flashget_entry},
                      LinkCase{"qqdl", build_qqdl_link, "QQDL://", qqdl_entry},
                      LinkCase{"fs2you", build_fs2you_link, "fs2you://", fs2you_entry}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StartArgumentsTest, IsDecodedWhateverTheMonitorBoxSaysAndCopiedOnlyWhenAutoCopyIsTicked) {
  window.monitor = false;
  window.auto_copy = false;
  // Text that must still be there afterwards. Since nothing is copied, the result is not recorded
  // as seen either, and last_seen_text stays empty.
  window.copy_to_clipboard("something the user copied");
  const Text link = build_thunder_link(address);

  take_start_arguments(session, {link});

  EXPECT_EQ(window.result, address);
  EXPECT_EQ(window.clipboard, "something the user copied");
  EXPECT_EQ(state.last_seen_text, "");
}

TEST_F(StartArgumentsTest, IsCleanedAsTheWatcherCleansAClipboardLink) {
  const Text link = build_flashget_link(address);
  const Text broken = link.substr(0, 12) + " \r\n" + link.substr(12);

  take_start_arguments(session, {broken});

  EXPECT_EQ(window.input, link);
  EXPECT_EQ(window.result, address);
}

// An empty list is an ordinary start, so no hint appears, unlike with an argument that cannot be
// used.
TEST_F(StartArgumentsTest, NoArgumentsChangeNothing) {
  take_start_arguments(session, {});
  EXPECT_EQ(window.input, "");
  EXPECT_TRUE(window.status.empty());
  EXPECT_EQ(state.current_scheme, std::nullopt);
}

class IgnoredArgumentsTest : public StartArgumentsTest,
                             public ::testing::WithParamInterface<std::vector<Text>> {};

TEST_P(IgnoredArgumentsTest, LeaveTheWindowAsItWasWithAHint) {
  // The box, the result and the scheme are filled beforehand, so that an ignored argument that
  // cleared any of them would show.
  window.input = "typed by hand";
  window.result = "earlier result";
  state.current_scheme = fs2you_entry;

  take_start_arguments(session, GetParam());

  EXPECT_EQ(window.input, "typed by hand");
  EXPECT_EQ(window.result, "earlier result");
  EXPECT_EQ(state.current_scheme, fs2you_entry);
  EXPECT_FALSE(window.clipboard_holds_text);
  ASSERT_EQ(window.status.size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // text begins with the hint's prefix.
  EXPECT_EQ(window.status[0].text.rfind(gb18030_from_utf8(" 提示："), 0), 0u) << window.status[0].text;
  EXPECT_EQ(window.status[0].width, -1);
}

// Among these are a share page address, which is not taken here, an empty argument as opposed to
// none, a prefix without its slashes, a link behind other words, and two links at once. The last
// two show that the link must be the whole of a single argument.
INSTANTIATE_TEST_SUITE_P(
    Arguments, IgnoredArgumentsTest,
    ::testing::Values(std::vector<Text>{"http://example.com/a.zip"},
                      std::vector<Text>{"http://u.115.com/file/abc"}, std::vector<Text>{"--help"},
                      std::vector<Text>{""}, std::vector<Text>{"thunder:"},
                      std::vector<Text>{"see thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"},
                      std::vector<Text>{"thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa",
                                        "qqdl://aHR0cDovL2V4YW1wbGUvYi56aXA="}));

TEST_F(StartArgumentsTest, TheHintNamesTheKindsOfLinkThatAreTaken) {
  take_start_arguments(session, {"http://example.com/a.zip"});
  ASSERT_EQ(window.status.size(), 1u);
  EXPECT_EQ(window.status[0].text,
            gb18030_from_utf8(" 提示：启动参数不是迅雷、快车、旋风或 RayFile 专用链，已忽略"));
}

// The refusal leaves nothing behind that would block the next call on the same session.
TEST_F(StartArgumentsTest, AnIgnoredArgumentDoesNotStopALaterLink) {
  take_start_arguments(session, {"ftp://example.com/a.zip"});
  take_start_arguments(session, {build_qqdl_link(address)});
  EXPECT_EQ(window.result, address);
}

}  // namespace
}  // namespace mirevo
