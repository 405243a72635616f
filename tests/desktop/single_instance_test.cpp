// The hand-over between a later start and the running window, over real local
// sockets in a scratch folder: framing, receipts, stale and foreign sockets.
#include "ui/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <future>
#include <optional>

#include "stale_socket.h"
#include "support/wait_until.h"
#include "ui/instance_socket.h"

namespace mirevo {
namespace {

using testing::leave_stale_socket;
using testing::wait_until;

// The later start blocks while it waits for the receipt, so it runs on its own
// thread while this one serves the window's event loop.
bool hand_over_while_serving(const QString& path, const QStringList& arguments, const QString& token = {}) {
  // The launch policy is given because the default may defer the call until get(), and a deferred
  // call never reports "ready". The lambda may hold references to the parameters, since get()
  // below waits for the thread before they go away.
  auto sent =
      std::async(std::launch::async, [&] { return hand_over_to_running_window(path, arguments, token); });
  // A wait of zero seconds only asks for the state, so this thread is free to run the server's
  // events in between. If the 15 seconds pass, get() still blocks until the hand-over returns.
  wait_until([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 15000);
  return sent.get();
}

// The server is built but does not listen yet. Each test calls listen() when it wants a running
// window, and can first prepare what lies at the path. The fields the callback writes are declared
// before the server, so they outlive it.
class SingleInstanceTest : public ::testing::Test {
 protected:
  QTemporaryDir folder;
  QString path = folder.filePath("mirevo.socket");
  // Empty until a hand-over arrives, which keeps "nothing came" apart from "an empty list came".
  std::optional<QStringList> received;
  QString received_token;
  InstanceServer server{path, [this](const QStringList& arguments, const QString& token) {
                          received = arguments;
                          received_token = token;
                        }};
};

// An empty activation token stands for a start that was given none, and must arrive as an empty
// string.
struct ArgumentsCase {
  const char* name;
  QStringList arguments;
  QString activation_token = {};
};
void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.name; }

class ArgumentsTest : public SingleInstanceTest, public ::testing::WithParamInterface<ArgumentsCase> {};

// A true result tells that the sender got its receipt, not that the callback has run, so the test
// waits for received before reading it.
TEST_P(ArgumentsTest, ReachTheRunningWindowUnchanged) {
  ASSERT_TRUE(server.listen());
  EXPECT_TRUE(hand_over_while_serving(path, GetParam().arguments, GetParam().activation_token));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, GetParam().arguments);
  EXPECT_EQ(received_token, GetParam().activation_token);
}

// The longest single argument Linux lets a program start with.
const QString longest_argument = "thunder://" + QString(128 * 1024 - 11, 'A');

// No arguments and one empty argument are separate cases, because framing that merely joined
// strings would confuse them. The longest link has 10 + 131061 = 131071 characters, which with the
// closing zero byte makes 128 KiB.
INSTANTIATE_TEST_SUITE_P(
    Lists, ArgumentsTest,
    ::testing::Values(ArgumentsCase{"none", {}},
                      ArgumentsCase{"one_link", {"thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa"}},
                      ArgumentsCase{"one_empty", {""}},
                      ArgumentsCase{"two_links", {"qqdl://aA==", "Fs2you://bB=="}},
                      ArgumentsCase{"longest_link", {longest_argument}},
                      ArgumentsCase{"chinese_with_line_break", {QString::fromUtf8("迅雷 链接\n第二行")}},
                      ArgumentsCase{"wayland_token", {"qqdl://aA=="}, "9f2c1a7e-4b1d-4c55-8a0e-3e0d1b2c4d5f"},
                      ArgumentsCase{"x11_startup_id_alone", {}, "openbox-417-host-xdg_TIME2871233"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SingleInstanceTest, EachLaterStartIsTakenInTurn) {
  ASSERT_TRUE(server.listen());
  EXPECT_TRUE(hand_over_while_serving(path, {"flashget://first"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, QStringList{"flashget://first"});
  // Without the reset the next wait would end at once on the first link, and the second delivery
  // would go unchecked.
  received.reset();
  EXPECT_TRUE(hand_over_while_serving(path, {"flashget://second"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, QStringList{"flashget://second"});
}

// No event loop is served here: with nobody listening the call has to return false by itself. The
// same path must then be free for listen(), as in a real first start.
TEST_F(SingleInstanceTest, WithoutARunningWindowTheStartBecomesTheWindow) {
  EXPECT_FALSE(hand_over_to_running_window(path, {"thunder://x"}));
  EXPECT_TRUE(server.listen());
}

TEST_F(SingleInstanceTest, OnlyThisUserCanReachTheSocket) {
  ASSERT_TRUE(server.listen());
  struct stat info {};
  // lstat describes the entry itself, so a symbolic link to a socket would not pass as one.
  ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_uid, geteuid());
  // The mask 077 covers all rights of group and others. Mode 0700 leaves 0, while 0755 would leave
  // 055 and fail.
  EXPECT_EQ(info.st_mode & 077, 0u);
}

// Follows the order of a real start: try to hand over, then become the window. The delivery at the
// end shows that a live socket has taken the dead one's place, not just that listen() returned
// true.
TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndDoesNotBlockStartUp) {
  leave_stale_socket(path);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_FALSE(hand_over_to_running_window(path, {"thunder://x"}));
  ASSERT_TRUE(server.listen());
  EXPECT_TRUE(hand_over_while_serving(path, {"thunder://y"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, QStringList{"thunder://y"});
}

// The delivery after the refused listen() matters most: it shows that the second attempt neither
// removed nor took over the first window's socket file. If the second server were reached, its
// callback would fail the test.
TEST_F(SingleInstanceTest, ASecondWindowLeavesTheFirstOneServing) {
  ASSERT_TRUE(server.listen());
  InstanceServer second(path,
                        [](const QStringList&, const QString&) { ADD_FAILURE() << "second window served"; });
  EXPECT_FALSE(second.listen());
  EXPECT_TRUE(hand_over_while_serving(path, {"qqdl://z"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
}

// Giving the file away needs root, and for root file permissions stop nothing. The refusals must
// therefore come from a check of the owner.
TEST_F(SingleInstanceTest, AnotherUsersSocketIsNeverUsedNorRemoved) {
  QLocalServer foreign;
  ASSERT_TRUE(foreign.listen(path));
  if (chown(QFile::encodeName(path).constData(), 65534, 65534) != 0) {
    GTEST_SKIP() << "handing a file to another user needs root";
  }
  // Counts connections rather than messages: the sender has to turn away before it connects, so
  // its arguments never leave the process.
  int connections = 0;
  QObject::connect(&foreign, &QLocalServer::newConnection, [&] { ++connections; });

  EXPECT_FALSE(hand_over_to_running_window(path, {"thunder://secret"}));
  EXPECT_FALSE(server.listen());
  // newConnection is only emitted from the event loop. Without this call the count would be 0 even
  // if someone had connected.
  QCoreApplication::processEvents();
  EXPECT_EQ(connections, 0);
  struct stat info {};
  // The file must still be there and still belong to the other user, so the failed listen() has
  // not replaced it as it would a stale one.
  ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
}

// The target is a live socket of this same user, so following the link would succeed. Only the
// link itself is a reason to refuse.
TEST_F(SingleInstanceTest, ALinkToASocketIsNotFollowed) {
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("real.socket");
  QLocalServer real;
  ASSERT_TRUE(real.listen(target));
  ASSERT_TRUE(QFile::link(target, path));
  EXPECT_FALSE(socket_file_is_ours(path));
  EXPECT_FALSE(hand_over_to_running_window(path, {"thunder://x"}));
}

TEST_F(SingleInstanceTest, AnOversizedMessageIsDroppedAndServingGoesOn) {
  ASSERT_TRUE(server.listen());
  QLocalSocket sender;
  sender.connectToServer(path);
  ASSERT_TRUE(sender.waitForConnected(1000));
  QByteArray header(4, '\0');
  // A message starts with its length as four big-endian bytes. This one announces 67108864 bytes
  // but brings only 1024, so the server has to give up on the announced length instead of waiting
  // for the rest.
  qToBigEndian<quint32>(64 * 1024 * 1024, header.data());
  sender.write(header + QByteArray(1024, 'a'));
  sender.flush();
  // The sender never closes the connection itself, so reaching this state means the server ended
  // it.
  EXPECT_TRUE(wait_until([&] { return sender.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_FALSE(received.has_value());

  EXPECT_TRUE(hand_over_while_serving(path, {"thunder://after"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, QStringList{"thunder://after"});
}

// Colons and slashes are percent-encoded, so "x::77" becomes "x%3A%3A77" and a Wayland path stays
// one file name instead of naming subfolders. The variable remains set after the test; the tests
// that need it absent unset it themselves.
TEST(InstanceSocketPath, LivesInTheUsersRuntimeFolderUnderTheDisplaysName) {
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  EXPECT_EQ(instance_socket_path("x::77"), runtime.filePath("mirevo-x%3A%3A77.socket"));
  EXPECT_EQ(instance_socket_path("wayland:/run/user/1000/wayland-1"),
            runtime.filePath("mirevo-wayland%3A%2Frun%2Fuser%2F1000%2Fwayland-1.socket"));
}

// Without a runtime folder, with the temporary folder and the home of the
// test's own. Each test starts with neither holding anything of ours.
class FallbackSocketFolderTest : public ::testing::Test {
 protected:
  // Both scratch folders exist before this body runs, so they are created in the ordinary
  // temporary folder and not inside each other.
  FallbackSocketFolderTest() {
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
  }
  // Runs before the members remove their folders. A TMPDIR left behind would point later tests at
  // a folder that is gone.
  ~FallbackSocketFolderTest() override {
    qunsetenv("TMPDIR");
    qunsetenv("XDG_CACHE_HOME");
  }

  // Returns the file type together with the permissions, and 0 when nothing is there. A link is
  // reported as a link, so it never compares equal to a folder.
  static mode_t mode_of(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
  }

  QTemporaryDir temp;
  QTemporaryDir cache;
  // The name ends in the user's numeric id, for example mirevo-1000 for user 1000.
  QString in_temp = temp.filePath(QStringLiteral("mirevo-%1").arg(geteuid()));
  QString in_home = cache.filePath("mirevo");
};

// Asking for the path also creates the folder. The mode is compared whole: a directory with rwx
// for the owner and nothing for anyone else.
TEST_F(FallbackSocketFolderTest, IsAFolderOfTheUsersOwnInTheTemporaryFolder) {
  EXPECT_EQ(instance_socket_path("x::77"), in_temp + "/mirevo-x%3A%3A77.socket");
  EXPECT_EQ(mode_of(in_temp), S_IFDIR | S_IRWXU);
}

TEST_F(FallbackSocketFolderTest, AFolderAnEarlierRunLeftOpenIsClosed) {
  ASSERT_EQ(mkdir(QFile::encodeName(in_temp).constData(), 0755), 0);
  // mkdir's mode is reduced by the umask, so 0777 given there could end up as 0755. chmod sets it
  // exactly.
  ASSERT_EQ(chmod(QFile::encodeName(in_temp).constData(), 0777), 0);
  EXPECT_TRUE(instance_socket_path("x::77").startsWith(in_temp + "/"));
  EXPECT_EQ(mode_of(in_temp), S_IFDIR | S_IRWXU);
}

// What another user may leave at the predictable name before this user's
// first start. Either way the window must still take later starts.
struct Plant {
  const char* name;
  std::function<bool(const QString& path)> leave;  // false: needs rights the test lacks
};
void PrintTo(const Plant& plant, std::ostream* out) { *out << plant.name; }

// lchown changes a link itself and not what it points to, which the link case below needs. Without
// the rights for it the result is false and the test is skipped.
bool hand_to_another_user(const QString& path) {
  return lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

class PlantedFallbackTest : public FallbackSocketFolderTest, public ::testing::WithParamInterface<Plant> {};

// A folder of this user's own is tightened and kept, as the test above shows, but here nothing at
// the name can be used, so the path moves to the cache folder. The second half then runs a real
// hand-over there.
TEST_P(PlantedFallbackTest, GivesWayToAFolderInTheHomeAndLaterStartsStillArrive) {
  if (!GetParam().leave(in_temp)) GTEST_SKIP() << "leaving a file as another user needs root";
  const QString path = instance_socket_path("x::77");
  EXPECT_EQ(path, in_home + "/mirevo-x%3A%3A77.socket");
  EXPECT_EQ(mode_of(in_home), S_IFDIR | S_IRWXU);

  std::optional<QStringList> received;
  InstanceServer window(path, [&](const QStringList& arguments, const QString&) { received = arguments; });
  ASSERT_TRUE(window.listen());
  EXPECT_TRUE(hand_over_while_serving(path, {"thunder://planted"}));
  ASSERT_TRUE(wait_until([&] { return received.has_value(); }));
  EXPECT_EQ(*received, QStringList{"thunder://planted"});
}

INSTANTIATE_TEST_SUITE_P(
    AtTheNameInTheTemporaryFolder, PlantedFallbackTest,
    ::testing::Values(Plant{"AnotherUsersOpenFolder",
                            [](const QString& path) {
                              return mkdir(QFile::encodeName(path).constData(), 0777) == 0 &&
                                     chmod(QFile::encodeName(path).constData(), 0777) == 0 &&
                                     hand_to_another_user(path);
                            }},
                      Plant{"AnotherUsersPrivateFolder",
                            [](const QString& path) {
                              // The mode is exactly what a good folder has and only the owner is
                              // wrong, so a check of the permissions alone would accept it.
                              return mkdir(QFile::encodeName(path).constData(), 0700) == 0 &&
                                     hand_to_another_user(path);
                            }},
                      Plant{"AFile",
                            [](const QString& path) {
                              // Belongs to this user, so this case runs without root. A plain file
                              // cannot hold the socket.
                              QFile file(path);
                              return file.open(QIODevice::WriteOnly);
                            }},
                      Plant{"AnotherUsersLinkToAnOpenFolder",
                            [](const QString& path) {
                              // The target stays this user's own folder and only the link is
                              // foreign, so a check that followed the link would be satisfied.
                              return QDir().mkdir(path + "-target") && QFile::link(path + "-target", path) &&
                                     hand_to_another_user(path);
                            }}),
    [](const auto& row) { return std::string(row.param.name); });

// The displays' names alone exceed 200 characters, while a Unix socket address on Linux holds 108
// bytes. The strict comparison leaves room for the closing zero byte. Shortened names must still
// differ, or two displays would share one window.
TEST(InstanceSocketPath, ALongDisplayNameStillFitsASocketAddress) {
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  const QString one = "wayland:/" + QString(200, 'a');
  const QString other = "wayland:/" + QString(200, 'b');
  EXPECT_LT(QFile::encodeName(instance_socket_path(one)).size(), int(sizeof(sockaddr_un::sun_path)));
  EXPECT_NE(instance_socket_path(one), instance_socket_path(other));
  EXPECT_TRUE(instance_socket_path(one).startsWith(runtime.filePath("mirevo-")));
}

// platform decides which of the two display values counts; identity is the expected result.
struct DisplayCase {
  const char* name;
  QString platform, x_display, wayland_display;
  QString identity;
};
void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayIdentityTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayIdentityTest, NamesTheDisplayTheWindowShowsOn) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(display_identity(c.platform, c.x_display, c.wayland_display), c.identity);
}

// The X screen number is cut off, ":77.1" giving "x::77", because screens of one server share a
// window. With "xcb" a Wayland name set at the same time is ignored, and the reverse holds for
// "wayland". A missing Wayland name counts as "wayland-0", and "offscreen" uses neither value.
INSTANTIATE_TEST_SUITE_P(
    Platforms, DisplayIdentityTest,
    ::testing::Values(DisplayCase{"x11", "xcb", ":77", "wayland-1", "x::77"},
                      DisplayCase{"x11_other_display", "xcb", ":78", "", "x::78"},
                      DisplayCase{"x11_screen_is_the_same_server", "xcb", ":77.1", "", "x::77"},
                      DisplayCase{"x11_remote", "xcb", "host.example:10.0", "", "x:host.example:10"},
                      DisplayCase{"wayland", "wayland", ":0", "wayland-1", "wayland:wayland-1"},
                      DisplayCase{"wayland_default_socket", "wayland", "", "", "wayland:wayland-0"},
                      DisplayCase{"wayland_egl", "wayland-egl", "", "/run/w", "wayland:/run/w"},
                      DisplayCase{"no_display", "offscreen", ":77", "wayland-1", "offscreen"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mirevo

int main(int argc, char** argv) {
  // The sockets and the event loop that wait_until serves need this object, so it has to live
  // until the last test has run.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
