// The window program on a real GNOME desktop started here (headless mutter),
// used as a person would: links copied with wl-copy while another window has
// the focus, the focus moved to the window by Alt+Tab or by a click, a key
// pressed in it, all through mutter's remote-desktop API. mutter keeps its
// selection, without a word to the program, when a copy comes with a serial
// older than the selection's, which is what Qt sends when the window got the
// focus without input of its own.
// The clipboard is read with wl-paste, whose window takes the focus for a
// moment; it is read only where that does not matter: while the other window
// has the focus, or once the case is over.
#include "support/mutter_desktop.h"

#include <gtest/gtest.h>

#include "support/desktop_links.h"

namespace mirevo {
namespace {

using testing::first_address;
using testing::MutterDesktop;
using testing::poll_until;
using testing::second_address;
using testing::sentence;
using testing::thunder_link;

class MutterDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString missing = MutterDesktop::missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    desktop = std::make_unique<MutterDesktop>(MIREVO_WINDOW_PROGRAM);
    if (!desktop->ready())
      GTEST_SKIP() << "mutter cannot run here: " << desktop->compositor_output().toStdString();
  }
  // Whatever a case did, the user is never left with an empty clipboard.
  void TearDown() override {
    if (!desktop || !desktop->ready()) return;
    const std::optional<QString> text = desktop->clipboard();
    EXPECT_TRUE(text && !text->isEmpty()) << "the clipboard is " << MutterDesktop::shown(text);
  }

  // The window has the keyboard focus and has taken it in.
  bool focus_came(int entries_before) const {
    return poll_until([&] {
      return desktop->keyboard_entries() > entries_before && desktop->has_focus() &&
             desktop->redrawn_since_focus_change();
    });
  }
  bool focus_went(int exits_before) const {
    return poll_until([&] {
      return desktop->keyboard_exits() > exits_before && !desktop->has_focus() &&
             desktop->redrawn_since_focus_change();
    });
  }
  // The program with its Wayland protocol logged; its window takes the focus
  // without any input.
  void start_program() {
    desktop->start_logged(desktop->program(), {});
    ASSERT_TRUE(focus_came(0)) << "the window never got the focus";
  }
  void start_other_window() {
    const int exits = desktop->keyboard_exits();
    desktop->start_other_window();
    ASSERT_TRUE(focus_went(exits)) << "the other window did not take the focus";
  }
  void switch_away() {
    const int exits = desktop->keyboard_exits();
    ASSERT_TRUE(desktop->alt_tab());
    ASSERT_TRUE(focus_went(exits)) << "Alt+Tab left the focus on the window";
  }
  void press_key() {
    const int keys = desktop->protocol_lines(".key(");
    ASSERT_TRUE(desktop->press_key());
    ASSERT_TRUE(poll_until([&] { return desktop->protocol_lines(".key(") >= keys + 2; }))
        << "the key never came";
  }
  bool clipboard_becomes(const QString& text) const {
    return poll_until([&] { return desktop->clipboard() == text; }, 5000);
  }
  std::string shown_clipboard() const { return MutterDesktop::shown(desktop->clipboard()); }

  std::unique_ptr<MutterDesktop> desktop;
};

TEST_F(MutterDesktopTest, ALinkOnTheClipboardAtTheStartIsCopiedAtTheFirstKey) {
  ASSERT_TRUE(desktop->copy(thunder_link(first_address)));
  ASSERT_NO_FATAL_FAILURE(start_program());
  ASSERT_NO_FATAL_FAILURE(press_key());
  EXPECT_TRUE(clipboard_becomes(first_address)) << shown_clipboard();
}

// How the user comes back to the window from the other one.
enum class Switch { alt_tab, click };

class ComingBackTest : public MutterDesktopTest, public ::testing::WithParamInterface<Switch> {
 protected:
  void start_beside_another_window() {
    ASSERT_NO_FATAL_FAILURE(start_program());
    ASSERT_NO_FATAL_FAILURE(start_other_window());
  }
  // The window starts on a link and takes the focus without input: mutter
  // ignores the copy it makes then.
  void start_with_an_ignored_copy() {
    ASSERT_TRUE(desktop->copy(thunder_link(first_address)));
    ASSERT_NO_FATAL_FAILURE(start_beside_another_window());
  }
  void come_back() {
    const int entries = desktop->keyboard_entries();
    // A click goes on the window's background over the status bar, where it
    // does nothing else; Qt draws the window's title bar itself on mutter,
    // above it.
    ASSERT_TRUE(GetParam() == Switch::alt_tab ? desktop->alt_tab() : desktop->click_program({103, 336}));
    ASSERT_TRUE(focus_came(entries)) << "the window did not get the focus";
  }
  // The user copies `text` in the other window, comes back and presses a key.
  void copy_elsewhere_and_come_back(const QString& text) {
    ASSERT_TRUE(desktop->copy(text));
    ASSERT_NO_FATAL_FAILURE(come_back());
    ASSERT_NO_FATAL_FAILURE(press_key());
  }
};

TEST_P(ComingBackTest, ALinkCopiedElsewhereIsCopiedAtTheNextKey) {
  ASSERT_NO_FATAL_FAILURE(start_beside_another_window());
  ASSERT_NO_FATAL_FAILURE(copy_elsewhere_and_come_back(thunder_link(first_address)));
  EXPECT_TRUE(clipboard_becomes(first_address)) << shown_clipboard();
}

TEST_P(ComingBackTest, ASecondLinkIsCopiedAfterTheFirst) {
  ASSERT_NO_FATAL_FAILURE(start_beside_another_window());
  ASSERT_NO_FATAL_FAILURE(copy_elsewhere_and_come_back(thunder_link(first_address)));
  ASSERT_NO_FATAL_FAILURE(switch_away());
  ASSERT_NO_FATAL_FAILURE(copy_elsewhere_and_come_back(thunder_link(second_address)));
  EXPECT_TRUE(clipboard_becomes(second_address)) << shown_clipboard();
}

TEST_P(ComingBackTest, ANewLinkAfterAnIgnoredCopyIsCopiedAtTheNextKey) {
  ASSERT_NO_FATAL_FAILURE(start_with_an_ignored_copy());
  ASSERT_NO_FATAL_FAILURE(copy_elsewhere_and_come_back(thunder_link(second_address)));
  EXPECT_TRUE(clipboard_becomes(second_address)) << shown_clipboard();
}

TEST_P(ComingBackTest, TextCopiedAfterAnIgnoredCopyIsLeftAlone) {
  ASSERT_NO_FATAL_FAILURE(start_with_an_ignored_copy());
  ASSERT_NO_FATAL_FAILURE(copy_elsewhere_and_come_back(sentence));
  const int entries = desktop->keyboard_entries();
  EXPECT_EQ(desktop->clipboard(), sentence);
  // Reading took the focus away for a moment; neither its return nor another
  // key makes the copy.
  ASSERT_TRUE(poll_until([&] { return desktop->keyboard_entries() > entries && desktop->has_focus(); }))
      << "the focus did not come back";
  ASSERT_NO_FATAL_FAILURE(press_key());
  EXPECT_EQ(desktop->clipboard(), sentence);
}

TEST_P(ComingBackTest, ALinkHandedOverWithoutATokenIsCopiedOnceTheUserComes) {
  ASSERT_NO_FATAL_FAILURE(start_beside_another_window());
  ASSERT_TRUE(desktop->copy(sentence));
  const int redraws = desktop->redraws();
  const int activations = desktop->protocol_lines(".activate(\"");
  QProcess& later = desktop->start(desktop->program(), {thunder_link(first_address)});
  ASSERT_TRUE(later.waitForFinished(15000));
  ASSERT_EQ(later.exitCode(), 0) << "the link was not handed to the running window";
  ASSERT_TRUE(poll_until([&] { return desktop->redraws() > redraws; })) << "the window never showed the link";
  // Without the focus the window's copy would be refused: what the user had
  // stays until the user comes, and the window asks for attention with a
  // token of its own (which GNOME shows as the program being ready).
  EXPECT_EQ(desktop->clipboard(), sentence);
  EXPECT_TRUE(poll_until([&] { return desktop->protocol_lines(".activate(\"") > activations; }));
  ASSERT_NO_FATAL_FAILURE(come_back());
  ASSERT_NO_FATAL_FAILURE(press_key());
  EXPECT_TRUE(clipboard_becomes(first_address)) << shown_clipboard();
}

INSTANTIATE_TEST_SUITE_P(Switches, ComingBackTest, ::testing::Values(Switch::alt_tab, Switch::click),
                         [](const ::testing::TestParamInfo<Switch>& row) {
                           return std::string(row.param == Switch::alt_tab ? "AltTab" : "Click");
                         });

}  // namespace
}  // namespace mirevo
