// "立即下载" with aria2 chosen, through the real widgets: a link copied, the
// window activated, the button pressed; the file lands under its Chinese name
// with the bytes the link carried, the status bar shows the progress, and the
// settings dialog's test says what is wrong with an address or a secret. A
// share mirror's login goes only to the service, whatever the mirror redirects to.
// A port another user of the machine listens on gets nothing, and the status
// bar says so; the settings warn of an address that crosses the network in
// clear. An ended download is told to a notification service the test runs on
// a session bus of its own, unless the settings say not to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "aria2/aria2_daemon.h"
#include "aria2/file_server.h"
#include "aria2/foreign_listener.h"
#include "support/closed_port.h"
#include "support/files.h"
#include "support/notification_service.h"
#include "support/wait_until.h"
#include "ui/desktop_app.h"
#include "ui/download_settings_dialog.h"
#include "ui/history_model.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

using testing::wait_until;

// "http://127.0.0.1:PORT/电影.bin" with its name in GBK, as an old site writes it.
std::string gbk_thunder_link(const std::string& address_in_gbk) {
  // The standard base64 alphabet, indexed by a six-bit value from 0 to 63.
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // AA and ZZ frame the address inside a thunder link, so the encoded text starts with QUF, as the
  // fixed links in other tests do.
  const std::string payload = "AA" + address_in_gbk + "ZZ";
  std::string encoded;
  for (std::size_t i = 0; i < payload.size(); i += 3) {
    // The cast matters for GBK bytes such as 0xB5: where char is signed they would be negative,
    // and the sign bits would spill over the other bytes of the group. Past the end the byte
    // counts as zero, which fills up a short last group.
    const auto byte = [&](std::size_t k) {
      return k < payload.size() ? static_cast<unsigned char>(payload[k]) : 0U;
    };
    const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    for (std::size_t j = 0; j < 4; ++j) {
      // A group with n bytes left yields n + 1 letters and then padding. With a payload of 4 bytes
      // and i = 3, j = 0 and 1 pass the test (3 and 4 <= 4) while j = 2 and 3 give '=', so one
      // leftover byte becomes two letters and "==".
      encoded += i + j <= payload.size() ? alphabet[(group >> (18 - 6 * j)) & 63] : '=';
    }
  }
  return "thunder://" + encoded;
}

// Each test gets its own settings folder, session bus, aria2 and file server, and an app built
// against them. The app learns of aria2 through environment variables, so a test that changes one
// has to build the app again. Members are built in the order declared: bus needs the path of
// config, and app comes last so that nothing it uses goes before it.
class Aria2Window : public ::testing::Test {
 protected:
  Aria2Window() {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(config.path().string()));
    qputenv("MIREVO_ARIA2_RPC", QByteArray::fromStdString(aria2.rpc_url()));
    qputenv("MIREVO_ARIA2_SECRET", QByteArray::fromStdString(aria2.secret()));
    // The clipboard belongs to the QGuiApplication and outlives a test; a link left by the test
    // before would be picked up by this one's window.
    QGuiApplication::clipboard()->clear();
    app = make_app();
  }
  ~Aria2Window() override {
    // The window goes first, while its bus connection and its environment are still in place.
    app.reset();
    // Qt keeps connections by name. Unless "window" is dropped here, make_app() in the next test
    // would be handed the connection to this test's bus instead of one to its own.
    QDBusConnection::disconnectFromBus("window");
    for (const char* name : {"XDG_CONFIG_HOME", "MIREVO_ARIA2_RPC", "MIREVO_ARIA2_SECRET"}) qunsetenv(name);
    qputenv("XDG_DATA_HOME", data_home);
  }
  // On the test's own bus, so that no download is told to the desktop running the tests.
  std::unique_ptr<DesktopApp> make_app(const ServiceEndpoints& service = {}) {
    return std::make_unique<DesktopApp>(service, QDBusConnection::connectToBus(bus.address(), "window"));
  }
  // Asked of the current app at each call, so it follows a test that replaces the app. A reference
  // kept across app.reset() would dangle.
  const MainWindowControls& controls() { return app->window().controls(); }
  // Tests compare this with a list of one string, which demands that the notice is the sole pane
  // of the bar and not merely one among several.
  QStringList bar() { return controls().status_bar->pane_texts(); }
  DownloadSettingsDialog* open_settings() {
    controls().settings->click();
    DownloadSettingsDialog* dialog = nullptr;
    // The condition also stores what it found. EXPECT does not end the test, so a dialog that
    // fails to appear comes back as null and callers check for that with ASSERT_NE.
    EXPECT_TRUE(
        wait_until([&] { return (dialog = app->window().findChild<DownloadSettingsDialog*>()) != nullptr; }));
    return dialog;
  }
  QString test_answer(DownloadSettingsDialog& dialog, const QString& address, const QString& secret) {
    // The fields are told apart by their order among the dialog's children: the address first, the
    // secret second. A line edit added before them would shift both.
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
    fields.at(0)->setText(address);
    fields.at(1)->setText(secret);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == QString::fromUtf8("测试")) button->click();
    }
    // The question is answered later, so this waits for the interim text to go. As tests ask
    // several times in one dialog, the click itself must already have replaced the previous answer
    // by the interim text, or that old answer would be returned.
    EXPECT_TRUE(wait_until([&] { return dialog.test_answer() != QString::fromUtf8("正在询问 aria2……"); }));
    return dialog.test_answer();
  }

  // Initialised before the constructor's body points XDG_DATA_HOME at the temporary folder, so it
  // holds the value the destructor puts back.
  const QByteArray data_home = qgetenv("XDG_DATA_HOME");
  testing::TempFolder config{"mirevo-aria2-window"};
  testing::PrivateBus bus{QString::fromStdString(config.path().string())};
  testing::Aria2Daemon aria2;
  testing::FileServer files;
  std::unique_ptr<DesktopApp> app;
};

TEST_F(Aria2Window, ACopiedLinkLandsUnderItsNameWithTheBytesItCarriedAndItsProgressIsShown) {
  const std::string content(std::size_t{1} << 20, 'x');
  // The target is the GBK name percent-encoded, byte for byte the same as gbk_name below. The
  // progress can be seen just while the download runs, hence a file of 1 MiB and the 40 ms given
  // to the server.
  files.add_file("/%B5%E7%D3%B0.bin", content, "", std::chrono::milliseconds(40));
  const std::string gbk_name = "\xB5\xE7\xD3\xB0.bin";  // 电影.bin
  QGuiApplication::clipboard()->setText(QString::fromStdString(gbk_thunder_link(files.url("/") + gbk_name)));
  app->show();
  // Showing the window is enough to have the clipboard read and decoded; nothing is pasted. The
  // result box then holds the name as Unicode text, although the link carried it in GBK.
  ASSERT_TRUE(wait_until([&] { return !controls().result->toPlainText().isEmpty(); }));
  EXPECT_EQ(controls().result->toPlainText(),
            QString::fromStdString(files.url("/")) + QString::fromUtf8("电影.bin"));

  controls().download->click();
  ASSERT_TRUE(wait_until(
      [&] { return bar() == QStringList{QString::fromUtf8(" 提示：已把 1 个地址交给 aria2。")}; }));
  const QProgressBar* progress = nullptr;
  // The pointer is fetched anew at each poll because there may be no bar yet. Waiting for " / "
  // skips a bar that is visible before it has amounts to show.
  ASSERT_TRUE(wait_until([&] {
    progress = controls().status_bar->progress_bar();
    return progress != nullptr && progress->isVisible() && progress->format().contains(QStringLiteral(" / "));
  }));
  EXPECT_TRUE(progress->format().endsWith(QStringLiteral("/s"))) << progress->format().toStdString();

  ASSERT_TRUE(wait_until(
      [&] { return bar() == QStringList{QString::fromUtf8(" 提示：下载完成：电影.bin。")}; }, 30000));
  // The same pointer is used after the end, so this also relies on the bar being hidden and not
  // deleted.
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(testing::read_whole_file(aria2.download_dir() / std::filesystem::u8path("电影.bin")), content);
  ASSERT_FALSE(files.requests().empty());
  // The server must be asked for the GBK bytes of the name. Its UTF-8 bytes would be another
  // target, one that the server was not given.
  EXPECT_EQ(files.requests().front().target, "/%B5%E7%D3%B0.bin");

  // The history keeps the copied decode and the download with how it ended.
  const std::vector<HistoryEntry> kept = app->history().store().find({}, 10);
  // Entries come newest first: the download is at 0 and the decode that led to it at 1.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].place, HistoryPlace::clipboard);
  EXPECT_EQ(kept[1].link, QString::fromStdString(gbk_thunder_link(files.url("/") + gbk_name)));
  EXPECT_EQ(kept[0].place, HistoryPlace::aria2);
  EXPECT_EQ(kept[0].file_name, QString::fromUtf8("电影.bin"));
  EXPECT_EQ(kept[0].outcome, HistoryOutcome::completed);
  EXPECT_EQ(kept[0].path,
            QString::fromStdString((aria2.download_dir() / std::filesystem::u8path("电影.bin")).string()));
}

// The window closed while aria2 went on: the next window asks aria2 how it ended.
TEST_F(Aria2Window, ADownloadThatEndsWhileNoWindowIsOpenIsWrittenToTheHistoryByTheNextWindow) {
  // Large and slow enough that the window can be closed below while aria2 is still fetching.
  files.add_file("/late.bin", std::string(std::size_t{1} << 20, 'y'), "", std::chrono::milliseconds(60));
  QGuiApplication::clipboard()->setText(QString::fromStdString(files.url("/late.bin")));
  app->show();
  controls().result->setPlainText(QString::fromStdString(files.url("/late.bin")));
  controls().download->click();
  ASSERT_TRUE(wait_until(
      [&] { return bar() == QStringList{QString::fromUtf8(" 提示：已把 1 个地址交给 aria2。")}; }));
  app.reset();
  ASSERT_TRUE(wait_until(
      [&] {
        // The size alone does not prove the end, since aria2 may allocate the whole file
        // beforehand. It keeps a control file ending in .aria2 beside an unfinished download and
        // removes it on completion, so both conditions are needed.
        return testing::read_whole_file(aria2.download_dir() / "late.bin").size() == (std::size_t{1} << 20) &&
               !std::filesystem::exists(aria2.download_dir() / "late.bin.aria2");
      },
      30000));

  // The environment is unchanged, so the new app opens the same history and talks to the same
  // aria2, which has gone on running.
  app = make_app();
  app->show();
  // The first window left the entry with an unknown outcome. Polling the store shows when the new
  // window has filled it in, with no click or copy to prompt it.
  ASSERT_TRUE(wait_until(
      [&] { return app->history().store().find({}, 1).at(0).outcome != HistoryOutcome::unknown; }, 10000));
  const HistoryEntry kept = app->history().store().find({}, 1).at(0);
  EXPECT_EQ(kept.outcome, HistoryOutcome::completed);
  EXPECT_EQ(kept.file_name, QStringLiteral("late.bin"));
}

// The file server's host, 127.0.0.1, is the service's here; "localhost" is
// the same server under a name that is not.
TEST_F(Aria2Window, AShareMirrorThatRedirectsElsewhereLandsAndItsLoginStaysWithTheService) {
  ServiceEndpoints service;
  service.web_root = files.url("");
  app = make_app(service);
  // What the resolution of the page left: the service and the login it was fetched with.
  const std::string login = "sid=good";
  // The state is filled in by hand, without resolving a page. The addresses in share_page and
  // share_mirrors.telecom have to equal the texts put into the input and result boxes below, so
  // that the download is that of a resolved share.
  app->state().share_service = service;
  app->state().share_login = login;
  const std::string mirror = files.url("/dl/abc123?t=1");
  files.add_redirect("/dl/abc123?t=1", files.url("/cdn/abc123.rar", "localhost"));
  files.add_file("/cdn/abc123.rar", "shared bytes");
  app->state().share_page = files.url("/file/abc123");
  app->state().share_mirrors.telecom = mirror;
  app->state().share_facts.file_name = "shared.rar";
  app->window().controls().input->setPlainText(to_qstring(files.url("/file/abc123")));
  app->window().controls().result->setPlainText(to_qstring(mirror));

  controls().download->click();
  ASSERT_TRUE(wait_until(
      [&] { return bar() == QStringList{QString::fromUtf8(" 提示：下载完成：shared.rar。")}; }, 30000))
      << bar().join('|').toStdString();

  EXPECT_EQ(testing::read_whole_file(aria2.download_dir() / "shared.rar"), "shared bytes");
  // Guards against an empty success: if the login were sent nowhere, each check in the loop would
  // pass, so one request to the service must have carried it.
  bool login_went_to_the_service = false;
  for (const auto& asked : files.requests()) {
    const bool to_service = asked.header("Host").starts_with("127.0.0.1:");
    EXPECT_TRUE(to_service || asked.header("Cookie").empty()) << asked.header("Host") << asked.target;
    login_went_to_the_service = login_went_to_the_service || (to_service && asked.header("Cookie") == login);
  }
  EXPECT_TRUE(login_went_to_the_service);
}

TEST_F(Aria2Window, TheSettingsTestSaysWhatIsWrong) {
  DownloadSettingsDialog* dialog = open_settings();
  ASSERT_NE(dialog, nullptr);
  const QString rpc = QString::fromStdString(aria2.rpc_url());
  const QString secret = QString::fromStdString(aria2.secret());
  // Four questions in one dialog, each changing one thing: all correct, a wrong secret, a port
  // where nothing listens, and a server that speaks HTTP but is not aria2.
  EXPECT_TRUE(test_answer(*dialog, rpc, secret).startsWith(QString::fromUtf8("已连上 aria2 ")));
  EXPECT_TRUE(test_answer(*dialog, rpc, QStringLiteral("guess")).contains(QString::fromUtf8("密钥")));
  const testing::ClosedPort closed;
  const QString nothing_there = QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(closed.port());
  EXPECT_TRUE(test_answer(*dialog, nothing_there, secret).startsWith(QString::fromUtf8("aria2 没有应答")));
  const QString a_web_server = QString::fromStdString(files.url("/jsonrpc"));
  EXPECT_TRUE(test_answer(*dialog, a_web_server, secret).contains(QString::fromUtf8("不是 aria2")));
  EXPECT_EQ(dialog->findChildren<QLineEdit*>().at(1)->echoMode(), QLineEdit::Password);
}

TEST_F(Aria2Window, APortAnotherUserListensOnGetsNothingAndTheStatusBarSaysWhose) {
  const testing::ForeignListener foreign;
  // The listener needs a second user, which not every machine can provide; the test is then
  // skipped with the reason and does not fail.
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  // The fixture's app already uses the real aria2. It is dropped before the variable changes, and
  // the app built next gets the foreign address.
  app.reset();
  qputenv("MIREVO_ARIA2_RPC", QByteArray::fromStdString(foreign.rpc_url()));
  app = make_app();
  files.add_file("/a.bin", "content");
  QGuiApplication::clipboard()->setText(QString::fromStdString(gbk_thunder_link(files.url("/a.bin"))));
  app->show();
  ASSERT_TRUE(wait_until([&] { return !controls().result->toPlainText().isEmpty(); }));

  controls().download->click();
  // The notice holds more than this phrase, so the panes are joined and searched rather than
  // compared whole.
  const QString whose = QString::fromUtf8("端口 %1 属于本机的另一个用户").arg(foreign.port());
  ASSERT_TRUE(wait_until([&] { return bar().join(QString()).contains(whose); }))
      << bar().join('|').toStdString();
  EXPECT_EQ(foreign.received(), "") << "the other user's listener got a call";
  // No download was started by another way either: the file was there to be fetched, and nobody
  // asked for it.
  EXPECT_TRUE(files.requests().empty());
}

TEST_F(Aria2Window, TheSettingsWarnOfAnAddressThatSendsTheSecretOverTheNetworkInClear) {
  DownloadSettingsDialog* dialog = open_settings();
  ASSERT_NE(dialog, nullptr);
  QLineEdit* address = dialog->findChildren<QLineEdit*>().at(0);
  // The flag says whether a warning is due: for plain http to a host other than this machine.
  // https is encrypted, the three loopback spellings stay on the machine, and a text that is no
  // address gives nothing to warn of.
  const std::pair<const char*, bool> cases[] = {
      {"http://192.0.2.7:6800/jsonrpc", true},
      {"http://aria2.example:6800/jsonrpc", true},
      {"https://192.0.2.7:6800/jsonrpc", false},
      {"http://127.0.0.1:6800/jsonrpc", false},
      {"http://[::1]:6800/jsonrpc", false},
      {"http://localhost:6800/jsonrpc", false},
      {"not an address", false},
  };
  for (const auto& [typed, warns] : cases) {
    address->setText(QString::fromLatin1(typed));
    // Read straight after setText(), without waiting, so the warning has to follow the field at
    // once.
    EXPECT_EQ(dialog->address_warning().contains(QString::fromUtf8("明文")), warns) << typed;
  }
}

// The tick of the settings, as the user sets it; OK keeps it.
void tick_notify(DownloadSettingsDialog& dialog, bool ticked) {
  // Takes the first check box of the dialog; another one placed before it would be ticked instead.
  dialog.findChild<QCheckBox*>()->setChecked(ticked);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

TEST_F(Aria2Window, AnEndedDownloadIsToldToTheDesktopUnlessTheSettingsSayNot) {
  if (bus.address().isEmpty()) GTEST_SKIP() << "needs dbus-daemon";
  testing::NotificationService service(bus.address(), testing::every_capability);
  ASSERT_TRUE(service.registered());
  files.add_file("/1.bin", "one");
  files.add_file("/2.bin", "two");
  // Starts from the result box and waits for the notice that names the file. The two names differ,
  // so the notice left by the first download cannot pass for the second's.
  const auto download = [&](const std::string& name) {
    controls().result->setPlainText(QString::fromStdString(files.url("/" + name)));
    controls().download->click();
    return wait_until(
        [&] {
          return bar() ==
                 QStringList{QString::fromUtf8(" 提示：下载完成：%1。").arg(QString::fromStdString(name))};
        },
        30000);
  };

  DownloadSettingsDialog* dialog = open_settings();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->findChild<QCheckBox*>()->isChecked()) << "on until the user turns it off";
  tick_notify(*dialog, false);
  // Read from the file and not from the dialog, which shows that OK had written the choice by the
  // time click() returned.
  EXPECT_FALSE(read_download_settings(QString::fromStdString((config / "mirevo" / "mirevo.conf").string()))
                   .notify_when_done);
  ASSERT_TRUE(download("1.bin")) << bar().join('|').toStdString();

  dialog = open_settings();
  ASSERT_NE(dialog, nullptr);
  // The dialog opened again has to start from the stored choice, not from the default seen above.
  EXPECT_FALSE(dialog->findChild<QCheckBox*>()->isChecked());
  tick_notify(*dialog, true);
  ASSERT_TRUE(download("2.bin")) << bar().join('|').toStdString();
  // Both went over one connection in turn: had the first been told, it would have come first.
  const std::vector<testing::Sent>& sent = service.recorder().sent;
  ASSERT_TRUE(wait_until([&] { return !sent.empty(); }));
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].summary, QString::fromUtf8("下载完成"));
  EXPECT_EQ(sent[0].body, QStringLiteral("2.bin"));
  // The actions of a desktop notification alternate between key and label, so index 1 is the first
  // label. value() gives an empty string for a list too short, which fails the check without a
  // crash.
  EXPECT_EQ(sent[0].actions.value(1), QString::fromUtf8("打开所在文件夹"));
}

// The permission bits alone: the mask drops the file type, so 0100600 becomes 0600. A path that
// cannot be read gives 0, which matches none of the modes expected here.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(Aria2Window, PreferencesAnOlderVersionLeftReadableAreTheUsersAloneOnceTheWindowStarts) {
  app.reset();
  const std::filesystem::path preferences = config / "mirevo" / "mirevo.conf";
  std::filesystem::create_directories(preferences.parent_path());
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // modes change. The modes are set explicitly because those of new files depend on the umask.
  std::ofstream(preferences) << "[download]\naria2_secret=the-users-secret-4711\n";
  ::chmod(preferences.parent_path().c_str(), 0755);
  ::chmod(preferences.c_str(), 0644);

  // Building the app is enough to tighten the modes; the window is not shown. The text must come
  // through unchanged.
  app = make_app();
  EXPECT_EQ(mode_of(preferences), 0600U);
  EXPECT_EQ(mode_of(preferences.parent_path()), 0700U);
  EXPECT_EQ(testing::read_whole_file(preferences), "[download]\naria2_secret=the-users-secret-4711\n");
}

// The history window as the user meets it: reached by the "历史" button,
// searched as the user types, and its buttons acting on the selected entries.
class HistoryWindowTest : public Aria2Window {
 protected:
  HistoryWindow* open_history() {
    controls().history->click();
    HistoryWindow* window = nullptr;
    EXPECT_TRUE(wait_until([&] { return (window = app->window().findChild<HistoryWindow*>()) != nullptr; }));
    return window;
  }
  static QPushButton* button(HistoryWindow& window, const char* text) {
    for (QPushButton* each : window.findChildren<QPushButton*>())
      if (each->text() == QString::fromUtf8(text)) return each;
    // A missing label is reported here by name, as callers use the button at once. Labels must
    // match the window's texts exactly.
    ADD_FAILURE() << "no button " << text;
    return nullptr;
  }
  static void select_row(HistoryWindow& window, int row) { window.findChild<QTableView*>()->selectRow(row); }
};

TEST_F(HistoryWindowTest, SearchesAsTheUserTypesCopiesDownloadsAgainAndRemoves) {
  files.add_file("/report.pdf", "the report");
  HistoryEntry report;
  report.address = QString::fromStdString(files.url("/report.pdf"));
  report.file_name = QStringLiteral("report.pdf");
  report.place = HistoryPlace::clipboard;
  HistoryEntry other = report;
  other.address = QStringLiteral("http://127.0.0.1:9/other.zip");
  other.file_name = QStringLiteral("other.zip");
  std::vector<HistoryEntry> entries{report, other};
  // Stored directly, so the two entries exist before the history window opens and no download or
  // copy is needed for them.
  ASSERT_TRUE(app->history().store().add(entries));
  app->show();

  HistoryWindow* window = open_history();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->model().rowCount(), 2);
  EXPECT_FALSE(button(*window, "复制地址")->isEnabled()) << "nothing is selected yet";
  // Typed in capitals while the stored name is in small letters: the search must ignore case. The
  // list follows a little later, hence the wait.
  QTest::keyClicks(window->findChild<QLineEdit*>(), "REPORT");
  ASSERT_TRUE(wait_until([&] { return window->model().rowCount() == 1; }));
  EXPECT_EQ(window->model().entry(0).file_name, QStringLiteral("report.pdf"));

  select_row(*window, 0);
  button(*window, "复制地址")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), report.address);
  EXPECT_FALSE(button(*window, "打开所在文件夹")->isEnabled()) << "the file was never downloaded";

  button(*window, "再次下载")->click();
  // The address goes through the main window's result box, as if the user had put it there, and
  // the download starts without a further click.
  EXPECT_EQ(controls().result->toPlainText(), report.address);
  ASSERT_TRUE(wait_until(
      [&] { return bar() == QStringList{QString::fromUtf8(" 提示：下载完成：report.pdf。")}; }, 30000));
  EXPECT_EQ(testing::read_whole_file(aria2.download_dir() / "report.pdf"), "the report");

  window->findChild<QLineEdit*>()->clear();
  // An empty search shows everything again: the two entries stored at the start and the one just
  // downloaded.
  ASSERT_TRUE(wait_until([&] { return window->model().rowCount() == 3; }))
      << "the download again is remembered";
  EXPECT_EQ(window->model().entry(0).outcome, HistoryOutcome::completed);
  select_row(*window, 0);
  EXPECT_TRUE(button(*window, "打开所在文件夹")->isEnabled());
  // Row 0 is the newest entry, so row 2 is one of the two stored at the start. Removing it has to
  // show in the model and in the store alike.
  select_row(*window, 2);
  button(*window, "删除")->click();
  EXPECT_EQ(window->model().rowCount(), 2);
  EXPECT_EQ(app->history().store().find({}, 10).size(), 2u);
}

TEST_F(HistoryWindowTest, RememberingTurnedOffKeepsNothingNew) {
  app->show();
  HistoryWindow* window = open_history();
  ASSERT_NE(window, nullptr);
  window->findChild<QCheckBox*>()->click();
  ASSERT_FALSE(app->history().settings().remember);
  QGuiApplication::clipboard()->setText(QStringLiteral("thunder://QUFodHRwOi8veC8xLm1wNFpa"));
  app->window().activateWindow();
  ASSERT_TRUE(
      wait_until([&] { return controls().result->toPlainText() == QStringLiteral("http://x/1.mp4"); }));
  EXPECT_TRUE(app->history().store().find({}, 10).empty());
}

}  // namespace
}  // namespace mirevo
