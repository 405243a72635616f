// Copies checked against the desktop's clipboard, with a reader standing in
// for wl-paste that prints what a file says the desktop holds.
#include "ui/copy_confirmation.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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
  bool outcome_arrives(std::size_t count) {
    return QTest::qWaitFor([&] { return outcomes.size() >= count; }, 5000);
  }

  QTemporaryDir folder;
  QString reader = folder.filePath("reader");
  std::vector<Outcome> outcomes;
  CopyConfirmation confirmation{reader, [this](Outcome outcome) { outcomes.push_back(outcome); }};
  QLineEdit window;  // where the user's key presses land
};

TEST_F(CopyConfirmationTest, ACopyTheDesktopReadsBackIsConfirmed) {
  desktop_holds("http://example.org/a.iso");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes, std::vector{Outcome::confirmed});
  EXPECT_EQ(confirmation.text_while_refused(), std::nullopt);
}

TEST_F(CopyConfirmationTest, ARefusedCopyReadsTheDesktopAndIsMadeAgainAtTheNextKey) {
  desktop_holds("thunder://link");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  EXPECT_EQ(outcomes.back(), Outcome::refused);
  // Qt still says the program's copy is on the clipboard; the desktop does not.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://example.org/a.iso");
  EXPECT_EQ(confirmation.text_while_refused(), "thunder://link");

  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_Shift);
  desktop_holds("http://example.org/a.iso");  // with the key's serial the compositor takes it
  ASSERT_TRUE(outcome_arrives(2));
  EXPECT_EQ(copies.count(), 1);
  EXPECT_EQ(outcomes.back(), Outcome::confirmed);
  EXPECT_EQ(confirmation.text_while_refused(), std::nullopt);
}

TEST_F(CopyConfirmationTest, SomethingCopiedSinceARefusalIsNotCopiedOver) {
  desktop_holds("thunder://link");
  confirmation.copy("http://example.org/a.iso");
  ASSERT_TRUE(outcome_arrives(1));
  desktop_holds(QString::fromUtf8("一句话"));
  QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);
  QTest::keyClick(&window, Qt::Key_A);
  QTest::mouseClick(&window, Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_EQ(copies.count(), 0);
  EXPECT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(confirmation.text_while_refused(), QString::fromUtf8("一句话"));
}

TEST_F(CopyConfirmationTest, AReaderThatCannotRunLeavesTheCopyToQt) {
  CopyConfirmation without_reader{folder.filePath("no-such-reader"),
                                  [this](Outcome outcome) { outcomes.push_back(outcome); }};
  without_reader.copy("http://example.org/a.iso");
  QTest::qWait(300);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_EQ(without_reader.text_while_refused(), std::nullopt);
}

}  // namespace
}  // namespace mirevo
