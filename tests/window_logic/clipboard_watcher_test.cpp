/*
 * Drives check_clipboard against a fake window and checks what it changes. A recognised link goes
 * from the clipboard to the input field, its decoded address to the result field and, with auto
 * copy on, back to the clipboard. state.last_seen_text then holds that address, which stops the
 * next run from treating the program's own output as new. The other tests cover the cases that
 * must leave the fields or the clipboard alone. Window, state and session come from the
 * WindowSession base.
 */
#include "window_logic/clipboard_watcher.h"

#include <gtest/gtest.h>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "share/service_endpoints.h"
#include "support/fake_window.h"
#include "support/window_session.h"

namespace mirevo {
namespace {

// The link and the address below belong together: decoding the first gives the second.
const Text thunder_link = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
const Text address = "http://example/a.zip";

class ClipboardWatcher : public ::testing::Test, protected testing::WindowSession {};

TEST_F(ClipboardWatcher, NewLinkIsTakenDecodedAndRememberedSoTheNextRunDoesNothing) {
  window.copy_to_clipboard("read this: THUNDER://QUFodHRw\r\nOi8vZXhhbXBsZS9hLnppcFpa please");
  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(state.current_scheme, thunder_entry);
  // The line break inside the payload goes; the word after the link is no part of it.
  EXPECT_EQ(window.input, "THUNDER://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa");
  EXPECT_EQ(window.result, "http://example/a.zip");
  EXPECT_EQ(window.clipboard, window.result);
  // The result is remembered, not the link, because the result is what the clipboard holds when
  // the next run looks.
  EXPECT_EQ(state.last_seen_text, window.result);

  // Changed by hand so that a second decode would show: it would overwrite both fields.
  window.input = "typed by hand";
  window.result = "";
  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(window.input, "typed by hand") << "our own result coming back is not new input";
  EXPECT_EQ(window.result, "");
}

TEST_F(ClipboardWatcher, WithoutAutoCopyTheSameClipboardIsDecodedOnEveryRun) {
  window.auto_copy = false;
  window.copy_to_clipboard(thunder_link);
  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(window.result, address);
  EXPECT_EQ(window.clipboard, thunder_link);
  // Nothing was copied back, so nothing is remembered. The clipboard still differs from the empty
  // text, and the second run decodes again.
  EXPECT_EQ(state.last_seen_text, "");

  window.result = "";
  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(window.result, address);
}

TEST_F(ClipboardWatcher, EmptyResultLeavesLastSeenSoTheNextRunDecodesAgain) {
  // A well-formed link with nothing inside. The input is filled, but the empty result is neither
  // copied nor remembered.
  window.copy_to_clipboard("Thunder://QUFaWg==");
  check_clipboard(session, ClipboardCheck::if_monitoring);
  EXPECT_EQ(window.input, "Thunder://QUFaWg==");
  EXPECT_EQ(window.result, "");
  EXPECT_EQ(state.last_seen_text, "");
}

// Whatever the user copies that holds no link stays theirs, whichever scheme
// the last decode used: no decode, no copy over it, no share-page request, and
// no request that would overtake one still running.
class TextWithoutALink : public ClipboardWatcher, public ::testing::WithParamInterface<Text> {};

TEST_P(TextWithoutALink, ChangesNothing) {
  // Both rounds share one window and state, so everything a run could change is set again at the
  // top.
  for (const PrefixEntry scheme : {thunder_entry, share_page_entry}) {
    int share_requests = 0;
    // Replaces the share-page lookup with a counter, so a request would be noticed without any
    // network use.
    session.resolve_share_page = [&](Session&, const Request&, const Text&, const ShareResolved&) {
      ++share_requests;
    };
    state.current_scheme = scheme;
    // Leftover input that suits the scheme. If the watcher wrongly started a decode, there would
    // be something for it to work on.
    window.input = scheme == thunder_entry ? thunder_link : "http://u.115.com/file/abc123";
    window.result = address;
    window.copy_to_clipboard(GetParam());
    // Read just before the call, so a difference afterwards comes from check_clipboard alone.
    const auto newest = state.newest_request;

    EXPECT_FALSE(check_clipboard(session, ClipboardCheck::if_monitoring));
    EXPECT_EQ(state.newest_request, newest) << "a request started, which would drop a decode still running";
    EXPECT_EQ(window.clipboard, GetParam());
    EXPECT_EQ(window.result, address);
    EXPECT_EQ(share_requests, 0);
    EXPECT_EQ(state.last_seen_text, "");
  }
}

// An https page is passed over here, unlike the http address in the next test. The last text has
// one slash where the prefix needs two.
INSTANTIATE_TEST_SUITE_P(Texts, TextWithoutALink,
                         ::testing::Values(Text("no link in here"), Text("https://example.com/page.html"),
                                           gb18030_from_utf8("一句中文，没有链接"),
                                           Text("thunder:/missing-slash")));

TEST_F(ClipboardWatcher, AnOrdinaryAddressShowsTheHintAndStaysOnTheClipboard) {
  // The first run leaves a result and a remembered address behind, which the second run must not
  // copy over the new text.
  window.copy_to_clipboard(thunder_link);
  check_clipboard(session, ClipboardCheck::if_monitoring);
  ASSERT_EQ(window.clipboard, address);

  window.copy_to_clipboard("http://example.com/page.html");
  EXPECT_TRUE(check_clipboard(session, ClipboardCheck::if_monitoring));
  // The count covers both runs.
  EXPECT_EQ(window.balloons.size(), 1U);
  EXPECT_EQ(window.input, "http://example.com/page.html");
  EXPECT_EQ(window.clipboard, "http://example.com/page.html") << "the earlier result is not copied over it";
  // Still the address from the first run, since the second one produced no result to remember.
  EXPECT_EQ(state.last_seen_text, address);
}

struct StopCase {
  const char* name;
  // Kept apart from the text, so a row can have a link in the clipboard field while the window
  // reports that it holds no text.
  bool holds_text;
  Text clipboard;
  bool monitor;
  ClipboardCheck when;
  Text last_seen;
};

class ClipboardWatcherStops : public ClipboardWatcher, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ClipboardWatcherStops, BeforeLookingAtTheText) {
  const StopCase& c = GetParam();
  // The fields are set directly, not through copy_to_clipboard, so that the flag and the text can
  // disagree.
  window.clipboard_holds_text = c.holds_text;
  window.clipboard = c.clipboard;
  window.monitor = c.monitor;
  state.last_seen_text = c.last_seen;
  state.current_scheme = thunder_entry;
  // A marker that any accepted link would overwrite.
  window.input = "untouched";
  check_clipboard(session, c.when);
  EXPECT_EQ(window.input, "untouched");
  EXPECT_EQ(window.result, "") << "no decode ran";
}

// Each row has one reason to stop. NoText and SameAsLastSeen use ClipboardCheck::always, which
// shows that forcing overrides the monitoring switch but neither of these two checks.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardWatcherStops,
    ::testing::Values(
        StopCase{"NoText", false, thunder_link, true, ClipboardCheck::always, ""},
        StopCase{"MonitorOff", true, thunder_link, false, ClipboardCheck::if_monitoring, ""},
        // Only the one value forces, as when the argument was a bare number.
        StopCase{"UnknownValueDoesNotForce", true, thunder_link, false, static_cast<ClipboardCheck>(2), ""},
        StopCase{"SameAsLastSeen", true, thunder_link, true, ClipboardCheck::always, thunder_link},
        StopCase{"EmptyEqualsInitialLastSeen", true, "", true, ClipboardCheck::if_monitoring, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The counterpart of the MonitorOff row: the same link and switch, but with the forcing value the
// decode runs.
TEST_F(ClipboardWatcher, ForceWorksWithMonitoringOff) {
  window.monitor = false;
  window.copy_to_clipboard(thunder_link);
  check_clipboard(session, ClipboardCheck::always);
  EXPECT_EQ(window.input, thunder_link);
  // With monitoring off the dispatcher searches again, over the cut link.
  EXPECT_EQ(window.result, address);
}

}  // namespace
}  // namespace mirevo
