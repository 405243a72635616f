// The window program on KDE Plasma's compositor started here (KWin 5.27,
// headless), used as a person on Plasma would: links copied in another
// program's window (wl-copy while that window has the focus), the focus moved
// to the program and away without any input, as Alt+Tab or a taskbar click
// moves it (a KWin script), a key pressed or a click made in the window
// (KWin's fake input), and a later start handing a link over without an
// activation token.
// KWin takes a copy from the window that has the keyboard focus, whatever the
// serial, and cancels one from any other window; wl-paste never answers while
// the clipboard is empty, which the desktop reports as "empty".
#include "support/kwin_desktop.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "support/desktop_links.h"

namespace mirevo {
namespace {

using testing::first_address;
using testing::KwinDesktop;
using testing::poll_until;
using testing::second_address;
using testing::sentence;
using testing::thunder_link;

// What the clipboard holds as the program starts, as on most desktops in use:
// a text that is no link.
const QString earlier_text = "a line copied before the program started";
// A point of the window's own surface over its status bar, which is the
// window's background to a click.
const QPoint status_bar_point(100, 306);

class KwinDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString missing = KwinDesktop::missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    desktop = std::make_unique<KwinDesktop>(MIREVO_WINDOW_PROGRAM, MIREVO_KWIN_FAKE_INPUT);
    if (!desktop->ready())
      GTEST_SKIP() << "KWin cannot run here: " << desktop->compositor_output().toStdString();
    // A mouse is there all along, as on any desktop: the window binds its
    // pointer as it starts, not at the first click.
    ASSERT_TRUE(desktop->plug_in_pointer()) << "no pointer device";
  }

  // The program, with its Wayland protocol logged so that the test sees when
  // it has asked for a copy and when an input has reached it. Its window
  // takes the focus as it appears.
  void start_logged_program() {
    desktop->start_logged(desktop->program(), {});
    ASSERT_TRUE(poll_until([&] { return desktop->windows_of("mirevo") >= 1; }))
        << "no window; KWin said:\n"
        << desktop->compositor_output().toStdString();
  }
  // The program started over a text on the clipboard, then another program's
  // window, which takes the focus.
  void start_beside_another_window() {
    ASSERT_TRUE(desktop->copy(earlier_text));
    start_logged_program();
    ASSERT_TRUE(desktop->start_other_window()) << "no other window";
  }

  int copies_asked() const { return desktop->protocol_lines(".set_selection(wl_data_source@"); }
  bool copy_asked_after(int before, int timeout_ms = 5000) {
    return poll_until([&] { return copies_asked() > before; }, timeout_ms);
  }
  bool clipboard_becomes(const QString& text) {
    return poll_until([&] { return desktop->clipboard() == text; }, 5000);
  }
  // Whether the clipboard reads `text` every time for `ms`; `seen` gets the
  // first reading that was not.
  bool clipboard_stays(const QString& text, int ms, std::optional<QString>& seen) {
    return !poll_until(
        [&] {
          seen = desktop->clipboard();
          return seen != text;
        },
        ms);
  }
  std::string clipboard_shown() const { return KwinDesktop::shown(desktop->clipboard()); }

  // The user copies `text` in the other window and moves the focus to the
  // program without any input; the window decodes the link and asks for a copy.
  void copy_elsewhere_and_come_back(const QString& text) {
    ASSERT_TRUE(desktop->focus(KwinDesktop::other_app_id));
    ASSERT_TRUE(desktop->copy(text));
    const int copies_before = copies_asked();
    ASSERT_TRUE(desktop->focus("mirevo"));
    ASSERT_TRUE(copy_asked_after(copies_before))
        << "the window decoded nothing; the focus is on " << desktop->active_window().toStdString()
        << protocol_since_mark();
  }
  // Inputs that have reached the window: a key's press and release; a
  // click's press (the release goes to KWin instead where the press starts
  // a move of the window, as it did at once before the window waited for the
  // mouse to move).
  bool press_key_in_window() {
    const int keys = desktop->protocol_lines(".key(");
    return desktop->press_key() && poll_until([&] { return desktop->protocol_lines(".key(") >= keys + 2; });
  }
  bool click_in_window() {
    const int buttons = desktop->protocol_lines(".button(");
    return desktop->click("mirevo", status_bar_point) &&
           poll_until([&] { return desktop->protocol_lines(".button(") > buttons; });
  }
  // A later start of the program with `link` as its argument and no
  // XDG_ACTIVATION_TOKEN, as from a terminal or a launcher without one.
  void hand_over(const QString& link) {
    QProcess& later = desktop->start(desktop->program(), {link});
    ASSERT_TRUE(later.waitForFinished(15000));
    ASSERT_EQ(later.exitCode(), 0) << "the link was not handed to the running window";
  }

  // What the window said and heard about the clipboard, the focus and input
  // since mark_protocol(), for failure messages; the last 40 such lines.
  void mark_protocol() { mark_ = QFile(desktop->protocol_log_path()).size(); }
  std::string protocol_since_mark() const {
    QFile log(desktop->protocol_log_path());
    if (!log.open(QIODevice::ReadOnly) || !log.seek(mark_)) return {};
    QStringList kept;
    for (const QByteArray& line : log.readAll().split('\n')) {
      // Readings of the clipboard, the types on offer, the keyboard's state.
      bool noise = false;
      for (const char* part : {".send(", ".offer(", ".modifiers(", ".keymap(", ".repeat_info("})
        noise = noise || line.contains(part);
      bool kept_part = false;
      for (const char* part :
           {"wl_data_source", "wl_data_device@", "wl_keyboard@", ".button(", "xdg_activation"})
        kept_part = kept_part || line.contains(part);
      if (kept_part && !noise) kept << QString::fromUtf8(line.trimmed());
    }
    return ("\nthe window's protocol (clipboard, focus, input) since the step began:\n" +
            kept.mid(std::max<qsizetype>(0, kept.size() - 40)).join('\n'))
        .toStdString();
  }

  // The clipboard holds the program's own copy of the first address, and
  // another window has the focus: where a hand-over meets the user.
  void first_copied_then_away() {
    start_beside_another_window();
    copy_elsewhere_and_come_back(thunder_link(first_address));
    ASSERT_TRUE(press_key_in_window());
    ASSERT_TRUE(clipboard_becomes(first_address)) << clipboard_shown();
    ASSERT_TRUE(desktop->focus(KwinDesktop::other_app_id));
    mark_protocol();
  }

  std::unique_ptr<KwinDesktop> desktop;
  qint64 mark_ = 0;
};

// Case 5: the program starts while nothing was ever copied. Its window takes
// the focus at once, so its check of the clipboard meets the empty clipboard
// first; a link copied later is still taken.
TEST_F(KwinDesktopTest, AnEmptyClipboardAtTheStartHoldsUpNothing) {
  start_logged_program();
  ASSERT_TRUE(desktop->start_other_window()) << "no other window";
  mark_protocol();
  ASSERT_TRUE(desktop->focus(KwinDesktop::other_app_id));
  ASSERT_TRUE(desktop->copy(thunder_link(first_address)));
  const int copies_before = copies_asked();
  ASSERT_TRUE(desktop->focus("mirevo"));
  const bool asked = copy_asked_after(copies_before);
  ASSERT_TRUE(press_key_in_window());
  EXPECT_TRUE(clipboard_becomes(first_address))
      << clipboard_shown() << (asked ? "" : "; no copy asked at the focus") << protocol_since_mark();
}

// Case 3: a later start hands a link over while another window has the focus
// and the clipboard holds the program's own earlier copy. KWin cancels a copy
// from a window without the focus; the earlier copy must stay until the user
// comes to the window, and the new one be made then.
TEST_F(KwinDesktopTest, AHandOverWithoutATokenNeverEmptiesTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(first_copied_then_away());
  const int activations = desktop->protocol_lines(".activate(\"");
  hand_over(thunder_link(second_address));
  std::optional<QString> seen;
  EXPECT_TRUE(clipboard_stays(first_address, 3000, seen))
      << "before the user came to the window the clipboard was " << KwinDesktop::shown(seen)
      << protocol_since_mark();
  // Without a token of the launcher's the window asks for attention with one of its own.
  EXPECT_TRUE(poll_until([&] { return desktop->protocol_lines(".activate(\"") > activations; }))
      << protocol_since_mark();

  ASSERT_TRUE(desktop->focus("mirevo"));
  ASSERT_TRUE(press_key_in_window());
  EXPECT_TRUE(clipboard_becomes(second_address)) << clipboard_shown() << protocol_since_mark();
}

// Case 4: after the copy the hand-over could not make, the user copies a
// sentence elsewhere, then comes to the window and presses a key: the
// sentence stays.
TEST_F(KwinDesktopTest, TextCopiedAfterAHandOverIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(first_copied_then_away());
  const int copies_at_hand_over = copies_asked();
  hand_over(thunder_link(second_address));
  // The window has taken the link when it asks for the copy; one that asks
  // for none has had the time.
  copy_asked_after(copies_at_hand_over, 3000);

  ASSERT_TRUE(desktop->copy(sentence));
  const int copies_before = copies_asked();
  ASSERT_TRUE(desktop->focus("mirevo"));
  ASSERT_TRUE(press_key_in_window());
  // A copy the window makes for the key it asks for at once.
  copy_asked_after(copies_before, 1500);
  EXPECT_EQ(clipboard_shown(), KwinDesktop::shown(sentence)) << protocol_since_mark();
}

// Cases 1 and 2, with a key press and with a click as the user's first input
// in the window after the focus came to it.
enum class Input { key, click };

struct InputCase {
  const char* name;
  Input input;
};
void PrintTo(const InputCase& row, std::ostream* out) { *out << row.name; }

class KwinFocusByScriptTest : public KwinDesktopTest, public ::testing::WithParamInterface<InputCase> {
 protected:
  void SetUp() override {
    KwinDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start_beside_another_window();
  }
  bool use_the_window() { return GetParam().input == Input::key ? press_key_in_window() : click_in_window(); }
};

// Case 1: a link copied elsewhere, the focus moved to the window by script,
// then an input in it: the clipboard ends as the decoded address.
TEST_P(KwinFocusByScriptTest, ALinkCopiedElsewhereEndsDecodedOnTheClipboard) {
  mark_protocol();
  copy_elsewhere_and_come_back(thunder_link(first_address));
  ASSERT_TRUE(use_the_window()) << "the input did not reach the window";
  EXPECT_TRUE(clipboard_becomes(first_address)) << clipboard_shown() << protocol_since_mark();
}

// Case 2: a second link after the first, the focus away and back by script:
// the watcher is not blind to it.
TEST_P(KwinFocusByScriptTest, ASecondLinkAfterTheFirstIsTakenToo) {
  copy_elsewhere_and_come_back(thunder_link(first_address));
  ASSERT_TRUE(use_the_window()) << "the input did not reach the window";
  ASSERT_TRUE(clipboard_becomes(first_address)) << clipboard_shown();

  mark_protocol();
  copy_elsewhere_and_come_back(thunder_link(second_address));
  ASSERT_TRUE(use_the_window()) << "the input did not reach the window";
  EXPECT_TRUE(clipboard_becomes(second_address)) << clipboard_shown() << protocol_since_mark();
}

INSTANTIATE_TEST_SUITE_P(Inputs, KwinFocusByScriptTest,
                         ::testing::Values(InputCase{"Key", Input::key}, InputCase{"Click", Input::click}),
                         [](const ::testing::TestParamInfo<InputCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mirevo
