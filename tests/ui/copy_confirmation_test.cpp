// Copies checked against the desktop's clipboard, with a reader standing in
// for wl-paste that prints what a file says the desktop holds.
#include "ui/copy_confirmation.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace mirevo {
namespace {

using Outcome = CopyConfirmation::Outcome;

class CopyConfirmationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QFile script(reader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec cat '" + folder.filePath("desktop").toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  }
  void desktop_holds(const QString& text) {
    QFile file(folder.filePath("desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }
  // What another program copied before ours: the desktop holds it, and Qt,
  // which owns the clipboard no more, reads it from there.
  void desktop_starts_with(const QString& text) {
    desktop_holds(text);
    QGuiApplication::clipboard()->setText(text);
  }
  bool outcome_arrives(std::size_t count) {
    return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 5000);
  }

  QTemporaryDir folder;
  QString reader = folder.filePath("reader");
  std::vector<Outcome> outcomes;
  CopyConfirmation confirmation{{reader, {}, false},
                                [this](Outcome outcome) { outcomes.push_back(outcome); }};
  QLineEdit window;  // where the user's key presses land
};

TEST_F(CopyConfirmationTest, ACopyTheDesktopReadsBackIsConfirmed) {
  desktop_starts_with("thunder://link");
  desktop_holds("http://example.org/a.iso");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes, std::vector{Outcome::confirmed});
  EXPECT_EQ(confirmation.text_for_program(), std::nullopt);
}

TEST_F(CopyConfirmationTest, ARefusedCopyIsMadeAgainAtTheNextKey) {
  desktop_starts_with("thunder://link");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes.back(), Outcome::refused);
  // Qt still says the program's copy is on the clipboard; the desktop does
  // not. The program sees its waiting copy, not the link it replaces as a new
  // one to decode.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
  EXPECT_EQ(confirmation.text_for_program(), "http://example.org/a.iso");

  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_Shift);
  desktop_holds("http://example.org/a.iso");  // with the key's serial the compositor takes it
  ASSERT_TRUE(outcome_arrives(2));
  EXPECT_EQ(copies.count(), 1);
  EXPECT_EQ(outcomes.back(), Outcome::confirmed);
  EXPECT_EQ(confirmation.text_for_program(), std::nullopt);
}

TEST_F(CopyConfirmationTest, SomethingCopiedSinceARefusalIsNotCopiedOver) {
  desktop_starts_with("thunder://link");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  desktop_holds(QString::fromUtf8("一句话"));
  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_A);
  QTest::mouseClick(&window, Qt::LeftButton);
  // A copy would be made inside the key's or the click's event.
  EXPECT_EQ(copies.count(), 0);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(confirmation.text_for_program(), QString::fromUtf8("一句话"));
}

// The user copies between the program's copy and its reading (a slow reader,
// a busy machine): whether the compositor took ours or not, theirs stays.
TEST_F(CopyConfirmationTest, TextCopiedBeforeTheReadingIsNotCopiedOver) {
  desktop_starts_with("thunder://link");
  confirmation.copy("http://example.org/a.iso");
  desktop_holds(QString::fromUtf8("一句话"));  // before the reader has even started
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes.back(), Outcome::superseded);
  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_A);
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(copies.count(), 0);
  EXPECT_EQ(confirmation.text_for_program(), QString::fromUtf8("一句话"));
}

// Each input the compositor gives a fresh serial with; Qt 6.4 reports a key
// held as the window gets the keyboard by its release alone.
struct Input {
  const char* name;
  std::function<void(QWidget&)> send;
};

const Input inputs[] = {
    {"KeyPress", [](QWidget& window) { QTest::keyPress(&window, Qt::Key_Right); }},
    {"KeyReleaseAlone", [](QWidget& window) { QTest::keyRelease(&window, Qt::Key_Meta); }},
    {"ButtonPress", [](QWidget& window) { QTest::mousePress(&window, Qt::LeftButton); }},
    {"ButtonReleaseAlone", [](QWidget& window) { QTest::mouseRelease(&window, Qt::LeftButton); }},
};

TEST_F(CopyConfirmationTest, EachInputInTheWindowMakesARefusedCopyAgain) {
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    outcomes.clear();
    desktop_starts_with("thunder://link");
    confirmation.copy("http://example.org/a.iso");
    ASSERT_TRUE(outcome_arrives(1));
    ASSERT_EQ(outcomes.back(), Outcome::refused);
    QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    input.send(window);
    EXPECT_EQ(copies.count(), 1);
    desktop_holds("http://example.org/a.iso");
    ASSERT_TRUE(outcome_arrives(2));
    EXPECT_EQ(outcomes.back(), Outcome::confirmed);
  }
}

// A click or key that comes before the desktop's answer gave Qt a serial the
// compositor accepts: the copy is made again at once, without a notice.
TEST_F(CopyConfirmationTest, InputWhileTheCopyIsCheckedMakesItAgainAtTheRefusal) {
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    outcomes.clear();
    desktop_starts_with("thunder://link");
    QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    confirmation.copy("http://example.org/a.iso");
    input.send(window);  // before the reader has even started
    ASSERT_TRUE(QTest::qWaitFor([&] { return copies.count() == 2; }, 5000));
    EXPECT_TRUE(outcomes.empty()) << "no refusal was shown";
    desktop_holds("http://example.org/a.iso");
    ASSERT_TRUE(outcome_arrives(1));
    EXPECT_EQ(outcomes, std::vector{Outcome::confirmed});
  }
}

TEST_F(CopyConfirmationTest, InputBeforeTheCopyDoesNotCount) {
  desktop_starts_with("thunder://link");
  QTest::keyClick(&window, Qt::Key_Shift);
  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes.back(), Outcome::refused);
  EXPECT_EQ(copies.count(), 1);
}

// KWin's wl-paste never answers on an empty clipboard.
TEST_F(CopyConfirmationTest, AReaderThatDoesNotAnswerReadsAsAnEmptyClipboard) {
  QFile script(reader);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
  script.write("#!/bin/sh\nexec sleep 30\n");
  script.close();
  QGuiApplication::clipboard()->clear();
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  // The empty clipboard it was to replace is still there: made at the next key.
  EXPECT_EQ(outcomes.back(), Outcome::refused);
  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_Shift);
  EXPECT_EQ(copies.count(), 1);
}

TEST_F(CopyConfirmationTest, AReaderThatCannotRunLeavesTheCopyToQt) {
  CopyConfirmation without_reader{{folder.filePath("no-such-reader"), {}, false},
                                  [this](Outcome outcome) { outcomes.push_back(outcome); }};
  without_reader.copy("http://example.org/a.iso");
  // The reading starts on the next pass of the event loop; the reader that
  // failed to start is then thrown away.
  bool reading_tried = false;
  QTimer::singleShot(0, [&] { reading_tried = true; });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return reading_tried && without_reader.findChildren<QProcess*>().isEmpty(); }, 5000));
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(without_reader.text_for_program(), std::nullopt);
}

// A compositor without data control, which tells only whether it took the
// copy. The offscreen clipboard is the desktop's: what Qt lets go of is gone.
class AnnouncedCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { QGuiApplication::clipboard()->setText(desktop_before); }
  // The compositor's answer to the oldest question still open; a dropped copy
  // is let go of, and the clipboard holds what the desktop holds: what it held
  // before, unless the user copied something meanwhile.
  void compositor_answers(bool taken, const QString& desktop_holds = {}) {
    ASSERT_FALSE(questions.empty());
    if (!taken)
      QGuiApplication::clipboard()->setText(desktop_holds.isNull() ? desktop_before : desktop_holds);
    const CopyTaken answer = questions.front();
    questions.erase(questions.begin());
    answer(taken);
  }

  const QString desktop_before = "thunder://link";
  std::vector<CopyTaken> questions;
  std::vector<Outcome> outcomes;
  CopyConfirmation confirmation{{{},
                                 [this](CopyTaken answer) {
                                   questions.push_back(std::move(answer));
                                   return true;
                                 },
                                 false},
                                [this](Outcome outcome) { outcomes.push_back(outcome); }};
  QLineEdit window;
};

TEST_F(AnnouncedCopyTest, ACopyTheCompositorTookIsConfirmed) {
  confirmation.copy("http://example.org/a.iso");
  compositor_answers(true);
  EXPECT_EQ(outcomes, std::vector{Outcome::confirmed});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
}

TEST_F(AnnouncedCopyTest, ADroppedCopyIsLetGoAndMadeAgainAtTheNextKey) {
  confirmation.copy("http://example.org/a.iso");
  compositor_answers(false);
  EXPECT_EQ(outcomes, std::vector{Outcome::refused});
  EXPECT_EQ(confirmation.text_for_program(), "http://example.org/a.iso");

  QTest::keyClick(&window, Qt::Key_Shift);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
  compositor_answers(true);
  EXPECT_EQ(outcomes.back(), Outcome::confirmed);
}

TEST_F(AnnouncedCopyTest, SomethingCopiedSinceADroppedCopyIsNotCopiedOver) {
  confirmation.copy("http://example.org/a.iso");
  compositor_answers(false);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("一句话"));
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(confirmation.text_for_program(), std::nullopt);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("一句话"));
}

// The user copies elsewhere and comes back with a key while the compositor is
// asked: the key would make the copy again, over what the user copied.
TEST_F(AnnouncedCopyTest, TextCopiedWhileTheCompositorIsAskedIsNotCopiedOver) {
  confirmation.copy("http://example.org/a.iso");
  QTest::keyClick(&window, Qt::Key_Shift);
  compositor_answers(false, QString::fromUtf8("一句话"));
  EXPECT_EQ(outcomes, std::vector{Outcome::superseded});
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("一句话"));
}

// The second copy would go with the first one's serial, which the compositor
// drops; Qt letting go of the first would empty the clipboard.
TEST_F(AnnouncedCopyTest, ASecondCopyWithoutInputWaitsForTheNextKey) {
  confirmation.copy("http://example.org/a.iso");
  compositor_answers(true);
  confirmation.copy("http://example.org/b.iso");
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
  EXPECT_EQ(outcomes.back(), Outcome::refused);

  QTest::keyClick(&window, Qt::Key_Shift);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/b.iso");
  compositor_answers(true);
  EXPECT_EQ(outcomes.back(), Outcome::confirmed);
}

// A copy made while no window of the program has the keyboard is refused, and
// the compositor has by then dropped the copy it would replace.
TEST(CopyNeedingFocusTest, WaitsUntilAWindowOfTheProgramHasTheFocus) {
  QGuiApplication::clipboard()->setText("http://example.org/earlier.iso");
  std::vector<Outcome> outcomes;
  CopyConfirmation confirmation{{{}, {}, true}, [&](Outcome outcome) { outcomes.push_back(outcome); }};
  QLineEdit window;
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  confirmation.copy("http://example.org/a.iso");
  EXPECT_EQ(outcomes, std::vector{Outcome::refused});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/earlier.iso");
  EXPECT_EQ(confirmation.text_for_program(), "http://example.org/a.iso");

  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
  EXPECT_EQ(confirmation.text_for_program(), std::nullopt);
}

}  // namespace
}  // namespace mirevo
