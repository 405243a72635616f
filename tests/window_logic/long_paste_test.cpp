// A paste too long to read on the event loop is read off it; whatever starts
// meanwhile is newer, and the long paste's answer is then dropped.
#include <gtest/gtest.h>

#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/window_session.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/decode_dispatcher.h"
#include "window_logic/encode_buttons.h"
#include "window_logic/off_loop.h"
#include "window_logic/shown_boxes.h"
#include "window_logic/start_arguments.h"

namespace mirevo {
namespace {

// The filler alone reaches the limit, so the host and extension push the address over it, and a
// link built around it is longer still. Deriving the length from the constant keeps the tests
// valid if the limit changes.
const Text long_address = "http://example.com/" + Text(largest_text_read_on_loop, 'a') + ".zip";
const Text short_address = "http://example.org/b.iso";

class LongPaste : public ::testing::Test, protected testing::WindowSession {
 protected:
  // Work sent off the event loop waits in window.held until finish_held is called, so each test
  // decides when an answer arrives and in which order.
  LongPaste() { window.hold_work = true; }
};

TEST_F(LongPaste, IsReadOffTheLoopAndShownWhenItsAnswerComes) {
  window.monitor = false;
  window.input = build_thunder_link(long_address);
  decode_link(session);
  ASSERT_EQ(window.held.size(), 1U);
  // Nothing is shown while the work is held. The result box, the clipboard and last_seen_text
  // change only once the answer is in.
  EXPECT_EQ(window.result, "");
  window.finish_held();
  EXPECT_EQ(window.result, long_address);
  EXPECT_EQ(window.clipboard, long_address);
  EXPECT_EQ(state.last_seen_text, long_address);
}

TEST_F(LongPaste, AShortLinkIsReadAtOnce) {
  window.monitor = false;
  window.input = build_thunder_link(short_address);
  decode_link(session);
  // hold_work is on here too, so an empty queue shows that a short text never leaves the loop and
  // its result is there when decode_link returns.
  EXPECT_TRUE(window.held.empty());
  EXPECT_EQ(window.result, short_address);
}

// What arrives while the long paste is read: each is newer and wins.
struct NewerRequest {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; they work
  // on the session they are given.
  void (*start)(Session&);
  Text result;
};

class WhileALongPasteIsRead : public LongPaste, public ::testing::WithParamInterface<NewerRequest> {};

TEST_P(WhileALongPasteIsRead, TheNewerRequestWinsAndTheOlderAnswerIsDropped) {
  window.monitor = false;
  window.input = build_thunder_link(long_address);
  decode_link(session);
  ASSERT_EQ(window.held.size(), 1U);

  // A newer request may hold work of its own, as AnotherLongPaste does. That work sits behind the
  // long paste, so it is finished at index 1 while the older answer stays at index 0 and comes
  // last.
  GetParam().start(session);
  while (window.held.size() > 1) window.finish_held(1);
  EXPECT_EQ(window.result, GetParam().result);

  window.finish_held();  // the long paste's answer comes last
  // The late answer must leave the boxes and the clipboard as the newer request set them. The same
  // checks before and after it show that it is dropped, not merely overwritten.
  EXPECT_EQ(window.result, GetParam().result);
  EXPECT_EQ(window.clipboard, GetParam().result);
  EXPECT_NE(window.input, build_thunder_link(long_address));
}

INSTANTIATE_TEST_SUITE_P(Requests, WhileALongPasteIsRead,
                         ::testing::Values(NewerRequest{"DecodeButton",
                                                        [](Session& s) {
                                                          show_input(s, build_thunder_link(short_address));
                                                          decode_link(s);
                                                        },
                                                        short_address},
                                           NewerRequest{"HandOver",
                                                        [](Session& s) {
                                                          take_start_arguments(
                                                              s, {build_qqdl_link(short_address)});
                                                        },
                                                        short_address},
                                           NewerRequest{"EncodeButton",
                                                        [](Session& s) {
                                                          show_input(s, short_address);
                                                          encode_flashget(s);
                                                        },
                                                        build_flashget_link(short_address)},
                                           NewerRequest{"AnotherLongPaste",
                                                        [](Session& s) {
                                                          // The suffix gives this paste an address of its own.
                                                          // With two equal addresses the test could not tell
                                                          // which answer was shown.
                                                          show_input(s,
                                                                     build_thunder_link(long_address + "/2"));
                                                          decode_link(s);
                                                        },
                                                        long_address + "/2"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LongPaste, AnEncodeButtonEncodesTheLongLinkItTookFromTheClipboard) {
  window.input = "";
  window.copy_to_clipboard(build_thunder_link(long_address));
  encode_qqdl(session);
  // One press takes two trips off the loop: first the decode of the clipboard's link, then the
  // encoding. The second is queued only when the first has answered, so there is one piece of held
  // work each time, and in between the box shows the plain address.
  ASSERT_EQ(window.held.size(), 1U);  // the decode of the clipboard's link
  window.finish_held();
  EXPECT_EQ(window.result, long_address);
  ASSERT_EQ(window.held.size(), 1U);  // the encoding of the link it took
  window.finish_held();
  EXPECT_EQ(window.result, build_qqdl_link(long_address));
}

TEST_F(LongPaste, AnActivationDuringTheEncodeButtonsDecodeStopsTheEncoding) {
  window.input = "";
  window.copy_to_clipboard(build_thunder_link(long_address));
  encode_qqdl(session);
  // The short link is decoded at once by this check, while the button's own decode is still held.
  // That makes the check the newer request.
  window.copy_to_clipboard(build_thunder_link(short_address));
  check_clipboard(session, ClipboardCheck::if_monitoring);
  window.finish_held();
  // The encoding hangs on the answer of the button's decode. Once that answer is outdated, the
  // chain has to end there: no further work is queued and the short address stays in the box, not
  // encoded.
  EXPECT_TRUE(window.held.empty()) << "the encoding of the older link went on";
  EXPECT_EQ(window.result, short_address);
}

}  // namespace
}  // namespace mirevo
