// The login window, opened modal to the real main window.
#include "ui/login_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "support/wait_until.h"
#include "ui/desktop_app.h"

namespace mirevo {
namespace {

// An owner's rectangle, the outer size of the window to be centred over it, and the top left
// corner that should result.
struct CentringCase {
  QRect owner;
  QSize outer;
  QPoint expected;
};

class LoginCentring : public ::testing::TestWithParam<CentringCase> {};

// The half is dropped from the finished coordinate, not from the offset. For an owner at 100 and
// 300 wide, 100 + (300 - 277) / 2 is 111.5 and gives 111. At -300 the sum is -288.5 and gives
// -288, where rounding the offset first would give -289.
TEST_P(LoginCentring, DropsTheHalfPixelTowardZero) {
  EXPECT_EQ(centred_over(GetParam().owner, GetParam().outer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginCentring,
    ::testing::Values(CentringCase{QRect(100, 100, 300, 344), QSize(277, 141), QPoint(111, 201)},
                      CentringCase{QRect(-300, -300, 300, 344), QSize(277, 141), QPoint(-288, -198)},
                      CentringCase{QRect(100, 100, 497, 344), QSize(277, 141), QPoint(210, 201)}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, so a minus is spelled out, as in
      // "AtMinus300Width300".
      const int left = test.param.owner.left();
      return (left < 0 ? "AtMinus" + std::to_string(-left) : "At" + std::to_string(left)) + "Width" +
             std::to_string(test.param.owner.width());
    });

class LoginWindowTest : public ::testing::Test {
 protected:
  // The main window is moved before it is shown, so the positions expected below do not depend on
  // the screen's size.
  LoginWindowTest() {
    app.window().move(100, 100);
    app.show();
    testing::wait_until([&] { return app.window().isActiveWindow(); });
  }

  // Opens the login window; its answer is recorded when it comes.
  QWidget* open_login_window() {
    // The callback writes into this fixture, so a test that leaves the window open closes it and
    // waits for the answer before it ends.
    app.port().open_login_window([this](std::optional<LoginEntry> entry) {
      answered = true;
      answer = std::move(entry);
    });
    // Valid at once because the login window is already showing when the port's call returns; null
    // if no modal window came up.
    return QApplication::activeModalWidget();
  }
  bool answer_came() {
    // A test that opens the window again must first set the flag back, or this wait ends at once
    // on the earlier answer.
    return testing::wait_until([&] { return answered; });
  }

  DesktopApp app;
  bool answered = false;
  std::optional<LoginEntry> answer;
};

// Looks the box up by its object name and gives null when there is none of that name and type.
QLineEdit* box(QWidget* login, const char* name) { return login->findChild<QLineEdit*>(name); }
void press_login_button(QWidget* login) {
  QTest::mouseClick(login->findChild<QPushButton*>("按钮1"), Qt::LeftButton);
}

TEST_F(LoginWindowTest, OpensCentredOverTheMainWindowWithEmptyBoxes) {
  QWidget* login = open_login_window();
  ASSERT_NE(login, nullptr);
  const QRect main = app.window().frameGeometry();
  // What a window frame adds around the client area; the login window's 271 by 113 needs the same
  // addition before centring.
  const QSize frame_extra = main.size() - app.window().size();
  EXPECT_EQ(login->pos(), centred_over(main, QSize(271, 113) + frame_extra));
  // Worked out for a main window of 491 by 316 at (100, 100): 100 + (491 - 271) / 2 is 210, and
  // 100 + (316 - 113) / 2 is 201.5, cut to 201.
  EXPECT_EQ(login->pos(), QPoint(210, 201));  // no window frame on this platform
  EXPECT_EQ(login->parentWidget(), &app.window());
  EXPECT_EQ(login->windowTitle(), QStringLiteral(u"账号登入..."));
  EXPECT_TRUE(box(login, "编辑框2")->text().isEmpty());
  EXPECT_TRUE(box(login, "编辑框3")->text().isEmpty());
  EXPECT_EQ(box(login, "编辑框3")->echoMode(), QLineEdit::Password);
  login->close();
  EXPECT_TRUE(answer_came());
}

// The window opens and the program goes on: the main window's event loop
// runs, and only the main window's input waits for the answer.
TEST_F(LoginWindowTest, OpensModalToTheMainWindowWithoutWaitingForIt) {
  QWidget* login = open_login_window();
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->isVisible());
  EXPECT_EQ(login->windowModality(), Qt::WindowModal);
  EXPECT_FALSE(answered);
  bool timer_ran = false;
  QTimer::singleShot(0, [&] { timer_ran = true; });
  // The wait runs the event loop, so the timer can only fire if opening the window has not blocked
  // it.
  EXPECT_TRUE(testing::wait_until([&] { return timer_ran; }));
  EXPECT_FALSE(answered);
  login->close();
  EXPECT_TRUE(answer_came());
}

TEST_F(LoginWindowTest, LoginButtonAnswersWhatWasTypedAndCloses) {
  QWidget* login = open_login_window();
  ASSERT_NE(login, nullptr);
  // The spaces at both ends are typed on purpose: the account is handed on untrimmed.
  QTest::keyClicks(box(login, "编辑框2"), QStringLiteral(u" me@example.com "));
  QTest::keyClicks(box(login, "编辑框3"), "pass word");
  press_login_button(login);
  ASSERT_TRUE(answer_came());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->account, " me@example.com ");
  EXPECT_EQ(answer->password, "pass word");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The next window starts empty again.
  answered = false;
  login = open_login_window();
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(box(login, "编辑框2")->text().isEmpty());
  login->close();
  EXPECT_TRUE(answer_came());
}

// The close box and Esc hand on nothing, whatever was typed.
TEST_F(LoginWindowTest, ClosingAnswersNothing) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "close box");
    answered = false;
    QWidget* login = open_login_window();
    ASSERT_NE(login, nullptr);
    QTest::keyClicks(box(login, "编辑框3"), "secret");
    if (escape) {
      QTest::keyClick(login, Qt::Key_Escape);
    } else {
      login->close();
    }
    // The answer is empty from the start, so only the flag tells that closing really answered,
    // with nothing.
    ASSERT_TRUE(answer_came());
    EXPECT_FALSE(answer.has_value());
  }
}

TEST_F(LoginWindowTest, EmptyBoxesAreAnsweredAsEmptyTexts) {
  press_login_button(open_login_window());
  ASSERT_TRUE(answer_came());
  // Pressing the button with nothing typed still gives an entry, unlike closing the window, which
  // gives none.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->account, "");
  EXPECT_EQ(answer->password, "");
}

}  // namespace
}  // namespace mirevo
