// The aria2 the window starts for a user who chose aria2 and runs none: it
// comes up at aria2's own address behind a secret kept for the user, takes a
// download, saves it when the window closes, and finishes it after the next
// start, with a fresh secret at each start unless the user typed their own.
// Another user's listener on that port gets neither the kept secret nor a
// task. A real aria2c and a real loopback server that sends slowly.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <QSettings>
#include <QThread>

#include "aria2/aria2_engine.h"
#include "aria2/aria2_rpc.h"
#include "aria2/file_server.h"
#include "aria2/foreign_listener.h"
#include "core/charset.h"
#include "support/files.h"
#include "support/wait_until.h"

namespace mirevo {
namespace {

using testing::TempFolder;
using testing::wait_until;

constexpr std::size_t file_size = std::size_t{3} << 20;

std::string file_bytes() {
  std::string bytes(file_size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

bool default_address_answers() {
  httplib::Client client("127.0.0.1", 6800);
  client.set_connection_timeout(1);
  return static_cast<bool>(client.Get("/"));
}

class PrivateAria2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateAria2::installed()) GTEST_FAIL() << "aria2c is not installed (scripts/deps installs it)";
    if (default_address_answers()) GTEST_SKIP() << "something already listens at aria2's own port 6800";
    QSettings(preferences(), QSettings::IniFormat).setValue(QStringLiteral("download/downloader"), "aria2");
    // About 1 MB a second: still running when the window closes.
    server.add_file("/slow.bin", file_bytes(), "", std::chrono::milliseconds(15));
  }
  std::string address() const { return server.url("/slow.bin"); }
  bool asked_for_a_range() const {
    const auto requests = server.requests();
    return std::any_of(requests.begin(), requests.end(),
                       [](const testing::FileRequest& request) { return !request.header("Range").empty(); });
  }

  QString preferences() const { return QString::fromStdString((folder / "mirevo.conf").string()); }
  PrivateAria2Places places() const {
    return {QString::fromStdString((folder / "Downloads").string()),
            QString::fromStdString((folder / "state" / "aria2.session").string())};
  }
  std::unique_ptr<Aria2Engine> start_window_side() {
    auto downloads = std::make_unique<Aria2Engine>(FollowerEvents{}, preferences(), places());
    bool ready = false;
    downloads->when_ready([&ready] { ready = true; });
    EXPECT_TRUE(wait_until([&] { return ready; }));
    return downloads;
  }
  std::filesystem::path landed() const { return folder / "Downloads" / "slow.bin"; }

  TempFolder folder{"mirevo-private-aria2"};
  testing::FileServer server;
};

TEST_F(PrivateAria2Test, StartsBehindAKeptSecretAndResumesADownloadAfterTheNextStart) {
  auto downloads = start_window_side();
  ASSERT_FALSE(downloads->secret().isEmpty()) << "a private aria2 without a secret would take anyone's calls";
  const QString first_secret = downloads->secret();
  if (downloads->secret_place() == SecretPlace::preferences_file) {
    struct stat file {};
    ASSERT_EQ(::stat(preferences().toUtf8().constData(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600U) << "the secret is readable by others";
  }

  Aria2Rpc wrong_secret({QUrl(QString::fromLatin1(default_aria2_rpc)), QStringLiteral("guess")});
  Aria2Answer guessed;
  wrong_secret.get_version([&guessed](const Aria2Answer& answer) { guessed = answer; });
  ASSERT_TRUE(wait_until([&] { return guessed.failure != Aria2Failure::none || guessed.result.isObject(); }));
  EXPECT_EQ(guessed.failure, Aria2Failure::unauthorized);

  bool handed = false;
  DownloadTask task;
  task.uri = address();
  task.out = "slow.bin";
  downloads->hand_over({task}, [&handed](const EngineHandOver& answer) { handed = answer.handed() == 1; });
  ASSERT_TRUE(wait_until([&] { return handed; }));
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(landed().string() + ".aria2"); }));
  QThread::msleep(500);  // let some of the file arrive before the window closes

  downloads.reset();  // the window closes: aria2 saves its session and stops
  const std::string session = testing::read_whole_file(folder / "state" / "aria2.session");
  EXPECT_NE(session.find(address()), std::string::npos) << "the unfinished download was not saved";
  ASSERT_NE(std::filesystem::file_size(landed()), file_size);
  EXPECT_FALSE(default_address_answers()) << "the private aria2 outlived the window";

  downloads = start_window_side();
  EXPECT_NE(downloads->secret(), first_secret)
      << "the private aria2 was started with an earlier run's secret";
  ASSERT_TRUE(wait_until(
      [&] {
        return !std::filesystem::exists(landed().string() + ".aria2") && std::filesystem::exists(landed());
      },
      30000));
  EXPECT_TRUE(asked_for_a_range()) << "the download started over instead of going on";
  EXPECT_EQ(testing::read_whole_file(landed()), file_bytes());
}

bool answers_to(const QString& secret) {
  Aria2Rpc rpc({QUrl(QString::fromLatin1(default_aria2_rpc)), secret});
  Aria2Answer answer;
  bool answered = false;
  rpc.get_version([&](const Aria2Answer& got) {
    answer = got;
    answered = true;
  });
  return wait_until([&] { return answered; }) && answer.ok();
}

// A secret the user typed in the settings is theirs: the running private
// aria2 starts again behind it, and every later start takes it as it is.
TEST_F(PrivateAria2Test, TakesTheSecretTheUserTypedAsItIs) {
  const QString typed = QStringLiteral("typed-by-the-user");
  auto downloads = start_window_side();
  downloads->apply(downloads->settings(), typed);
  bool ready = false;
  downloads->when_ready([&ready] { ready = true; });
  ASSERT_TRUE(wait_until([&] { return ready; }));
  EXPECT_TRUE(answers_to(typed));
  // No secret service runs here: the secret lands in the preferences file.
  ASSERT_TRUE(wait_until([&] {
    return QSettings(preferences(), QSettings::IniFormat).value(QStringLiteral("download/aria2_secret")) ==
           typed;
  }));

  downloads.reset();
  ASSERT_TRUE(wait_until([] { return !default_address_answers(); }));
  downloads = start_window_side();
  EXPECT_EQ(downloads->secret(), typed);
  EXPECT_TRUE(answers_to(typed));
}

// A secret an older version kept for its private aria2 carries no mark of
// the user's: it is renewed like any of Mirevo's own.
TEST_F(PrivateAria2Test, RenewsASecretAnOlderVersionKept) {
  QSettings(preferences(), QSettings::IniFormat)
      .setValue(QStringLiteral("download/aria2_secret"), "kept-by-old");
  auto downloads = start_window_side();
  EXPECT_NE(downloads->secret(), QStringLiteral("kept-by-old"));
  EXPECT_FALSE(downloads->secret().isEmpty());
}

TEST_F(PrivateAria2Test, AnotherUsersListenerOnAria2sPortGetsNeitherTheKeptSecretNorATask) {
  const testing::ForeignListener foreign(6800);
  if (!foreign.running()) GTEST_SKIP() << foreign.why_not();
  QSettings(preferences(), QSettings::IniFormat)
      .setValue(QStringLiteral("download/aria2_secret"), QStringLiteral("kept-secret-4711"));
  auto downloads = start_window_side();

  std::optional<EngineHandOver> answer;
  DownloadTask task;
  task.uri = address();
  task.headers = {"Cookie: UID=the-users-login"};
  downloads->hand_over({task}, [&answer](const EngineHandOver& got) { answer = got; });
  ASSERT_TRUE(wait_until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->handed(), 0U);
  EXPECT_NE(answer->failure.find(gb18030_from_utf8("端口 6800 属于本机的另一个用户")), Text::npos)
      << answer->failure;
  EXPECT_EQ(foreign.received(), "") << "the other user's listener got a call";
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace mirevo
