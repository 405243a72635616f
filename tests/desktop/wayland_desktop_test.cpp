// The window program on a real Wayland desktop started here (headless sway),
// used as a person would: links copied with wl-copy, the focus moved with
// swaymsg between workspaces or between windows of one workspace (the window
// gets it without a click or key press in it, which is when the compositor
// refuses a program's copy), a key pressed with wtype, a click with a pointer.
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include "share/service_stand_in.h"
#include "support/desktop_links.h"

namespace mirevo {
namespace {

using testing::first_address;
using testing::poll_until;
using testing::second_address;
using testing::sentence;
using testing::thunder_link;
using testing::WaylandDesktop;

class WaylandDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString missing = WaylandDesktop::missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    desktop = std::make_unique<WaylandDesktop>(MIREVO_WINDOW_PROGRAM);
    if (!desktop->ready())
      GTEST_SKIP() << "sway cannot run here: " << desktop->compositor_output().toStdString();
  }
  QProcessEnvironment service_environment() const {
    QProcessEnvironment environment;
    environment.insert("MIREVO_WEB_ROOT", QString::fromStdString(service.root()));
    environment.insert("MIREVO_LOGIN_URL", QString::fromStdString(service.root() + "/?ac=login"));
    return environment;
  }
  // The program with its Wayland protocol logged, so the test sees when it
  // has asked for a copy and when it has taken a focus change.
  void start_logged_program() {
    desktop->start_logged(desktop->program(), service_environment());
    ASSERT_TRUE(poll_until([&] { return desktop->windows_of("mirevo") >= 1; })) << "no window";
  }
  int copies_asked() const { return desktop->protocol_lines(".set_selection(wl_data_source@"); }
  bool copy_asked_after(int before) {
    return poll_until([&] { return copies_asked() > before; });
  }
  // Each focus change reaches the window as a new configure of its toplevel.
  int focus_changes_taken() const { return desktop->protocol_lines(".ack_configure("); }
  bool clipboard_becomes(const QString& text) {
    return poll_until([&] { return desktop->clipboard() == text; }, 5000);
  }
  // The program starts with the first link on the clipboard. Its window takes
  // the focus without any input, so the compositor refuses its copy.
  void start_with_a_refused_copy() {
    ASSERT_TRUE(desktop->copy(thunder_link(first_address)));
    start_logged_program();
    ASSERT_TRUE(copy_asked_after(0));
  }

  testing::ServiceStandIn service;
  std::unique_ptr<WaylandDesktop> desktop;
};

TEST_F(WaylandDesktopTest, ACopyRefusedAtTheStartIsMadeAtTheNextKeyPress) {
  start_with_a_refused_copy();
  // The user's link is still there.
  EXPECT_EQ(desktop->clipboard(), thunder_link(first_address));
  ASSERT_TRUE(desktop->press_key());
  EXPECT_TRUE(clipboard_becomes(first_address)) << WaylandDesktop::shown(desktop->clipboard());
}

TEST_F(WaylandDesktopTest, AfterARefusedCopyANewLinkIsStillTaken) {
  start_with_a_refused_copy();
  ASSERT_TRUE(desktop->switch_away());
  ASSERT_TRUE(desktop->copy(thunder_link(second_address)));
  const int copies_before = copies_asked();
  ASSERT_TRUE(desktop->switch_back());
  ASSERT_TRUE(copy_asked_after(copies_before));
  ASSERT_TRUE(desktop->press_key());
  EXPECT_TRUE(clipboard_becomes(second_address)) << WaylandDesktop::shown(desktop->clipboard());
}

TEST_F(WaylandDesktopTest, TextCopiedAfterARefusalIsNotCopiedOver) {
  start_with_a_refused_copy();
  ASSERT_TRUE(desktop->copy(sentence));
  ASSERT_TRUE(desktop->press_key());
  // The key has reached the window.
  ASSERT_TRUE(poll_until([&] { return desktop->protocol_lines(".key(") >= 2; }));
  EXPECT_EQ(desktop->clipboard(), sentence);
}

TEST_F(WaylandDesktopTest, ComingBackWhileTheLoginWindowIsOpenOpensNoOther) {
  ASSERT_TRUE(desktop->copy(QString::fromStdString(service.share_address("guest"))));
  start_logged_program();
  ASSERT_TRUE(poll_until([&] { return desktop->windows_of("mirevo") == 2; })) << "no login window";
  for (int i = 0; i < 3; ++i) {
    const int taken = focus_changes_taken();
    ASSERT_TRUE(desktop->switch_away());
    ASSERT_TRUE(desktop->switch_back());
    ASSERT_TRUE(poll_until([&] { return focus_changes_taken() >= taken + 2; }));
  }
  EXPECT_EQ(desktop->windows_of("mirevo"), 2);
}

TEST_F(WaylandDesktopTest, ALaterStartPassesItsActivationTokenOn) {
  start_logged_program();
  ASSERT_TRUE(desktop->switch_away());
  QProcessEnvironment launched;
  launched.insert("XDG_ACTIVATION_TOKEN", "token-from-the-launcher");
  QProcess& later = desktop->start(desktop->program(), {thunder_link(first_address)}, launched);
  ASSERT_TRUE(later.waitForFinished(15000));
  EXPECT_EQ(later.exitCode(), 0) << "the link was handed to the running window";
  // The running window asks the compositor for the focus with that token.
  EXPECT_TRUE(poll_until(
      [&] { return desktop->protocol_lines(R"(.activate("token-from-the-launcher", wl_surface@)") > 0; }));
}

// Another program's window shares the workspace, as on most tiling desktops;
// the focus moves between the two as a keyboard shortcut moves it. The window
// floats (its size is fixed) or is tiled beside the other one.
enum class Layout { floating, tiled };
enum class Input { key, held_key, click };

struct FocusCase {
  const char* name;
  Layout layout;
  Input input;
};

class FocusInsideAWorkspaceTest : public WaylandDesktopTest, public ::testing::WithParamInterface<FocusCase> {
 protected:
  void SetUp() override {
    WaylandDesktopTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(desktop->plug_in_pointer()) << "no pointer device";
    start_logged_program();
    if (GetParam().layout == Layout::tiled) {
      ASSERT_TRUE(desktop->tile("mirevo"));
    }
    ASSERT_TRUE(desktop->start_other_window());
  }
  // The user copies `text` in the other window and moves the focus to the
  // program, which decodes it and asks for a copy the compositor refuses.
  void copy_elsewhere_and_come_back(const QString& text) {
    ASSERT_TRUE(desktop->focus(WaylandDesktop::other_app_id));
    ASSERT_TRUE(desktop->copy(text));
    const int copies_before = copies_asked();
    keys_before_ = desktop->protocol_lines(".key(");
    if (GetParam().input == Input::held_key) {
      // Pressed in the other window: the program binds the keyboard it brings.
      const int keyboards = desktop->protocol_lines(".get_keyboard(");
      desktop->hold_key();
      ASSERT_TRUE(poll_until([&] { return desktop->protocol_lines(".get_keyboard(") > keyboards; }));
    }
    ASSERT_TRUE(desktop->focus("mirevo"));
    ASSERT_TRUE(copy_asked_after(copies_before));
  }
  // A click goes over the status bar, where it does nothing else; a held key
  // is released in the window.
  bool use_the_window() {
    switch (GetParam().input) {
      case Input::key:
        return desktop->press_key();
      case Input::held_key:
        return poll_until([&] { return desktop->protocol_lines(".key(") > keys_before_; });
      case Input::click:
        return click_reaching_the_window();
    }
    return false;
  }

  // Headless sway now and then drops a press that follows the pointer's
  // entry at once: the window gets the entry and no button. A person clicks
  // again; what is tested is what the window does with a click it gets.
  bool click_reaching_the_window() {
    const int buttons = desktop->protocol_lines(".button(");
    for (int tries = 0; tries < 3; ++tries) {
      if (!desktop->click("mirevo", {100, 306})) return false;
      if (poll_until([&] { return desktop->protocol_lines(".button(") > buttons; }, 2000)) return true;
    }
    return false;
  }

  int keys_before_ = 0;  // key events the window had before the last input
};

TEST_P(FocusInsideAWorkspaceTest, TheNextInputInTheWindowMakesTheCopy) {
  copy_elsewhere_and_come_back(thunder_link(first_address));
  ASSERT_TRUE(use_the_window());
  EXPECT_TRUE(clipboard_becomes(first_address)) << WaylandDesktop::shown(desktop->clipboard());

  copy_elsewhere_and_come_back(thunder_link(second_address));
  ASSERT_TRUE(use_the_window());
  EXPECT_TRUE(clipboard_becomes(second_address)) << WaylandDesktop::shown(desktop->clipboard());
}

TEST_P(FocusInsideAWorkspaceTest, TextCopiedMeanwhileIsLeftAlone) {
  copy_elsewhere_and_come_back(thunder_link(first_address));
  ASSERT_TRUE(desktop->copy(sentence));
  const int copies_before = copies_asked();
  ASSERT_TRUE(use_the_window());
  if (GetParam().input != Input::held_key) {
    // Once the window has taken the first input in, a second makes no copy either.
    keys_before_ = desktop->protocol_lines(".key(");
    ASSERT_TRUE(use_the_window());
  }
  EXPECT_EQ(copies_asked(), copies_before);
  EXPECT_EQ(desktop->clipboard(), sentence);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FocusInsideAWorkspaceTest,
                         ::testing::Values(FocusCase{"FloatingKey", Layout::floating, Input::key},
                                           FocusCase{"FloatingHeldKey", Layout::floating, Input::held_key},
                                           FocusCase{"FloatingClick", Layout::floating, Input::click},
                                           FocusCase{"TiledKey", Layout::tiled, Input::key},
                                           FocusCase{"TiledHeldKey", Layout::tiled, Input::held_key},
                                           FocusCase{"TiledClick", Layout::tiled, Input::click}),
                         [](const ::testing::TestParamInfo<FocusCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace mirevo
