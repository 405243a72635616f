// The window program on a real Wayland desktop started here (headless sway),
// used as a person would: links copied with wl-copy, workspaces switched with
// swaymsg (the window comes back without a click or key press in it, which is
// when the compositor refuses a program's copy), a key pressed with wtype.
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include <QThread>

#include "share/service_stand_in.h"

namespace mirevo {
namespace {

using testing::poll_until;
using testing::WaylandDesktop;

QString thunder_link(const QString& address) {
  return "thunder://" + QString::fromLatin1(("AA" + address.toUtf8() + "ZZ").toBase64());
}

const QString first_address = "http://example.org/first.iso";
const QString second_address = "http://example.org/second.iso";

class WaylandDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const QString missing = WaylandDesktop::missing(); !missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    desktop = std::make_unique<WaylandDesktop>(MIREVO_WINDOW_PROGRAM);
    if (!desktop->ready())
      GTEST_SKIP() << "sway cannot run here: " << desktop->compositor_output().toStdString();
  }
  QProcess& start_program(const QStringList& arguments = {}, QProcessEnvironment extra = {}) {
    extra.insert("MIREVO_WEB_ROOT", QString::fromStdString(service.root()));
    extra.insert("MIREVO_LOGIN_URL", QString::fromStdString(service.root() + "/?ac=login"));
    QProcess& program = desktop->start(desktop->program(), arguments, extra, QProcess::SeparateChannels);
    EXPECT_TRUE(poll_until([&] { return desktop->windows_of("mirevo") >= 1; })) << "no window";
    return program;
  }
  bool clipboard_becomes(const QString& text) {
    return poll_until([&] { return desktop->clipboard() == text; }, 5000);
  }
  // Long enough for the program to decode, copy and learn that the copy was refused.
  static void let_it_settle() { QThread::msleep(1500); }
  // The program starts with the first link on the clipboard. Its window takes
  // the focus without any input, so the compositor refuses its copy.
  void start_with_a_refused_copy() {
    ASSERT_TRUE(desktop->copy(thunder_link(first_address)));
    start_program();
    let_it_settle();
  }

  testing::ServiceStandIn service;
  std::unique_ptr<WaylandDesktop> desktop;
};

TEST_F(WaylandDesktopTest, ACopyRefusedAtTheStartIsMadeAtTheNextKeyPress) {
  start_with_a_refused_copy();
  // The user's link is still there.
  EXPECT_EQ(desktop->clipboard(), thunder_link(first_address));
  ASSERT_TRUE(desktop->press_key());
  EXPECT_TRUE(clipboard_becomes(first_address)) << desktop->clipboard().toStdString();
}

TEST_F(WaylandDesktopTest, AfterARefusedCopyANewLinkIsStillTaken) {
  start_with_a_refused_copy();
  ASSERT_TRUE(desktop->switch_away());
  ASSERT_TRUE(desktop->copy(thunder_link(second_address)));
  ASSERT_TRUE(desktop->switch_back());
  let_it_settle();
  ASSERT_TRUE(desktop->press_key());
  EXPECT_TRUE(clipboard_becomes(second_address)) << desktop->clipboard().toStdString();
}

TEST_F(WaylandDesktopTest, TextCopiedAfterARefusalIsNotCopiedOver) {
  start_with_a_refused_copy();
  const QString sentence = QString::fromUtf8("一句话，不是链接");
  ASSERT_TRUE(desktop->copy(sentence));
  ASSERT_TRUE(desktop->press_key());
  QThread::msleep(800);
  EXPECT_EQ(desktop->clipboard(), sentence);
}

TEST_F(WaylandDesktopTest, ComingBackWhileTheLoginWindowIsOpenOpensNoOther) {
  ASSERT_TRUE(desktop->copy(QString::fromStdString(service.share_address("guest"))));
  start_program();
  ASSERT_TRUE(poll_until([&] { return desktop->windows_of("mirevo") == 2; })) << "no login window";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(desktop->switch_away());
    ASSERT_TRUE(desktop->switch_back());
    QThread::msleep(500);
  }
  EXPECT_EQ(desktop->windows_of("mirevo"), 2);
}

TEST_F(WaylandDesktopTest, ALaterStartPassesItsActivationTokenOn) {
  QProcessEnvironment protocol_log;
  protocol_log.insert("WAYLAND_DEBUG", "1");
  QProcess& running = start_program({}, protocol_log);
  ASSERT_TRUE(desktop->switch_away());
  QProcessEnvironment launched;
  launched.insert("XDG_ACTIVATION_TOKEN", "token-from-the-launcher");
  QProcess& later = desktop->start(desktop->program(), {thunder_link(first_address)}, launched);
  ASSERT_TRUE(later.waitForFinished(15000));
  EXPECT_EQ(later.exitCode(), 0) << "the link was handed to the running window";
  // The running window asks the compositor for the focus with that token.
  QByteArray protocol;
  EXPECT_TRUE(poll_until([&] {
    running.waitForReadyRead(100);
    protocol += running.readAllStandardError();
    return protocol.contains(R"(.activate("token-from-the-launcher", wl_surface@)");
  }));
}

}  // namespace
}  // namespace mirevo
