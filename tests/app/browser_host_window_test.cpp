// The browser host's way to the window: this test is the running window
// (real widgets, offscreen) and runs the real host, which hands "open" and,
// with the desktop chosen, "download" to it over the one-window-per-user
// socket; with no window running, the host starts the window program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>

#include "app/browser_host_process.h"
#include "core/charset.h"
#include "links/schemes.h"
#include "support/files.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/single_instance.h"
#include "ui/window_arguments.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

using testing::frame;
using testing::verdict;
using testing::wait_until;

const QString first_address = QString::fromUtf8("http://example.com/资料/第一.zip");
const QString second_address = QString::fromUtf8("ftp://example.org/第二.iso");

QString thunder_link(const QString& address) {
  return to_qstring(build_thunder_link(to_program_text(address)));
}
QString flashget_link(const QString& address) {
  return to_qstring(build_flashget_link(to_program_text(address)));
}

// Where a window on the offscreen platform listens inside a runtime folder.
QString offscreen_socket(const QTemporaryDir& runtime) { return runtime.filePath("mirevo-offscreen.socket"); }

QString host_output(const QTemporaryDir& runtime) { return runtime.filePath("host-output"); }

// The host in a session whose runtime folder and settings are the test's,
// run while this process goes on serving its window.
std::vector<QJsonObject> ask_host(const QTemporaryDir& runtime, const QJsonObject& request) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  environment.insert("XDG_CONFIG_HOME", runtime.filePath("config"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.remove("MIREVO_ARIA2_RPC");
  QProcess host;
  host.setProcessEnvironment(environment);
  // In a file, so that a test can see who else holds the host's output.
  host.setStandardOutputFile(host_output(runtime));
  host.start(MIREVO_BROWSER_HOST, {QString::fromStdString(testing::chromium_caller)});
  host.write(QByteArray::fromStdString(frame(request)));
  host.closeWriteChannel();
  EXPECT_TRUE(wait_until([&] { return host.state() == QProcess::NotRunning; }));
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  bool only_frames = false;
  const auto answers =
      testing::answers_in(testing::read_whole_file(host_output(runtime).toStdString()), only_frames);
  EXPECT_TRUE(only_frames);
  return answers;
}

class HostToRunningWindow : public ::testing::Test {
 protected:
  QTemporaryDir runtime;
  DesktopApp desktop;
  std::unique_ptr<InstanceServer> server =
      serve_later_starts(desktop.window(), desktop.session(), offscreen_socket(runtime));

  HostToRunningWindow() {
    QApplication::clipboard()->clear();
    desktop.show();
  }
  QString result_box() { return desktop.window().controls().result->toPlainText(); }
  QString input_box() { return desktop.window().controls().input->toPlainText(); }
};

TEST_F(HostToRunningWindow, OpenIsTakenAsAClickedLink) {
  ASSERT_NE(server, nullptr);
  const QString link = thunder_link(first_address);
  const auto answers = ask_host(runtime, {{"type", "open"}, {"link", link}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (QJsonObject{{"ok", true}}));
  ASSERT_TRUE(wait_until([&] { return result_box() == first_address; })) << result_box().toStdString();
  EXPECT_EQ(input_box(), link);
  EXPECT_EQ(QApplication::clipboard()->text(), first_address);
}

TEST_F(HostToRunningWindow, WithTheDesktopChosenADownloadsLinksGoToTheWindow) {
  ASSERT_NE(server, nullptr);
  const QString first = thunder_link(first_address);
  const QString second = flashget_link(second_address);
  const QJsonArray items{QJsonObject{{"url", first}, {"cookies", "session=s3cret"}},
                         QJsonObject{{"url", "http://example.com/page.zip"}}, QJsonObject{{"url", second}},
                         QJsonObject{{"url", "thunder://bm90aGluZw=="}}};
  const auto answers = ask_host(runtime, {{"type", "download"}, {"items", items}});
  ASSERT_EQ(answers.size(), 1u);
  const QJsonArray results = answers[0].value("results").toArray();
  ASSERT_EQ(results.size(), 4);
  EXPECT_EQ(results[0], (QJsonObject{{"ok", true}, {"address", first_address}, {"handedTo", "window"}}));
  EXPECT_EQ(verdict(results[1].toObject()), "not_allowed");
  EXPECT_EQ(results[2], (QJsonObject{{"ok", true}, {"address", second_address}, {"handedTo", "window"}}));
  EXPECT_EQ(verdict(results[3].toObject()), "not_allowed");
  // Both links in one go, each on a line of its own, as a paste of them.
  ASSERT_TRUE(wait_until([&] { return result_box() == first_address + "\n" + second_address; }))
      << result_box().toStdString();
  EXPECT_EQ(input_box(), first + "\n" + second);
}

// The process at the other end of the socket, by the kernel's word.
pid_t window_process(const QString& socket_path) {
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(1000)) return 0;
  ucred peer{};
  socklen_t size = sizeof peer;
  getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size);
  return peer.pid;
}

TEST(HostWithoutAWindow, StartsTheWindowProgram) {
  QTemporaryDir runtime;
  const auto answers = ask_host(runtime, {{"type", "open"}, {"link", thunder_link(first_address)}});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(verdict(answers[0]), "ok");
  // The window program beside the host came up on the session's display.
  ASSERT_TRUE(testing::poll_until([&] { return window_process(offscreen_socket(runtime)) > 0; }));
  const pid_t window = window_process(offscreen_socket(runtime));
  EXPECT_NE(window, getpid());
  // The window holds nothing of the browser's: no way to write a frame.
  const std::filesystem::path output = host_output(runtime).toStdString();
  for (const auto& held : std::filesystem::directory_iterator("/proc/" + std::to_string(window) + "/fd")) {
    std::error_code unreadable;
    EXPECT_NE(std::filesystem::read_symlink(held.path(), unreadable), output) << held.path();
  }
  ::kill(window, SIGTERM);
  EXPECT_TRUE(testing::poll_until([&] { return ::kill(window, 0) != 0; }));
}

}  // namespace
}  // namespace mirevo
