// Ended downloads told to the desktop: a notification service the test runs
// on a session bus of its own records what it is sent and sends the user's
// answers back; the folder action goes to the real desktop opener, with a gio
// of the test's own first on the PATH that records the address instead of
// opening a file manager.
#include "ui/download_notifier.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>
#include <vector>

#include "support/fake_window.h"
#include "support/notification_service.h"
#include "support/wait_until.h"
#include "ui/download_progress.h"
#include "ui/status_bar.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

using testing::every_capability;
using testing::NotificationService;
using testing::PrivateBus;
using testing::RecordingNotifications;
using testing::Sent;
using testing::wait_until;

// An executable shell script.
void write_script(const QString& path, const QString& text) {
  // Opening this way truncates what is there, so writing the same path twice leaves only the newer
  // script.
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write(("#!/bin/sh\n" + text).toUtf8());
  // Closing flushes the text, so the whole script is on disk before the next line makes it
  // executable.
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class DownloadNotices : public ::testing::Test {
 protected:
  // The members are initialised before this body runs, so the old PATH is already saved when it is
  // overwritten here.
  DownloadNotices() {
    write_script(folder.filePath("gio"), "printf '%s\\n' \"$2\" >> '" + folder.filePath("opened") + "'\n");
    qputenv("PATH", folder.path().toUtf8() + ':' + path);
  }
  // PATH belongs to the whole process and must not go on pointing into a folder about to be
  // deleted. The notifier goes before the service and the connection it uses. The name "window" is
  // freed last: connecting under a name still in use returns the old connection, so the next test
  // would get this test's bus.
  ~DownloadNotices() override {
    qputenv("PATH", path);
    notifier.reset();
    service.reset();
    QDBusConnection::disconnectFromBus("window");
  }

  // The checks are here and not in the constructor because the skip and assert macros return from
  // the function they stand in, which a constructor does not allow. After a skip the notifier is
  // still empty, and the destructor's reset of an empty optional does nothing.
  void SetUp() override {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "needs dbus-daemon";
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    start_window(QDBusConnection::connectToBus(bus.address(), "window"));
  }

  // A second call destroys the earlier notifier and makes the events anew for its successor. The
  // callback reads the flag each time it is asked, so a test can change it after the notifier is
  // built.
  void start_window(const QDBusConnection& connection) {
    notifier.emplace(connection, [this] { return wanted; });
    events = progress_in_window(window, status_bar, *notifier);
  }

  // Not called by SetUp, so a test can send events while no service is there. The reference
  // returned points into the service and lasts until the next start or the teardown. A failed
  // registration is only recorded, since the asserting form cannot be used in a function that
  // returns a value.
  RecordingNotifications& start_service(const QStringList& capabilities) {
    service.emplace(bus.address(), capabilities);
    EXPECT_TRUE(service->registered());
    return service->recorder();
  }

  // Once every call the notifier made has been answered, and every folder it
  // opened has been handed over.
  bool settled() const {
    // Counts on the notifier owning each pending call and each process as a child until it has
    // ended. It is also true before anything was started, so by itself it does not show that
    // something was delivered.
    return notifier->findChildren<QDBusPendingCallWatcher*>().isEmpty() &&
           notifier->findChildren<QProcess*>().isEmpty();
  }

  // The folders the desktop was asked to open.
  QStringList opened() const {
    QFile record(folder.filePath("opened"));
    if (!record.open(QIODevice::ReadOnly)) return {};
    QStringList folders;
    for (const QByteArray& line : record.readAll().split('\n')) {
      if (!line.isEmpty()) folders << QUrl(QString::fromUtf8(line)).toLocalFile();
    }
    return folders;
  }

  // Reads only the first pane, where the notices under test appear; no pane gives an empty text.
  QString status() const {
    return window.status.empty() ? QString() : to_qstring(window.status.front().text);
  }

  // The order of these members matters: the folder exists before the bus that is given its path,
  // and is removed after that bus is gone.
  const QByteArray path = qgetenv("PATH");
  const QTemporaryDir folder;
  PrivateBus bus{folder.path()};
  std::optional<NotificationService> service;
  bool wanted = true;
  std::optional<DownloadNotifier> notifier;
  testing::FakeWindow window;
  StatusBar status_bar{nullptr};
  FollowerEvents events;
};

// The completed flag chooses which of the two events is fired with the task. Of the expected
// message only the summary, the body and the actions are compared.
struct NoticeCase {
  const char* name;
  QStringList capabilities;
  bool completed;
  EndedTask task;
  Sent expected;
};
// GoogleTest finds this by overload and prints the case's name in a failure instead of its raw
// bytes.
void PrintTo(const NoticeCase& c, std::ostream* out) { *out << c.name; }

class EndedDownloads : public DownloadNotices, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(EndedDownloads, AreNotifiedWithoutTheWindowWaiting) {
  RecordingNotifications& recorder = start_service(GetParam().capabilities);
  (GetParam().completed ? events.completed : events.failed)(GetParam().task);
  // The service runs in this thread: it has been sent nothing yet unless the
  // window waited for it.
  EXPECT_TRUE(recorder.sent.empty()) << "the window waited for the notification service";
  // Waiting for settled() as well gives a second, unwanted message time to arrive before the count
  // is taken.
  ASSERT_TRUE(wait_until([&] { return !recorder.sent.empty() && settled(); }));
  ASSERT_EQ(recorder.sent.size(), 1U);
  EXPECT_EQ(recorder.sent[0].summary, GetParam().expected.summary);
  EXPECT_EQ(recorder.sent[0].body, GetParam().expected.body);
  EXPECT_EQ(recorder.sent[0].actions, GetParam().expected.actions);
}

// The notification protocol takes actions as a flat list of pairs: the key the service sends back,
// then the label the user sees.
const QStringList open_folder = {"open-folder", "打开所在文件夹"};

// Each case changes one thing. A reason becomes a second line of the body, a task without a path
// gets no folder action, and neither does a service that does not list "actions". Angle brackets
// and ampersands are escaped only for a service that takes markup; otherwise the name is sent as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndedDownloads,
    ::testing::Values(
        NoticeCase{"completed",
                   every_capability,
                   true,
                   {"1", "电影.bin", "/data/下载/电影.bin", ""},
                   {"下载完成", "电影.bin", open_folder}},
        NoticeCase{"failed_with_reason",
                   every_capability,
                   false,
                   {"2", "a.iso", "/data/a.iso", "Resource not found"},
                   {"下载失败", "a.iso\naria2：Resource not found", open_folder}},
        NoticeCase{
            "no_path_known", every_capability, true, {"3", "b.zip", "", ""}, {"下载完成", "b.zip", {}}},
        NoticeCase{"service_without_actions",
                   {"body"},
                   true,
                   {"4", "c.zip", "/data/c.zip", ""},
                   {"下载完成", "c.zip", {}}},
        NoticeCase{"markup_in_a_name",
                   every_capability,
                   true,
                   {"5", "a<b>&c.zip", "/data/a<b>&c.zip", ""},
                   {"下载完成", "a&lt;b&gt;&amp;c.zip", open_folder}},
        NoticeCase{"name_as_written_without_markup",
                   {"actions", "body"},
                   true,
                   {"6", "a<b>&c.zip", "/data/a<b>&c.zip", ""},
                   {"下载完成", "a<b>&c.zip", open_folder}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DownloadNotices, OnlyTheActionOfAShownNotificationOpensItsFolder) {
  RecordingNotifications& recorder = start_service(every_capability);
  const QString closed_folder = folder.filePath("收好的");
  // The space and the Chinese characters have to survive the way into an address and back.
  const QString shown_folder = folder.filePath("下载 文件夹");
  events.completed({"1", "a.bin", closed_folder + "/a.bin", ""});
  events.failed({"2", "电影 1.mkv", shown_folder + "/电影 1.mkv", "timeout"});
  // Both calls must be answered first: the answer carries the number by which the notifier knows
  // its notification again.
  ASSERT_TRUE(wait_until([&] { return recorder.sent.size() == 2 && settled(); }));

  // The signals that must be ignored go out before the valid one. Once the folder of the last
  // signal has been opened the others have been delivered too, so a list of one entry shows that
  // they opened nothing.
  recorder.dismiss(1);
  recorder.invoke(1, "open-folder");
  recorder.invoke(2, "default");
  recorder.invoke(3, "open-folder");  // another program's
  recorder.invoke(2, "open-folder");
  ASSERT_TRUE(wait_until([&] { return !opened().isEmpty() && settled(); }));
  EXPECT_EQ(opened(), QStringList{shown_folder});
}

// A series ending: one completion on screen at a time, each failure apart.
TEST_F(DownloadNotices, EachCompletionReplacesTheOneBeforeWhileItIsShown) {
  RecordingNotifications& recorder = start_service(every_capability);
  // Sends one task and waits for its answer, because the next completion can only replace this one
  // when its number is known.
  const auto sent_of = [&](const EndedTask& task, bool completed) {
    const std::size_t before = recorder.sent.size();
    completed ? events.completed(task) : events.failed(task);
    EXPECT_TRUE(wait_until([&] { return recorder.sent.size() == before + 1 && settled(); }));
  };
  sent_of({"1", "part1.bin", "/d/part1.bin", ""}, true);
  sent_of({"2", "part2.bin", "/d/part2.bin", ""}, true);
  sent_of({"3", "part3.bin", "/d/part3.bin", "Not Found"}, false);
  sent_of({"4", "part4.bin", "/d/part4.bin", ""}, true);
  // Completions one, two and four share number 1, so closing it closes the one on screen and the
  // fifth has nothing left to replace.
  recorder.dismiss(1);
  sent_of({"5", "part5.bin", "/d/part5.bin", ""}, true);
  ASSERT_EQ(recorder.sent.size(), 5u);
  EXPECT_EQ(recorder.sent[0].replaces, 0u);
  EXPECT_EQ(recorder.sent[1].replaces, 1u);
  EXPECT_EQ(recorder.sent[2].replaces, 0u) << "a failure stays apart";
  EXPECT_EQ(recorder.sent[3].replaces, 1u);
  EXPECT_EQ(recorder.sent[4].replaces, 0u) << "the user closed it: a new one shows";

  recorder.invoke(5, "open-folder");
  ASSERT_TRUE(wait_until([&] { return !opened().isEmpty() && settled(); }));
  EXPECT_EQ(opened(), QStringList{"/d"});
}

TEST_F(DownloadNotices, TurnedOffInTheSettingsNothingIsSent) {
  RecordingNotifications& recorder = start_service(every_capability);
  wanted = false;
  events.completed({"1", "not told.bin", "/data/not told.bin", ""});
  events.failed({"2", "not told.iso", "/data/not told.iso", "timeout"});
  // The setting silences only the desktop: the status bar still tells of the failure, with its
  // reason in brackets.
  EXPECT_EQ(status(), " 提示：下载失败：not told.iso（aria2：timeout）。");
  // Turned on again, the next download is told, and it alone.
  wanted = true;
  events.completed({"3", "told.bin", "/data/told.bin", ""});
  ASSERT_TRUE(wait_until([&] { return !recorder.sent.empty() && settled(); }));
  // A count of one also shows that the two earlier events were not kept back and sent later.
  ASSERT_EQ(recorder.sent.size(), 1U);
  EXPECT_EQ(recorder.sent[0].body, "told.bin");
}

TEST_F(DownloadNotices, WithoutANotificationServiceTheStatusBarStillSaysItAndALaterServiceIsTold) {
  events.completed({"1", "a.bin", "/data/a.bin", ""});
  EXPECT_EQ(status(), " 提示：下载完成：a.bin。");
  // The bus is running but nobody owns the service's name, so the call has to end with an error
  // and leave no watcher behind.
  ASSERT_TRUE(wait_until([&] { return settled(); })) << "a call to the missing service never ended";

  // The notifier is not rebuilt: the one whose first call failed must reach a service that appears
  // later.
  RecordingNotifications& recorder = start_service(every_capability);
  events.completed({"2", "b.bin", "/data/b.bin", ""});
  ASSERT_TRUE(wait_until([&] { return !recorder.sent.empty() && settled(); }));
  ASSERT_EQ(recorder.sent.size(), 1U);
  EXPECT_EQ(recorder.sent[0].body, "b.bin");
}

TEST_F(DownloadNotices, WithoutASessionBusTheStatusBarStillSaysIt) {
  // Replaces the notifier from SetUp by one whose connection was never made, as there is no socket
  // at that path.
  start_window(QDBusConnection::connectToBus("unix:path=" + folder.filePath("no-bus"), "no-bus"));
  events.failed({"1", "a.bin", "/data/a.bin", "disk full"});
  EXPECT_EQ(status(), " 提示：下载失败：a.bin（aria2：disk full）。");
  EXPECT_TRUE(wait_until([&] { return settled(); })) << "a call over the missing bus never ended";
  // The destructor drops only the connection named "window", so this one is dropped here.
  QDBusConnection::disconnectFromBus("no-bus");
}

}  // namespace
}  // namespace mirevo
