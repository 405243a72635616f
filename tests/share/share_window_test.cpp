// A share page resolved through the real window: the decode button, the
// login window answered from a timer, the status bar and the mirror radio
// buttons, against the loopback stand-in of the service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "service_stand_in.h"
#include "share/cookie_file.h"
#include "share/login_form.h"
#include "support/files.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/status_bar.h"
#include "window_logic/share_resolver.h"

namespace mirevo {
namespace {
namespace fs = std::filesystem;

// Types into the login window and presses its button once it is open.
void log_in_when_asked(const QString& account, const QString& password, int tries_left = 400) {
  // Looks every 10 ms from a timer, because the caller still has to press the button that leads to
  // the login window. After 400 more tries, about 4 seconds, it gives up silently and the caller's
  // own wait reports the failure. The texts are captured by value since this function has returned
  // by the time the timer fires.
  QTimer::singleShot(10, [=] {
    QWidget* login = QApplication::activeModalWidget();
    if (login == nullptr || !login->isVisible()) {
      if (tries_left > 0) log_in_when_asked(account, password, tries_left - 1);
      return;
    }
    // The fields and the button are found by object name, so renaming them in the login window
    // breaks this helper.
    QTest::keyClicks(login->findChild<QLineEdit*>("编辑框2"), account);
    QTest::keyClicks(login->findChild<QLineEdit*>("编辑框3"), password);
    QTest::mouseClick(login->findChild<QPushButton*>("按钮1"), Qt::LeftButton);
  });
}

// Closes the login window with Esc once it is open, and says so.
void close_login_when_asked(bool& closed, int tries_left = 400) {
  // The flag is captured by reference and must outlive the timers; the count is copied, as each
  // try arms a new timer with one less.
  QTimer::singleShot(10, [&closed, tries_left] {
    QWidget* login = QApplication::activeModalWidget();
    if (login == nullptr || !login->isVisible()) {
      if (tries_left > 0) close_login_when_asked(closed, tries_left - 1);
      return;
    }
    QTest::keyClick(login, Qt::Key_Escape);
    closed = true;
  });
}

TEST(ShareWindow, AGuestLogsInAndGetsTheMirrors) {
  testing::ServiceStandIn service;
  // The service compares the whole body byte for byte, so field order and escaping count: "@"
  // arrives as %40 and the "&" of the password as %26. The goto field holds the service's own
  // root, whose port is known only at run time.
  service.accepted_login_body =
      "login%5Baccount%5D=me%40example.com&login%5Bpasswd%5D=s%26cret"
      "&login%5Btime%5D=on&back=http%3A%2F%2Fwww.115.com&goto=" +
      form_encode(service.root());
  const testing::TempFolder folder("mirevo-window");

  ShareResolver resolver(service.endpoints(), folder / "mirevo" / "Cookie.ini");
  DesktopApp app(service.endpoints());
  app.session().resolve_share_page = resolver.hook();
  app.show();
  const MainWindowControls& controls = app.window().controls();
  // Unticked so that only the decode button asks for a page. Tests that leave it ticked get their
  // page from the clipboard once the window is shown.
  controls.monitor->setChecked(false);
  // The service answers "locked" with the guest page until the session cookie comes along, then
  // with the normal page, so the mirrors can only appear after a login and a second fetch.
  controls.input->setPlainText(QString::fromStdString(service.share_address("locked")));

  // Armed before the click, so the timer is already running when the login window opens. The space
  // before the account is deliberate: the accepted body has none, so it must be dropped before the
  // form is sent.
  log_in_when_asked(" me@example.com", "s&cret");
  QTest::mouseClick(controls.decode, Qt::LeftButton);

  const QString telecom = "http://mirror-c.example/dl/abc123?t=2";
  ASSERT_TRUE(testing::wait_until([&] { return controls.result->toPlainText() == telecom; }));
  EXPECT_EQ(controls.status_bar->pane_texts(),
            (QStringList{QStringLiteral(u"文件名：年度报告 2009.rar"), QStringLiteral(u"文件大小：12.5MB"),
                         QStringLiteral(u"上传时间：2009-06-01 12:00:05")}));
  EXPECT_EQ(app.state().login_attempts, 1);
  EXPECT_FALSE(app.state().login_in_progress);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // The box is checked straight after each click, so the button must show a mirror kept from the
  // answer already received.
  controls.unicom->click();
  EXPECT_EQ(controls.result->toPlainText(), "http://mirror-b.example/dl/abc123?t=1");
  controls.backup->click();
  EXPECT_EQ(controls.result->toPlainText(), "http://mirror-d.example/dl/abc123?t=1");
}

class ShareWindowTest : public ::testing::Test {
 protected:
  // The hook goes in before any test shows the window, because showing it can already start a
  // fetch from the clipboard.
  void SetUp() override { app.session().resolve_share_page = resolver.hook(); }
  const MainWindowControls& controls() { return app.window().controls(); }
  // The window up, with the user typing addresses rather than copying them.
  void show_without_monitoring() {
    app.show();
    controls().monitor->setChecked(false);
  }
  // Returns without waiting for the page, so a test has to wait for a sign of the answer before it
  // checks the outcome.
  void decode(const std::string& page) {
    controls().input->setPlainText(QString::fromStdString(service.share_address(page)));
    QTest::mouseClick(controls().decode, Qt::LeftButton);
  }

  // The order of these members matters. The resolver and the app are built from the service's
  // endpoints, and destruction runs backwards: the app goes before the resolver whose hook it
  // holds, and the service stops last.
  testing::ServiceStandIn service;
  const testing::TempFolder folder{"mirevo-window"};
  const fs::path cookie_file = folder / "mirevo" / "Cookie.ini";
  ShareResolver resolver{service.endpoints(), cookie_file};
  DesktopApp app{service.endpoints()};
};

TEST_F(ShareWindowTest, ClosingTheLoginWindowKeepsTheSavedLoginAndSendsNothing) {
  // The "guest" page stays a guest page whatever cookie is sent, so the login window is offered
  // although a login is saved.
  ASSERT_TRUE(write_cookie_file(cookie_file, "sid=saved"));
  show_without_monitoring();
  bool closed = false;
  close_login_when_asked(closed);
  decode("guest");

  ASSERT_TRUE(testing::wait_until([&] { return closed; })) << "no login window was offered";
  // The flag only says that Esc was sent. The file and the state are read after the window has
  // really gone.
  ASSERT_TRUE(testing::wait_until([] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(read_cookie_file(cookie_file), "sid=saved");
  // Fetching the page is a GET and is expected; the login form is the only thing sent as a POST.
  for (const auto& seen : service.requests()) EXPECT_NE(seen.method, "POST");
  EXPECT_EQ(controls().status_bar->pane_texts(),
            QStringList{QStringLiteral(u" 提示：游客状态请登入来获取下载地址...")});
  EXPECT_FALSE(app.state().login_in_progress);
  EXPECT_EQ(app.state().login_attempts, 0);
}

TEST_F(ShareWindowTest, AFailedQueryLeavesNoEarlierMirrorInTheBoxOrBehindTheButtons) {
  show_without_monitoring();
  decode("normal");
  ASSERT_TRUE(testing::wait_until(
      [&] { return controls().result->toPlainText() == "http://mirror-c.example/dl/abc123?t=2"; }));

  // The page itself is still served, with its query address; it is the query after it that now
  // comes back with an empty body.
  service.query_answer.clear();
  decode("single");
  // Waits for the message and not for an empty box, since the box is already empty while a page is
  // being fetched and the checks would pass too early.
  ASSERT_TRUE(testing::wait_until([&] {
    return controls().status_bar->pane_texts() ==
           QStringList{QStringLiteral(u" 提示：未能取得下载地址，请稍后重试...")};
  }));
  EXPECT_EQ(controls().result->toPlainText(), "");
  // Each button shows its own kept mirror, so an old address left behind any of the three would
  // come back on its click.
  for (QRadioButton* mirror : {controls().telecom, controls().unicom, controls().backup}) {
    mirror->click();
    EXPECT_EQ(controls().result->toPlainText(), "") << mirror->objectName().toStdString();
  }
}

// The decode button returns while the page is fetched: the window says what
// it waits for, keys go where they are typed, and the answer comes later.
TEST(ShareWindow, TheWindowTakesKeysAndSaysWhatItWaitsFor) {
  // Every answer is held back 400 ms. The mirror needs the page and then the query, so there are
  // at least 800 ms in which to type.
  testing::ServiceStandIn service(0, std::chrono::milliseconds(400));
  const testing::TempFolder folder("mirevo-window");
  ShareResolver resolver(service.endpoints(), folder / "mirevo" / "Cookie.ini");
  DesktopApp app(service.endpoints());
  app.session().resolve_share_page = resolver.hook();
  app.show();
  const MainWindowControls& controls = app.window().controls();
  controls.monitor->setChecked(false);
  const QString address = QString::fromStdString(service.share_address("normal"));
  controls.input->setPlainText(address);
  // Keyboard focus is only given inside the active window, so setFocus below depends on this.
  ASSERT_TRUE(testing::wait_until([&] { return app.window().isActiveWindow(); }));

  controls.decode->click();
  // No events are processed between the click and this check, so the click itself must have set
  // the message and emptied the box.
  EXPECT_EQ(controls.status_bar->pane_texts(),
            QStringList{QStringLiteral(u" 提示：正在获取分享页，请稍候...")});
  EXPECT_EQ(controls.result->toPlainText(), "");
  controls.input->setFocus();
  // Setting the text leaves the cursor at the start, where the typed keys would land in front of
  // the address.
  controls.input->moveCursor(QTextCursor::End);
  QTest::keyClicks(controls.input, " typed");
  QApplication::processEvents();
  EXPECT_EQ(controls.input->toPlainText(), address + " typed");
  EXPECT_EQ(controls.result->toPlainText(), "") << "the answer came before the keys were taken";

  ASSERT_TRUE(testing::wait_until(
      [&] { return controls.result->toPlainText() == "http://mirror-c.example/dl/abc123?t=2"; }));
  // The three panes of file facts have replaced the single waiting message.
  EXPECT_EQ(controls.status_bar->pane_texts().size(), 3);
}

// A click while the page is fetched is handled at once: a link decoded
// meanwhile is shown, and the page's answer, arriving later, leaves it there.
TEST(ShareWindow, AClickWhileThePageIsFetchedIsAnsweredAndTheNewerResultStays) {
  testing::ServiceStandIn service(0, std::chrono::milliseconds(400));
  const testing::TempFolder folder("mirevo-window");
  int page_answers = 0;
  ServiceExchanges counted;
  // Wraps the real exchange only to count its answers. The inner callback keeps its own copy of
  // answered, because it runs after this function has returned. Counting comes after the call, so
  // a count of 1 means the window has already dealt with the answer.
  counted.resolve_share = [&page_answers](Text address, Text cookies, ServiceEndpoints endpoints,
                                          ShareAnswered answered) {
    resolve_share(address, cookies, endpoints, [&page_answers, answered](const ShareOutcome& outcome) {
      answered(outcome);
      ++page_answers;
    });
  };
  ShareResolver resolver(service.endpoints(), folder / "mirevo" / "Cookie.ini", counted);
  DesktopApp app(service.endpoints());
  app.session().resolve_share_page = resolver.hook();
  app.show();
  const MainWindowControls& controls = app.window().controls();
  controls.monitor->setChecked(false);
  controls.input->setPlainText(QString::fromStdString(service.share_address("normal")));
  QTest::mouseClick(controls.decode, Qt::LeftButton);
  ASSERT_EQ(controls.status_bar->pane_texts(),
            QStringList{QStringLiteral(u" 提示：正在获取分享页，请稍候...")});

  controls.input->setPlainText(QStringLiteral("thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"));
  QTest::mouseClick(controls.decode, Qt::LeftButton);
  // Read with no wait in between: this link is decoded within the click, while the page is still
  // on its way.
  EXPECT_EQ(controls.result->toPlainText(), "http://example/a.zip") << "the click waited for the page";
  EXPECT_EQ(page_answers, 0) << "the page answered before the click was taken";

  // Without this wait the next check would pass simply because the page had not answered yet.
  ASSERT_TRUE(testing::wait_until([&] { return page_answers == 1; }));
  EXPECT_EQ(controls.result->toPlainText(), "http://example/a.zip");
  // The box alone is not enough: a mirror kept here would show up at the next click on its radio
  // button.
  EXPECT_EQ(app.state().share_mirrors.telecom, "") << "the overtaken answer was kept";
}

// Switching to the main window while the login window is open (Wayland
// desktops allow it) neither fetches the page again nor opens a second login.
TEST_F(ShareWindowTest, ActivatingTheMainWindowDuringTheLoginOpensNoSecondOne) {
  // Monitoring stays ticked and the address is on the clipboard before the window appears, so
  // showing the window starts the fetch without a click.
  QApplication::clipboard()->setText(QString::fromStdString(service.share_address("guest")));
  int login_windows = 0;
  // Arms itself again until a login window is open. The timer gets a copy of the function, but
  // that copy refers back to this variable, which therefore has to live until the last timer has
  // fired.
  std::function<void()> while_open = [&] {
    QWidget* login = QApplication::activeModalWidget();
    if (login == nullptr) return QTimer::singleShot(10, while_open);
    ++login_windows;
    // Each activation is another chance for the window to read the clipboard and fetch the same
    // address again.
    for (int i = 0; i < 3; ++i) {
      app.window().activateWindow();
      QApplication::processEvents();
    }
    login->close();
  };
  QTimer::singleShot(10, while_open);
  app.show();
  // The probe is not armed again after closing the window, so a second login window open at that
  // point would keep this wait from succeeding.
  ASSERT_TRUE(
      testing::wait_until([&] { return login_windows > 0 && QApplication::activeModalWidget() == nullptr; }));
  QApplication::processEvents();
  EXPECT_EQ(login_windows, 1);
  std::size_t page_requests = 0;
  // The comparison adds 1 for each fetch of the page and 0 for any other request.
  for (const auto& request : service.requests()) page_requests += request.target == "/file/guest";
  EXPECT_EQ(page_requests, 1u);
}

// After a share page, copying ordinary text and switching back to the window
// must neither fetch the page again nor put the mirror over the copied text.
TEST_F(ShareWindowTest, CopiedTextIsLeftAloneAfterASharePage) {
  QApplication::clipboard()->setText(QString::fromStdString(service.share_address("normal")));
  app.show();
  ASSERT_TRUE(testing::wait_until([&] { return !controls().result->toPlainText().isEmpty(); }));
  const QString mirror = controls().result->toPlainText();
  // Taken once the mirror is shown, so the page and its query are already counted and any later
  // rise is a new request.
  const std::size_t requests = service.requests().size();

  // A second top-level window takes the activation away, so that the main window can be activated
  // anew for each copied text.
  QWidget elsewhere;
  for (const QString& copied :
       {QStringLiteral(u"一句话，不是链接"), QStringLiteral("https://example.com/page")}) {
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(testing::wait_until([&] { return !app.window().isActiveWindow(); }));
    QApplication::clipboard()->setText(copied);
    app.window().activateWindow();
    ASSERT_TRUE(testing::wait_until([&] { return app.window().isActiveWindow(); }));
    // Lets work queued by the activation run first, so that a late change to the clipboard or the
    // box is still caught.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), copied);
    EXPECT_EQ(service.requests().size(), requests) << "the share page was fetched again";
    EXPECT_EQ(controls().result->toPlainText(), mirror);
  }
}

}  // namespace
}  // namespace mirevo
