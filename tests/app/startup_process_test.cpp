// The window program as a process on an X server (the test runs under
// xvfb-run): a Thunder link waiting on the clipboard at start-up comes back as
// the decoded address.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/wait_until.h"

namespace {

QProcessEnvironment x11_environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  return env;
}

QString read_clipboard() {
  QProcess get;
  get.setProcessEnvironment(x11_environment());
  get.start(CLIPBOARD_TOOL, {"get"});
  if (!get.waitForFinished(5000)) {
    get.kill();
    get.waitForFinished();
  }
  return QString::fromUtf8(get.readAllStandardOutput());
}

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.kill();
  process.waitForFinished(5000);
}

TEST(StartupProcess, DecodesTheThunderLinkOnTheClipboard) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under xvfb-run";
  QProcess holder;
  holder.setProcessEnvironment(x11_environment());
  holder.start(CLIPBOARD_TOOL, {"hold", "get it: thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"});
  ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();

  QProcess app;
  app.setProcessEnvironment(x11_environment());
  app.start(MIREVO_EXE, {});
  ASSERT_TRUE(app.waitForStarted(5000));

  QString clipboard;
  EXPECT_TRUE(mirevo::testing::poll_until(
      [&] {
        clipboard = read_clipboard();
        return clipboard == "http://example/a.zip";
      },
      15000))
      << clipboard.toStdString();
  EXPECT_EQ(app.state(), QProcess::Running);
  // Losing the clipboard to the program is the holder's signal to finish.
  EXPECT_TRUE(holder.waitForFinished(5000));
  stop(app);
  stop(holder);
}

}  // namespace
