// The result box and the clipboard always show the newest request's address.
// A long paste is read off the event loop, so a click or a hand-over is taken
// while it is read; its late answer must not be written over the newer one,
// and reading it must not touch what the newer decode reads (run it under
// AddressSanitizer). Real widgets on the offscreen platform, and the real
// program as the later start that hands a clicked link over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>

#include "links/schemes.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/window_arguments.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

using testing::wait_until;

// Long enough to be read off the event loop.
const QString long_address = "http://example.com/" + QString(1'500'000, 'a') + ".zip";
const QString short_address = QString::fromUtf8("http://example.org/新/b.iso");

QString thunder_link(const QString& address) {
  return to_qstring(build_thunder_link(to_program_text(address)));
}

// Broken over lines every 76 characters, as a chat program breaks it: the
// reader tries joins of its pieces.
QString broken_thunder_link(const QString& address) {
  const QString link = thunder_link(address);
  QString broken;
  for (qsizetype at = 0; at < link.size(); at += 76) broken += link.mid(at, 76) + "\r\n";
  return broken;
}

class NewestRequestTest : public ::testing::Test {
 protected:
  NewestRequestTest() {
    QApplication::clipboard()->clear();
    desktop.show();
    wait_until([&] { return desktop.window().isActiveWindow(); });
  }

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
  // Until the long paste has been read and its answer has come.
  static bool older_answer_came() {
    if (!wait_until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; })) return false;
    QCoreApplication::processEvents();  // the answer the work posted as it ended
    return true;
  }

  const MainWindowControls& controls() { return desktop.window().controls(); }
  QString result_box() { return controls().result->toPlainText(); }
  QString input_box() { return controls().input->toPlainText(); }

  QTemporaryDir runtime;
  DesktopApp desktop;
  std::unique_ptr<InstanceServer> server =
      serve_later_starts(desktop.window(), desktop.session(), runtime.filePath("mirevo-offscreen.socket"));
};

TEST_F(NewestRequestTest, AClickedLinkWinsOverTheOlderLinkTheWatcherIsReading) {
  ASSERT_NE(server, nullptr);
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(wait_until([&] { return !desktop.window().isActiveWindow(); }));
  QApplication::clipboard()->setText(broken_thunder_link(long_address));

  // The hand-over activates the window: the watcher starts on the older link
  // on the clipboard, and the handed-over link is decoded while it is read.
  start_later(thunder_link(short_address));
  ASSERT_TRUE(wait_until([&] { return result_box() == short_address; }));
  ASSERT_TRUE(older_answer_came());
  EXPECT_EQ(input_box(), thunder_link(short_address));
  EXPECT_EQ(result_box(), short_address);
  EXPECT_EQ(QApplication::clipboard()->text(), short_address);
  EXPECT_EQ(desktop.state().last_seen_text, to_program_text(short_address));
}

TEST_F(NewestRequestTest, AHandOverAndAButtonPressDuringALongPasteWin) {
  ASSERT_NE(server, nullptr);
  controls().monitor->setChecked(false);
  controls().input->setPlainText(broken_thunder_link(long_address));
  controls().decode->click();
  EXPECT_EQ(result_box(), "") << "the long paste was read on the event loop";

  // A link of about 100 KB, clicked in a browser: read on the loop, and shown.
  const QString handed_over = "http://example.net/" + QString(75'000, 'b') + ".rar";
  start_later(thunder_link(handed_over));
  ASSERT_TRUE(wait_until([&] { return result_box() == handed_over; }));
  controls().input->setPlainText(thunder_link(short_address));
  controls().decode->click();
  ASSERT_TRUE(wait_until([&] { return result_box() == short_address; }));
  ASSERT_TRUE(older_answer_came());
  EXPECT_EQ(input_box(), thunder_link(short_address));
  EXPECT_EQ(result_box(), short_address);
  EXPECT_EQ(QApplication::clipboard()->text(), short_address);
}

TEST_F(NewestRequestTest, AnEncodeButtonPressedDuringALongPasteWins) {
  controls().monitor->setChecked(false);
  controls().input->setPlainText(broken_thunder_link(long_address));
  controls().decode->click();
  controls().input->setPlainText(short_address);
  controls().flashget->click();
  const QString flashget = to_qstring(build_flashget_link(to_program_text(short_address)));
  ASSERT_TRUE(wait_until([&] { return result_box() == flashget; }));
  ASSERT_TRUE(older_answer_came());
  EXPECT_EQ(result_box(), flashget);
  EXPECT_EQ(QApplication::clipboard()->text(), flashget);
}

}  // namespace
}  // namespace mirevo
