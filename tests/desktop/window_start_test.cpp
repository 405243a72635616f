// Start arguments through the real widgets (offscreen), and one window per
// user with real processes: this test is the running window and starts the
// real `mirevo` program as the later start, or watches `mirevo` become the
// window itself.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "core/charset.h"
#include "links/schemes.h"
#include "stale_socket.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/single_instance.h"
#include "ui/status_bar.h"
#include "ui/window_arguments.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

using testing::leave_stale_socket;
using testing::wait_until;

// Both addresses contain Chinese characters, so a test passes only if the text survives encoding,
// the hand-over to another process, decoding and the result box.
const QString first_address = QString::fromUtf8("http://example.com/资料/第一.zip");
const QString second_address = QString::fromUtf8("ftp://example.org/第二.iso");

// The address goes to the link builder as program text, not as a QString, and the finished link is
// converted back for use as an argument or as input.
QString thunder_link(const QString& address) {
  return to_qstring(build_thunder_link(to_program_text(address)));
}

// Where the real program, started on the offscreen platform, listens.
const char* const offscreen_socket = "mirevo-offscreen.socket";

// Owns one real window process. The destructor kills it if it is still up, so a failed assertion
// cannot leave a window behind to hold the socket.
class WindowProgram {
 public:
  explicit WindowProgram(const QString& runtime_dir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child looks for its socket in this directory, so a test must listen or connect in the
    // same one. Both variables have to be set before start(), because a running process keeps the
    // environment it was given.
    environment.insert("XDG_RUNTIME_DIR", runtime_dir);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
    // The child's output goes straight to this test's own output, where its messages can be read
    // beside a failure.
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
  }
  ~WindowProgram() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  // Returns without waiting for the program to come up, so callers follow it with finished() or
  // program_serves().
  void start(const QStringList& arguments) { process_.start(MIREVO_WINDOW_PROGRAM, arguments); }
  // Waits while this process goes on serving the running window.
  bool finished() {
    return wait_until([this] { return process_.state() == QProcess::NotRunning; });
  }
  // A killed or crashed program has no meaningful exit code. It gives -1, which cannot pass for
  // the expected 0.
  int exit_code() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
  // False while the process is still starting, so it is checked only after program_serves() has
  // succeeded.
  bool running() const { return process_.state() == QProcess::Running; }
  // A kill gives the program no chance to clean up, so its socket file stays on disk. The wait
  // makes sure the process is gone before the next one starts.
  void crash() {
    process_.kill();
    process_.waitForFinished();
  }

 private:
  QProcess process_;
};

// The order of the members matters: the server needs the window, the session and the directory, so
// it is built last. It is also destroyed first, before the objects it refers to.
class RunningWindowTest : public ::testing::Test {
 protected:
  QTemporaryDir runtime;
  DesktopApp desktop;
  std::unique_ptr<InstanceServer> server =
      serve_later_starts(desktop.window(), desktop.session(), runtime.filePath(offscreen_socket));

  RunningWindowTest() {
    // The clipboard is shared by all tests in this process. It is emptied before the window shows,
    // or a link left by an earlier test could be decoded on activation.
    QApplication::clipboard()->clear();
    desktop.show();
  }

  // A later start of the real program, which must hand over and exit 0.
  void start_later(const QStringList& arguments) {
    WindowProgram later(runtime.path());
    later.start(arguments);
    // A fatal assertion here leaves only this helper, not the calling test, which goes on to its
    // own checks.
    ASSERT_TRUE(later.finished());
    EXPECT_EQ(later.exit_code(), 0);
  }

  QString result_box() { return desktop.window().controls().result->toPlainText(); }
  QString input_box() { return desktop.window().controls().input->toPlainText(); }
};

TEST_F(RunningWindowTest, ALinkFromALaterStartIsDecodedHere) {
  ASSERT_NE(server, nullptr);
  const QString link = thunder_link(first_address);
  start_later({link});
  // The later start may exit before this window has decoded what it handed over, so the result is
  // waited for, not read at once.
  ASSERT_TRUE(wait_until([&] { return result_box() == first_address; })) << result_box().toStdString();
  EXPECT_EQ(input_box(), link);
  EXPECT_EQ(desktop.state().current_scheme, thunder_entry);
  EXPECT_EQ(QApplication::clipboard()->text(), first_address);
}

TEST_F(RunningWindowTest, ABadArgumentIsReportedAndTheWindowKeepsWorking) {
  ASSERT_NE(server, nullptr);
  start_later({"http://example.com/page.html"});
  const StatusBar& status = *desktop.window().controls().status_bar;
  ASSERT_TRUE(wait_until([&] { return !status.pane_texts().isEmpty(); }));
  EXPECT_TRUE(status.pane_texts().front().startsWith(QString::fromUtf8(" 提示：")))
      << status.pane_texts().front().toStdString();
  EXPECT_EQ(result_box(), "");

  // A second start after the bad one shows that the server goes on accepting and that the error
  // does not block a good link.
  start_later({thunder_link(second_address)});
  EXPECT_TRUE(wait_until([&] { return result_box() == second_address; })) << result_box().toStdString();
}

TEST_F(RunningWindowTest, TheHandedOverLinkWinsOverAnOlderLinkOnTheClipboard) {
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(wait_until([&] { return desktop.window().isActiveWindow(); }));
  // With auto copy off, decoding does not write its result to the clipboard, so the older link
  // placed there below stays the competing input.
  desktop.window().controls().auto_copy->setChecked(false);
  // Another window has to take the activation first. Only then does the hand-over activate the
  // main window again and set off the clipboard watcher.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(wait_until([&] { return !desktop.window().isActiveWindow(); }));
  QApplication::clipboard()->setText(thunder_link(first_address));

  start_later({thunder_link(second_address)});
  // Activation lets the watcher take the clipboard's link first; the handed-over one comes last.
  ASSERT_TRUE(wait_until([&] { return result_box() == second_address; })) << result_box().toStdString();
  // Runs the events still queued, so that a late clipboard reading would show up as a changed
  // result in the second check.
  QApplication::processEvents();
  EXPECT_EQ(result_box(), second_address);
}

// The window's own argument, taken as the window program takes it at start-up.
class OwnArgumentTest : public ::testing::Test {
 protected:
  DesktopApp desktop;

  void start_with(const QStringList& arguments) {
    QApplication::clipboard()->clear();
    desktop.show();
    // Called after show(), because the arguments are taken only once the window becomes active.
    take_arguments_when_active(desktop.window(), desktop.session(), arguments);
  }
  QString result_box() { return desktop.window().controls().result->toPlainText(); }
};

TEST_F(OwnArgumentTest, ALinkIsDecodedAsSoonAsTheWindowIsUp) {
  start_with({thunder_link(first_address)});
  ASSERT_TRUE(wait_until([&] { return result_box() == first_address; })) << result_box().toStdString();
  EXPECT_EQ(QApplication::clipboard()->text(), first_address);
}

TEST_F(OwnArgumentTest, AnythingElseIsReportedAndTheDecodeButtonStillWorks) {
  // The valid link beside the option is not decoded either: the arguments are judged as a whole,
  // and the result box stays empty.
  start_with({"--verbose", thunder_link(first_address)});
  const StatusBar& status = *desktop.window().controls().status_bar;
  ASSERT_TRUE(wait_until([&] { return !status.pane_texts().isEmpty(); }));
  EXPECT_TRUE(status.pane_texts().front().startsWith(QString::fromUtf8(" 提示：")));
  EXPECT_EQ(result_box(), "");

  // With monitoring off the decode button finds the link's scheme itself.
  desktop.window().controls().monitor->setChecked(false);
  desktop.window().controls().input->setPlainText(thunder_link(second_address));
  // click() runs its handler before it returns, so the result can be read without waiting.
  desktop.window().controls().decode->click();
  EXPECT_EQ(result_box(), second_address);
}

// Hand-overs block, and the window answering them is another process here.
bool program_serves(const QString& socket_path) {
  // An empty argument list makes the hand-over a plain probe. It is repeated because the program
  // needs some time before it listens.
  return wait_until([&] { return hand_over_to_running_window(socket_path, {}); });
}

TEST(FirstStartTest, BecomesTheWindowOverAStaleSocketAndAfterACrash) {
  QTemporaryDir runtime;
  const QString socket_path = runtime.filePath(offscreen_socket);
  leave_stale_socket(socket_path);

  WindowProgram first(runtime.path());
  first.start({thunder_link(first_address)});
  ASSERT_TRUE(program_serves(socket_path));
  EXPECT_TRUE(first.running());

  first.crash();
  // The file must have outlived the crash, or the second half would test an ordinary first start.
  ASSERT_TRUE(QFile::exists(socket_path));
  WindowProgram again(runtime.path());
  again.start({});
  // The first process is dead by now, so an answer on this path can only come from the second one.
  EXPECT_TRUE(program_serves(socket_path));
  EXPECT_TRUE(again.running());
}

}  // namespace
}  // namespace mirevo
