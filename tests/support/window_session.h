#pragma once
// The window's handlers over a window without a display, with the prefixes
// the program recognises by default and no share resolver: what most tests
// of the window's logic start from.
#include "links/recognised_link.h"
#include "support/fake_window.h"
#include "window_logic/session.h"
#include "window_logic/shown_boxes.h"

namespace mirevo::testing {

// Every entry the window remembered, in order.
struct RecordingHistory : HistoryLog {
  std::vector<Remembered> entries;
  void remember(const std::vector<Remembered>& more) override {
    entries.insert(entries.end(), more.begin(), more.end());
  }
};

struct WindowSession {
  WindowSession() {
    state.scheme_prefixes = recognised_prefixes(default_web_root);
    window.input.edited = [this] { input_edited(state); };
    window.result.edited = [this] { result_edited(state); };
  }
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // The status bar's one notice.
  Text notice() const { return window.status.size() == 1 ? window.status[0].text : "<no single notice>"; }

  WindowState state;
  FakeWindow window;
  RecordingHistory history;
  Session session{state, window, {}, &history};
};

}  // namespace mirevo::testing
