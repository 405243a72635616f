// The result box and the clipboard always show the newest request's address.
// The Base64 decoder runs pending events while it works, so a click or a
// hand-over can start a second decode inside a long one; the outer decode
// must not write its older result when it resumes. Real widgets on the
// offscreen platform, the real event pump, and the real program as the
// later start that hands a clicked link over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "links/base64.h"
#include "links/schemes.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/event_pump.h"
#include "ui/program_text.h"
#include "ui/window_arguments.h"

namespace mirevo {
namespace {

using testing::wait_until;

// Long enough that decoding it runs pending events many times over.
const QString long_address = "http://example.com/" + QString(400'000, 'a') + ".zip";
const QString short_address = QString::fromUtf8("http://example.org/新/b.iso");

QString thunder_link(const QString& address) {
  return to_qstring(build_thunder_link(to_program_text(address)));
}

class NewestRequestTest : public ::testing::Test {
 protected:
  NewestRequestTest() {
    install_event_pump();
    QApplication::clipboard()->clear();
    desktop.show();
    wait_until([&] { return desktop.window().isActiveWindow(); });
  }
  ~NewestRequestTest() override { set_event_pump(nullptr); }

  // The real program started later with a link: it hands the link over and exits.
  void start_later(const QString& link) {
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(environment);
    later.start(MIREVO_WINDOW_PROGRAM, {link});
    ASSERT_TRUE(wait_until([&] { return later.state() == QProcess::NotRunning; }));
    EXPECT_EQ(later.exitCode(), 0);
  }
  // A fresh time slice, so the decoder's first pump runs the pending events.
  static void fresh_slice() { QThread::msleep(15); }

  const MainWindowControls& controls() { return desktop.window().controls(); }
  QString result_box() { return controls().result->toPlainText(); }
  QString input_box() { return controls().input->toPlainText(); }

  QTemporaryDir runtime;
  DesktopApp desktop;
  std::unique_ptr<InstanceServer> server =
      serve_later_starts(desktop.window(), desktop.session(), runtime.filePath("mirevo-offscreen.socket"));
};

TEST_F(NewestRequestTest, AClickedLinkWinsOverTheOlderLinkTheWatcherIsDecoding) {
  ASSERT_NE(server, nullptr);
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(wait_until([&] { return !desktop.window().isActiveWindow(); }));
  QApplication::clipboard()->setText(thunder_link(long_address));
  fresh_slice();

  // The hand-over activates the window: the watcher starts on the older link
  // on the clipboard, and the handed-over link is decoded inside that decode.
  start_later(thunder_link(short_address));
  ASSERT_TRUE(wait_until([&] { return input_box() == thunder_link(short_address); }));
  ASSERT_TRUE(wait_until([&] { return QApplication::clipboard()->text() != thunder_link(long_address); }));
  EXPECT_EQ(result_box(), short_address);
  EXPECT_EQ(QApplication::clipboard()->text(), short_address);
  EXPECT_EQ(desktop.state().last_seen_text, to_program_text(short_address));
}

TEST_F(NewestRequestTest, AButtonPressedDuringALongDecodeWins) {
  controls().monitor->setChecked(false);
  controls().input->setPlainText(thunder_link(long_address));
  QTimer::singleShot(0, [&] {
    controls().input->setPlainText(thunder_link(short_address));
    controls().decode->click();
  });
  fresh_slice();
  controls().decode->click();
  EXPECT_EQ(input_box(), thunder_link(short_address));
  EXPECT_EQ(result_box(), short_address);
  EXPECT_EQ(QApplication::clipboard()->text(), short_address);
}

TEST_F(NewestRequestTest, AHandOverArrivingDuringALongDecodeWins) {
  ASSERT_NE(server, nullptr);
  controls().monitor->setChecked(false);
  controls().input->setPlainText(thunder_link(long_address));
  bool handed_over = false;
  QTimer::singleShot(0, [&] {
    start_later(thunder_link(short_address));
    handed_over = wait_until([&] { return result_box() == short_address; });
  });
  fresh_slice();
  controls().decode->click();
  ASSERT_TRUE(handed_over) << "the hand-over was taken inside the long decode";
  EXPECT_EQ(input_box(), thunder_link(short_address));
  EXPECT_EQ(result_box(), short_address);
  EXPECT_EQ(QApplication::clipboard()->text(), short_address);
}

TEST_F(NewestRequestTest, AnEncodeButtonPressedDuringALongDecodeWins) {
  controls().monitor->setChecked(false);
  controls().input->setPlainText(thunder_link(long_address));
  QTimer::singleShot(0, [&] {
    controls().input->setPlainText(short_address);
    controls().flashget->click();
  });
  fresh_slice();
  controls().decode->click();
  const QString flashget = to_qstring(build_flashget_link(to_program_text(short_address)));
  EXPECT_EQ(result_box(), flashget);
  EXPECT_EQ(QApplication::clipboard()->text(), flashget);
}

}  // namespace
}  // namespace mirevo
