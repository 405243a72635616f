// The login window, loaded modally over the real main window.
#include "ui/login_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/wait_until.h"
#include "ui/desktop_app.h"

namespace mirevo {
namespace {

struct CentringCase {
  QRect owner;
  QSize outer;
  QPoint expected;
};

class LoginCentring : public ::testing::TestWithParam<CentringCase> {};

TEST_P(LoginCentring, DropsTheHalfPixelTowardZero) {
  EXPECT_EQ(centred_over(GetParam().owner, GetParam().outer), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoginCentring,
    ::testing::Values(CentringCase{QRect(100, 100, 300, 344), QSize(277, 141), QPoint(111, 201)},
                      CentringCase{QRect(-300, -300, 300, 344), QSize(277, 141), QPoint(-288, -198)},
                      CentringCase{QRect(100, 100, 497, 344), QSize(277, 141), QPoint(210, 201)}),
    [](const auto& test) {
      const int left = test.param.owner.left();
      return (left < 0 ? "AtMinus" + std::to_string(-left) : "At" + std::to_string(left)) + "Width" +
             std::to_string(test.param.owner.width());
    });

// Acts on the login window once it is open, from inside its modal loop.
void when_login_window_opens(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start(5);
  // Never hang on the modal loop, whatever goes wrong above.
  QTimer::singleShot(5000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

class LoginWindowTest : public ::testing::Test {
 protected:
  LoginWindowTest() {
    app.window().move(100, 100);
    app.show();
    testing::wait_until([&] { return app.window().isActiveWindow(); });
    app.state().login_account = "old account";
    app.state().login_password = "old password";
  }

  DesktopApp app;
};

QLineEdit* box(QWidget* login, const char* name) { return login->findChild<QLineEdit*>(name); }

TEST_F(LoginWindowTest, OpensCentredOverTheMainWindowWithEmptyBoxes) {
  QPoint at;
  QWidget* parent = nullptr;
  QString title;
  bool empty = false;
  bool masked = false;
  when_login_window_opens([&](QWidget* login) {
    at = login->pos();
    parent = login->parentWidget();
    title = login->windowTitle();
    empty = box(login, "编辑框2")->text().isEmpty() && box(login, "编辑框3")->text().isEmpty();
    masked = box(login, "编辑框3")->echoMode() == QLineEdit::Password;
    login->close();
  });
  app.port().run_login_window();
  const QRect main = app.window().frameGeometry();
  const QSize frame_extra = main.size() - app.window().size();
  EXPECT_EQ(at, centred_over(main, QSize(271, 113) + frame_extra));
  EXPECT_EQ(at, QPoint(210, 201));  // no window frame on this platform
  EXPECT_EQ(parent, &app.window());
  EXPECT_EQ(title, QStringLiteral(u"账号登入..."));
  EXPECT_TRUE(empty);
  EXPECT_TRUE(masked);
}

TEST_F(LoginWindowTest, LoginButtonStoresWhatWasTypedAndMarksTheDecodeButton) {
  when_login_window_opens([](QWidget* login) {
    QTest::keyClicks(box(login, "编辑框2"), QStringLiteral(u" me@example.com "));
    QTest::keyClicks(box(login, "编辑框3"), "pass word");
    QTest::mouseClick(login->findChild<QPushButton*>("按钮1"), Qt::LeftButton);
  });
  EXPECT_TRUE(app.port().run_login_window());
  EXPECT_EQ(app.state().login_account, " me@example.com ");
  EXPECT_EQ(app.state().login_password, "pass word");
  EXPECT_EQ(app.port().decode_tag(), login_pressed_tag);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The next load starts empty again.
  bool empty = false;
  when_login_window_opens([&](QWidget* login) {
    empty = box(login, "编辑框2")->text().isEmpty();
    login->close();
  });
  app.port().run_login_window();
  EXPECT_TRUE(empty);
}

TEST_F(LoginWindowTest, CloseBoxStoresNothing) {
  when_login_window_opens([](QWidget* login) {
    QTest::keyClicks(box(login, "编辑框2"), "typed@example.com");
    login->close();
  });
  EXPECT_FALSE(app.port().run_login_window());
  EXPECT_EQ(app.state().login_account, "old account");
  EXPECT_EQ(app.state().login_password, "old password");
  EXPECT_EQ(app.port().decode_tag(), "");
}

TEST_F(LoginWindowTest, EscapeStoresNothing) {
  when_login_window_opens([](QWidget* login) {
    QTest::keyClicks(box(login, "编辑框3"), "secret");
    QTest::keyClick(login, Qt::Key_Escape);
  });
  EXPECT_FALSE(app.port().run_login_window());
  EXPECT_EQ(app.state().login_password, "old password");
  EXPECT_EQ(app.port().decode_tag(), "");
}

TEST_F(LoginWindowTest, EmptyBoxesAreStoredAsEmptyTexts) {
  when_login_window_opens(
      [](QWidget* login) { QTest::mouseClick(login->findChild<QPushButton*>("按钮1"), Qt::LeftButton); });
  EXPECT_TRUE(app.port().run_login_window());
  EXPECT_EQ(app.state().login_account, "");
  EXPECT_EQ(app.state().login_password, "");
  EXPECT_EQ(app.port().decode_tag(), login_pressed_tag);
}

}  // namespace
}  // namespace mirevo
