// The files that hold a secret are never readable by another user of the
// machine, not even for a moment while they are rewritten: the preferences
// file with the aria2 secret (where no secret service runs), and the session
// a real aria2c started as the private aria2 saves with a task's cookie. An
// older version's open folder and files are repaired first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <algorithm>
#include <fstream>
#include <optional>

#include "aria2/aria2_rpc.h"
#include "aria2/private_aria2.h"
#include "aria2/secret_store.h"
#include "aria2_calls.h"
#include "support/files.h"
#include "support/mode_watch.h"

namespace mirevo {
namespace {

using testing::ModeSighting;
using testing::TempFolder;

namespace fs = std::filesystem;

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// What an older version left: the folder 0755, the file 0644.
void leave_open(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  ::chmod(file.parent_path().c_str(), 0755);
  std::ofstream(file) << content;
  ::chmod(file.c_str(), 0644);
}

// Every sighting of the files whose names start with `stem` (their temporary
// copies included; not a lock file, which holds a process id) was the user's
// alone, and nothing in the folder was ever open to others. What an older
// version left may be seen before the first write.
void expect_private_throughout(const std::vector<ModeSighting>& sightings, const std::string& stem) {
  std::size_t seen = 0;
  const auto first_write = std::find_if(sightings.begin(), sightings.end(),
                                        [](const ModeSighting& sighting) { return sighting.written; });
  for (const ModeSighting& sighting : std::vector<ModeSighting>(first_write, sightings.end())) {
    EXPECT_FALSE(sighting.readable_by_others()) << sighting.path << std::oct << " mode " << sighting.mode
                                                << " in a folder of mode " << sighting.folder_mode;
    const std::string name = sighting.path.filename().string();
    if (name.rfind(stem, 0) != 0 || name.ends_with(".lock")) continue;
    ++seen;
    EXPECT_EQ(sighting.mode & 077, 0U) << sighting.path << std::oct << " mode " << sighting.mode;
    EXPECT_EQ(sighting.folder_mode & 077, 0U)
        << sighting.path.parent_path() << std::oct << " mode " << sighting.folder_mode;
  }
  EXPECT_GT(seen, 0U) << "no write of " << stem << " was seen";
}

class NoSecretService : public ::testing::Test {
 protected:
  NoSecretService() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString("unix:path=" + (root / "no-bus").string()));
  }
  ~NoSecretService() override { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }

  TempFolder root{"mirevo-private-files"};
};

class PreferencesWithASecret : public NoSecretService, public ::testing::WithParamInterface<bool> {};

TEST_P(PreferencesWithASecret, AreTheUsersAloneWhileTheSecretIsWrittenAndRewritten) {
  const bool left_by_an_older_version = GetParam();
  const fs::path file = root / "config" / "mirevo" / "mirevo.conf";
  if (left_by_an_older_version) leave_open(file, "[window]\nauto_copy=true\n");
  const testing::ModeWatch watch(root.path());
  SecretStore store(q(file));
  for (const QString& secret : {QStringLiteral("first-secret-0123"), QStringLiteral("second-secret-4567")}) {
    std::optional<SecretPlace> written;
    store.write(secret, [&written](SecretPlace place) { written = place; });
    ASSERT_TRUE(testing::wait_until([&] { return written.has_value(); }));
    if (*written != SecretPlace::preferences_file) GTEST_SKIP() << "a secret service answered";
    // Other keys written between the secrets: each a rewrite of the whole file.
    QSettings(q(file), QSettings::IniFormat).setValue(QStringLiteral("window/x"), 10);
  }

  EXPECT_NE(testing::read_whole_file(file).find("second-secret-4567"), std::string::npos);
  if (left_by_an_older_version) {
    EXPECT_NE(testing::read_whole_file(file).find("auto_copy=true"), std::string::npos);
  }
  EXPECT_EQ(mode_of(file), 0600U);
  EXPECT_EQ(mode_of(file.parent_path()), 0700U);
  expect_private_throughout(watch.sightings(), "mirevo.conf");
}

INSTANTIATE_TEST_SUITE_P(Cases, PreferencesWithASecret, ::testing::Bool(), [](const auto& param_info) {
  return std::string(param_info.param ? "LeftOpenByAnOlderVersion" : "MadeAfresh");
});

int free_port() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

TEST_F(NoSecretService, ThePrivateAria2sSessionWithACookieIsTheUsersAlone) {
  if (!PrivateAria2::installed()) GTEST_FAIL() << "aria2c is not installed (scripts/deps installs it)";
  const fs::path session = root / "state" / "mirevo" / "aria2.session";
  leave_open(session, "");
  const testing::ModeWatch watch(root.path());

  PrivateAria2 aria2({q(root / "Downloads"), q(session)});
  const int port = free_port();
  const QString secret = PrivateAria2::new_secret();
  std::optional<bool> started;
  aria2.start(port, secret, [&started](bool up) { started = up; });
  ASSERT_TRUE(testing::wait_until([&] { return started.has_value(); }));
  ASSERT_TRUE(*started);

  // A paused task stays unfinished, so the session keeps it with its cookie.
  Aria2Rpc rpc({QUrl(QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(port)), secret});
  const QJsonObject options{
      {QStringLiteral("header"), QJsonArray{QStringLiteral("Cookie: UID=the-users-login")}},
      {QStringLiteral("pause"), QStringLiteral("true")}};
  const Aria2Answer added = testing::answer_to([&](auto done) {
    rpc.call(QStringLiteral("aria2.addUri"),
             {QJsonArray{QStringLiteral("http://127.0.0.1:1/file.bin")}, options}, done);
  });
  ASSERT_TRUE(added.ok()) << explain(added).toStdString();
  ASSERT_TRUE(
      testing::answer_to([&](auto done) { rpc.call(QStringLiteral("aria2.saveSession"), {}, done); }).ok());
  aria2.stop();  // saves it once more

  EXPECT_NE(testing::read_whole_file(session).find("Cookie: UID=the-users-login"), std::string::npos);
  EXPECT_EQ(mode_of(session), 0600U);
  EXPECT_EQ(mode_of(session.parent_path()), 0700U);
  expect_private_throughout(watch.sightings(), "aria2.session");
}

}  // namespace
}  // namespace mirevo
