// The window program on a real X desktop started here (Xvfb, openbox), used as
// a person would: links copied with xclip, windows switched with xdotool, a
// link clicked elsewhere arriving as a later start of the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "share/service_stand_in.h"
#include "support/desktop_links.h"
#include "support/x_desktop.h"

namespace mirevo {
namespace {

using testing::PrivateHome;
using testing::thunder_link;
using testing::XDesktop;

// Long enough to take the window a moment to read.
const QString long_address = "http://example.com/" + QString(60'000, 'a') + ".zip";
const QString short_address = "http://example.org/b.iso";

class ClipboardDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XDesktop::tools_present()) GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xclip and xprop";
    ASSERT_TRUE(x.ready()) << x.trouble().toStdString();
    QProcessEnvironment service_environment;
    service_environment.insert("MIREVO_WEB_ROOT", QString::fromStdString(service.root()));
    service_environment.insert("MIREVO_LOGIN_URL", QString::fromStdString(service.root() + "/?ac=login"));
    running = &x.start(MIREVO_WINDOW_PROGRAM, {}, service_environment);
    mirevo = x.find_window("^Mirevo");
    ASSERT_NE(mirevo, 0u);
    x.start("xlogo", {});
    other = x.find_window("^xlogo");
    ASSERT_NE(other, 0u);
  }
  // Qt on X11 reports a window's deactivation only once its focus has been
  // away for 400 ms: a focus back sooner is no switch at all, and the window
  // reads nothing. A person's visit to another window lasts longer.
  void switch_to(unsigned long window) {
    ASSERT_TRUE(x.activate(window));
    QThread::msleep(qt_focus_out_grace_ms + 100);
  }
  static constexpr int qt_focus_out_grace_ms = 400;
  // Switching to the window runs its activation handler, which reads the clipboard.
  void switch_to_the_program() {
    ASSERT_TRUE(x.clipboard_read_after([&] { return x.activate(mirevo); }))
        << "the program read no clipboard";
  }
  bool clipboard_becomes(const QString& text) {
    return testing::poll_until([&] { return x.clipboard() == text; });
  }

  testing::ServiceStandIn service;
  PrivateHome home;
  XDesktop x{home};
  QProcess* running = nullptr;
  unsigned long mirevo = 0;
  unsigned long other = 0;
};

TEST_F(ClipboardDesktopTest, TextCopiedAfterADecodeStaysOnTheClipboard) {
  switch_to(other);
  ASSERT_TRUE(x.copy(thunder_link(short_address)));
  switch_to_the_program();
  ASSERT_TRUE(clipboard_becomes(short_address)) << x.clipboard().toStdString();

  for (const QString& copied :
       {QStringLiteral(u"一句话，不是链接"), QStringLiteral("https://example.com/page")}) {
    switch_to(other);
    ASSERT_TRUE(x.copy(copied));
    switch_to_the_program();
    EXPECT_EQ(x.clipboard(), copied);
  }
}

TEST_F(ClipboardDesktopTest, AClickedLinkWinsOverTheOlderLinkOnTheClipboard) {
  switch_to(other);
  ASSERT_TRUE(x.copy(thunder_link(long_address)));
  // The running window comes forward and reads the older link too.
  ASSERT_TRUE(x.clipboard_read_after([&] {
    QProcess& later = x.start(MIREVO_WINDOW_PROGRAM, {thunder_link(short_address)});
    EXPECT_TRUE(later.waitForFinished(15000));
    EXPECT_EQ(later.exitCode(), 0) << "the link was handed to the running window";
    return later.exitCode() == 0;
  }));
  ASSERT_TRUE(testing::poll_until([&] {
    const QString now = x.clipboard();
    return now == short_address || now == long_address;
  }));
  EXPECT_EQ(x.clipboard(), short_address);
}

// Links copied from a page of episodes: each broken over lines every 76
// characters, as a chat program breaks them. A few megabytes in all, so the
// window reads them off its event loop.
QString broken_up_episode_links() {
  QString paste;
  for (int episode = 1; episode <= 120; ++episode) {
    const QString link = thunder_link("http://example.com/ep" + QString::number(episode) + "/" +
                                      QString(30'000, QChar('a' + episode % 26)) + ".mkv");
    for (qsizetype at = 0; at < link.size(); at += 76) paste += link.mid(at, 76) + "\r\n";
  }
  return paste;
}

// While the window reads a long paste, a link of about 100 KB clicked in a
// browser is handed over and the decode button is pressed: the running window
// takes both at once and shows the newest address. The sanitizer build stops
// the program if reading the paste touches what the newer decodes use.
TEST_F(ClipboardDesktopTest, AHandOverAndAClickDuringALongPasteAreTakenAtOnce) {
  const QString handed_over = "http://example.net/" + QString(75'000, 'b') + ".rar";
  switch_to(other);
  ASSERT_TRUE(x.copy(broken_up_episode_links()));
  ASSERT_TRUE(x.activate(mirevo));  // the watcher starts reading the paste
  QProcess& later = x.start(MIREVO_WINDOW_PROGRAM, {thunder_link(handed_over)});
  ASSERT_TRUE(later.waitForFinished(15000));
  EXPECT_EQ(later.exitCode(), 0) << "the link was not handed to the running window";
  // The decode button (in its frame at 2,53) decodes the handed-over link again.
  ASSERT_TRUE(
      x.run("xdotool", {"mousemove", "--window", QString::number(mirevo), "284", "68", "click", "1"}).ok);
  EXPECT_TRUE(clipboard_becomes(handed_over)) << x.clipboard().left(200).toStdString();
  EXPECT_EQ(running->state(), QProcess::Running) << "the window program stopped";
}

// The window takes the later start's startup id and launch time, by which the
// window manager lets the launch's click bring it forward.
TEST_F(ClipboardDesktopTest, ALaterStartsStartupIdReachesTheWindow) {
  switch_to(other);
  const QString startup_id = "xdg-launch-417-host_TIME4000000000";
  QProcessEnvironment launched;
  launched.insert("DESKTOP_STARTUP_ID", startup_id);
  QProcess& later = x.start(MIREVO_WINDOW_PROGRAM, {thunder_link(short_address)}, launched);
  ASSERT_TRUE(later.waitForFinished(15000));
  EXPECT_EQ(later.exitCode(), 0) << "the link was handed to the running window";
  const QString window = QString::number(mirevo);
  EXPECT_TRUE(testing::poll_until([&] {
    const QString properties = x.run("xprop", {"-id", window, "_NET_STARTUP_ID", "_NET_WM_USER_TIME"}).out;
    return properties.contains(QString("_NET_STARTUP_ID(UTF8_STRING) = \"%1\"").arg(startup_id)) &&
           properties.contains("_NET_WM_USER_TIME(CARDINAL) = 4000000000");
  })) << x.run("xprop", {"-id", window}).out.toStdString();
  EXPECT_TRUE(
      testing::poll_until([&] { return x.run("xdotool", {"getactivewindow"}).out.trimmed() == window; }));
}

// The program loads its share resolver when the first share page comes.
TEST_F(ClipboardDesktopTest, ACopiedSharePageBecomesItsTelecomMirror) {
  switch_to(other);
  ASSERT_TRUE(x.copy(QString::fromStdString(service.share_address("normal"))));
  switch_to_the_program();
  EXPECT_TRUE(clipboard_becomes("http://mirror-c.example/dl/abc123?t=2")) << x.clipboard().toStdString();
}

}  // namespace
}  // namespace mirevo
