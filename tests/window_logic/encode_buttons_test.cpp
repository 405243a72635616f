/*
 * Runs one set of checks over the four encode buttons, then two on how they meet the clipboard
 * watcher. A press encodes what the input box holds; if the box is empty, the clipboard is read
 * first, which may decode a link found there, and the address behind that link is encoded. The new
 * link is copied only while auto copy is ticked. It is not remembered as seen, so the next
 * clipboard check takes it for new text and decodes it back.
 */
#include "window_logic/encode_buttons.h"

#include <gtest/gtest.h>

#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/window_session.h"
#include "window_logic/clipboard_watcher.h"

namespace mirevo {
namespace {

using testing::FakeWindow;

const Text thunder_link = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
const Text address = "http://example/a.zip";

// build computes most expected results, so those tests pin the flow around a press and not the
// link format. of_empty_address is written out in full, which pins the bare wrapper each button
// adds.
struct Button {
  const char* name;
  void (*press)(Session&);
  Text (*build)(std::string_view);
  Text of_empty_address;
};

class EncodeButton : public ::testing::TestWithParam<Button>, protected testing::WindowSession {};

TEST_P(EncodeButton, EncodesTheInputWithoutAskingTheClipboard) {
  window.input = address;
  window.result = "old";
  window.copy_to_clipboard(thunder_link);
  GetParam().press(session);
  EXPECT_EQ(window.input, address) << "the link on the clipboard was not taken";
  EXPECT_EQ(window.result, GetParam().build(address));
  EXPECT_EQ(window.clipboard, window.result);
  EXPECT_EQ(state.last_seen_text, "") << "encode results are not remembered";
}

TEST_P(EncodeButton, EmptyInputAndNothingNewOnTheClipboardGivesTheBareLink) {
  GetParam().press(session);
  EXPECT_EQ(window.result, GetParam().of_empty_address);
  EXPECT_EQ(window.clipboard, GetParam().of_empty_address);
}

// Converts the link: a Thunder link becomes the same address's link of this button.
TEST_P(EncodeButton, EmptyInputTakesTheLinkFromTheClipboardAndEncodesItsAddress) {
  window.copy_to_clipboard("copied " + thunder_link);
  GetParam().press(session);
  // The word before the link is cut off. The box keeps the Thunder link, yet what gets encoded is
  // the address inside it.
  EXPECT_EQ(window.input, thunder_link);
  EXPECT_EQ(window.result, GetParam().build(address));
  EXPECT_EQ(window.clipboard, window.result);
  EXPECT_EQ(state.last_seen_text, address) << "set by the decode the watcher ran";
}

TEST_P(EncodeButton, EmptyInputTakesTheClipboardAlsoWithMonitoringOff) {
  window.monitor = false;
  window.copy_to_clipboard(thunder_link);
  GetParam().press(session);
  EXPECT_EQ(window.input, thunder_link);
  EXPECT_EQ(window.result, GetParam().build(address));
}

TEST_P(EncodeButton, EachNonEmptyLineBecomesALink) {
  // The empty line and the line of blanks give nothing, and the CR is cut. The third address is
  // already a qqdl link and is unwrapped first, so the result is this button's link to 3.mp4, not
  // a link around a link.
  window.input =
      "http://x.cn/1.mp4\n\n  \nftp://x.cn/2.mp4\r\n" + build_qqdl_link("http://x.cn/3.mp4") + "\n";
  GetParam().press(session);
  EXPECT_EQ(window.result, GetParam().build("http://x.cn/1.mp4") + "\n" +
                               GetParam().build("ftp://x.cn/2.mp4") + "\n" +
                               GetParam().build("http://x.cn/3.mp4"));
  EXPECT_EQ(window.clipboard, window.result);
}

TEST_P(EncodeButton, AutoCopyOffLeavesTheClipboard) {
  window.auto_copy = false;
  window.input = address;
  GetParam().press(session);
  EXPECT_EQ(window.result, GetParam().build(address));
  EXPECT_FALSE(window.clipboard_holds_text);
}

INSTANTIATE_TEST_SUITE_P(FourButtons, EncodeButton,
                         ::testing::Values(Button{"Thunder", encode_thunder, build_thunder_link,
                                                  "Thunder://QUFaWg=="},
                                           Button{"FlashGet", encode_flashget, build_flashget_link,
                                                  "Flashget://W0ZMQVNIR0VUXVtGTEFTSEdFVF0=&2011"},
                                           Button{"QQ", encode_qqdl, build_qqdl_link, "qqdl://"},
                                           Button{"RayFile", encode_fs2you, build_fs2you_link, "Fs2you://"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(EncodeThenActivate, TheNewLinkIsTakenBackOnTheNextActivation) {
  // A plain TEST has no fixture, so the session is built here; s has to outlive the two references
  // into it.
  testing::WindowSession s;
  FakeWindow& window = s.window;
  Session& session = s.session;
  window.input = address;
  encode_qqdl(session);
  ASSERT_EQ(window.clipboard, "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=");

  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(window.input, "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=");
  EXPECT_EQ(window.result, address);
  // The round trip ends with the plain address on the clipboard, so the link just made is no
  // longer there to paste.
  EXPECT_EQ(window.clipboard, address);
}

TEST(EncodeWithHttpOnTheClipboard, ShowsTheHintThenEncodesTheAddress) {
  testing::WindowSession s;
  FakeWindow& window = s.window;
  Session& session = s.session;
  window.copy_to_clipboard(address);
  encode_thunder(session);
  // A plain http address on the clipboard raises the balloon and yields no decoded result. It is
  // still taken as the input, so the press goes on and encodes it.
  EXPECT_EQ(window.balloons.size(), 1U);
  EXPECT_EQ(window.result, build_thunder_link(address));
}

}  // namespace
}  // namespace mirevo
