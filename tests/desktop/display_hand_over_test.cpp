// One window per user and display, with real processes on two X servers
// started here: a later start reaches the window on its own display and never
// one on another display, where the user who clicked the link cannot see it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/x_desktop.h"

namespace mirevo {
namespace {

using testing::PrivateHome;
using testing::XDesktop;

const QString link_a = "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==";  // http://example.com/a.zip
const QString link_b = "thunder://QUFodHRwOi8vZXhhbXBsZS5vcmcvYi5pc29aWg==";  // http://example.org/b.iso

bool exits_with_zero(QProcess& process) {
  return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

TEST(DisplayHandOver, AStartOnAnotherDisplayOpensItsOwnWindowThere) {
  if (!XDesktop::tools_present()) GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xclip and xprop";
  const PrivateHome home;
  XDesktop first(home);
  XDesktop second(home);
  ASSERT_TRUE(first.ready()) << first.trouble().toStdString();
  ASSERT_TRUE(second.ready()) << second.trouble().toStdString();

  first.start(MIREVO_WINDOW_PROGRAM, {});
  ASSERT_NE(first.find_window("^Mirevo"), 0u);

  QProcess& on_second = second.start(MIREVO_WINDOW_PROGRAM, {link_b});
  ASSERT_NE(second.find_window("^Mirevo"), 0u) << "no window on " << second.display().toStdString();
  EXPECT_EQ(on_second.state(), QProcess::Running);
  EXPECT_TRUE(testing::poll_until([&] { return second.clipboard() == "http://example.org/b.iso"; }))
      << second.clipboard().toStdString();

  // A later start on the first display still hands over to the window there.
  QProcess& later = first.start(MIREVO_WINDOW_PROGRAM, {link_a});
  EXPECT_TRUE(exits_with_zero(later));
  EXPECT_TRUE(testing::poll_until([&] { return first.clipboard() == "http://example.com/a.zip"; }))
      << first.clipboard().toStdString();
  EXPECT_EQ(second.clipboard(), "http://example.org/b.iso");
}

}  // namespace
}  // namespace mirevo
