// "立即下载" through the real widgets and the real desktop opener (gio open):
// a handler of the test's own, registered for every scheme the button opens in
// a private XDG_DATA_HOME, records the address it is handed. It must be the
// result box's text byte for byte, whatever a shell or a URL parser would make
// of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "support/wait_until.h"
#include "support/x_desktop.h"
#include "ui/desktop_app.h"
#include "ui/status_bar.h"
#include "web/program_text.h"
#include "window_logic/download_now.h"

namespace mirevo {
namespace {

using testing::PrivateHome;
using testing::XDesktop;

const QStringList handled_schemes = {"http", "https",  "ftp",    "thunder", "flashget",
                                     "qqdl", "fs2you", "magnet", "ed2k"};

// An executable shell script.
void write_script(const QString& path, const QString& text) {
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write(("#!/bin/sh\n" + text).toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A desktop where a recorder can be made the default handler of schemes.
class RecordingDesktop {
 public:
  RecordingDesktop() : x_(home_) {
    // The window runs in this process; xdg-open, started by it, inherits these.
    QProcessEnvironment environment = x_.environment();
    for (const char* key : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY"})
      qputenv(key, environment.value(key).toUtf8());
    for (const char* key : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "BROWSER", "WAYLAND_DISPLAY"})
      qunsetenv(key);
  }

  bool ready() const { return x_.ready(); }

  // Makes the recorder the default handler of these schemes only.
  bool handle(const QStringList& schemes) {
    const QString recorder = home_.path("recorder.sh");
    write_script(recorder, "printf '%s\\0' \"$1\" >> '" + record_path() + "'\n");
    QDir(home_.path("data")).mkpath("applications");
    QFile entry(home_.path("data/applications/recorder.desktop"));
    entry.open(QIODevice::WriteOnly);
    QString mime_types;
    for (const QString& scheme : schemes) mime_types += "x-scheme-handler/" + scheme + ";";
    entry.write(("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder +
                 " %u\nMimeType=" + mime_types + "\nNoDisplay=true\n")
                    .toUtf8());
    entry.close();
    bool registered = true;
    for (const QString& scheme : schemes)
      registered &= x_.run("xdg-mime", {"default", "recorder.desktop", "x-scheme-handler/" + scheme}).ok;
    return registered;
  }

  QString record_path() const { return home_.path("received"); }
  // Every address the handler was run with, in order.
  QStringList received() const {
    QFile record(record_path());
    if (!record.open(QIODevice::ReadOnly)) return {};
    QStringList addresses;
    for (const QByteArray& address : record.readAll().split('\0')) addresses << QString::fromUtf8(address);
    addresses.removeLast();
    return addresses;
  }

 private:
  PrivateHome home_;
  XDesktop x_;
};

// The window on a desktop of its own, before anything is handed over.
class DesktopOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XDesktop::tools_present() || QStandardPaths::findExecutable("gio").isEmpty())
      GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xclip and gio";
    desktop.emplace();
    ASSERT_TRUE(desktop->ready());
    app.emplace();
    app->show();
  }

  ~DesktopOpener() override { qputenv("PATH", path); }

  // Puts a gio of the test's own first on the PATH: it runs the shell text,
  // then the real gio.
  void run_before_gio(const QString& text) {
    write_script(bin.filePath("gio"),
                 text + "\nexec '" + QStandardPaths::findExecutable("gio") + "' \"$@\"\n");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
  }

  const MainWindowControls& controls() { return app->window().controls(); }
  QStringList status() { return controls().status_bar->pane_texts(); }

  const QByteArray path = qgetenv("PATH");
  const QTemporaryDir bin;
  std::optional<RecordingDesktop> desktop;
  std::optional<DesktopApp> app;
};

struct OpenCase {
  const char* name;
  QString shown;     // the result box
  QString received;  // what the handler gets
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class DesktopOpenerTest : public DesktopOpener, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DesktopOpenerTest, TheHandlerReceivesTheResultBoxByteForByte) {
  ASSERT_TRUE(desktop->handle(handled_schemes));
  controls().result->setPlainText(GetParam().shown);
  controls().download->click();
  ASSERT_TRUE(testing::wait_until([&] { return !desktop->received().isEmpty(); }))
      << "xdg-open never ran the handler";
  EXPECT_EQ(desktop->received(), QStringList{GetParam().received});
  EXPECT_TRUE(status().isEmpty());
}

const QString thunder_payload = "thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==";

INSTANTIATE_TEST_SUITE_P(
    Schemes, DesktopOpenerTest,
    ::testing::Values(
        OpenCase{"thunder_with_padding", thunder_payload, thunder_payload},
        OpenCase{"thunder_capitalised", "Thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==",
                 "Thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="},
        OpenCase{"flashget", "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9hLnppcFtGTEFTSEdFVF0=&Ab",
                 "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9hLnppcFtGTEFTSEdFVF0=&Ab"},
        OpenCase{"qqdl",
                 "qqdl://aHR0cDovL0V4YW1wbGUuY29tL0EuWmlw=", "qqdl://aHR0cDovL0V4YW1wbGUuY29tL0EuWmlw="},
        OpenCase{"fs2you", "Fs2you://aHR0cDovL2V4YW1wbGUuY29tL2EuemlwfDEyMw==",
                 "Fs2you://aHR0cDovL2V4YW1wbGUuY29tL2EuemlwfDEyMw=="},
        OpenCase{"http_with_shell_text",
                 QString::fromUtf8("http://Example.com/资料/a b.zip?x=$(id)&y='1';z=`w`"),
                 QString::fromUtf8("http://Example.com/资料/a b.zip?x=$(id)&y='1';z=`w`")},
        OpenCase{"https_with_fragment", "HTTPS://example.com/A.zip?k=V%20w#Part",
                 "HTTPS://example.com/A.zip?k=V%20w#Part"},
        OpenCase{"ftp_with_user", "ftp://Me@example.com:2121/pub/A.iso",
                 "ftp://Me@example.com:2121/pub/A.iso"},
        OpenCase{"magnet", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=A+B",
                 "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567&dn=A+B"},
        OpenCase{"ed2k", QString::fromUtf8("ed2k://|file|电影.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/"),
                 QString::fromUtf8("ed2k://|file|电影.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DesktopOpener, ARefusalGoesOnceAnAddressOpens) {
  ASSERT_TRUE(desktop->handle(handled_schemes));
  controls().result->setPlainText("file:///home/user/run.sh");
  controls().download->click();
  EXPECT_EQ(status(), QStringList{to_qstring(refusal_notice())});

  controls().result->setPlainText(thunder_payload);
  controls().download->click();
  ASSERT_TRUE(testing::wait_until([&] { return !desktop->received().isEmpty(); }));
  EXPECT_EQ(desktop->received(), QStringList{thunder_payload}) << "the refused address was never handed on";
  EXPECT_TRUE(testing::wait_until([&] { return status().isEmpty(); }));
}

TEST_F(DesktopOpener, SeveralAddressesGoEachInTurnAndTheStatusBarCountsThem) {
  ASSERT_TRUE(desktop->handle({"http", "magnet"}));
  const QString magnet = "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567";
  controls().result->setPlainText("http://x.cn/1.mp4\n" + magnet +
                                  "\nfile:///etc/passwd\ned2k://|file|a.rmvb|1|0123|/");
  controls().download->click();
  ASSERT_TRUE(testing::wait_until([&] { return desktop->received().size() == 2; }));
  EXPECT_EQ(desktop->received(), (QStringList{"http://x.cn/1.mp4", magnet}));
  const QStringList counted{
      QStringLiteral(u" 提示：已把 2 个地址交给桌面，1 个没有程序能打开，1 个不是下载地址，未打开。")};
  EXPECT_TRUE(testing::wait_until([&] { return status() == counted; })) << status().join('|').toStdString();
}

TEST_F(DesktopOpener, AnAddressNoProgramTakesIsNamedInTheStatusBar) {
  ASSERT_TRUE(desktop->handle({"http"}));
  controls().result->setPlainText(
      QString::fromUtf8("ed2k://|file|电影.rmvb|1024|0123456789ABCDEF0123456789ABCDEF|/"));
  controls().download->click();
  const QStringList no_program{QStringLiteral(u" 提示：没有找到打开地址的程序，此地址未打开。")};
  EXPECT_TRUE(testing::wait_until([&] { return status() == no_program; }))
      << status().join('|').toStdString();
  EXPECT_TRUE(desktop->received().isEmpty());
}

TEST_F(DesktopOpener, TheWindowDoesNotWaitForTheOpener) {
  ASSERT_TRUE(desktop->handle(handled_schemes));
  // gio goes on only once the click has returned: a window that waited for it
  // would stop it first, and the address would never arrive.
  const QString fence = bin.filePath("fence");
  run_before_gio("while [ ! -e '" + fence + "' ]; do sleep 0.05; done");
  controls().result->setPlainText(thunder_payload);
  controls().download->click();
  QFile(fence).open(QIODevice::WriteOnly);
  ASSERT_TRUE(testing::wait_until([&] { return !desktop->received().isEmpty(); }))
      << "the click waited for the opener";
  EXPECT_EQ(desktop->received(), QStringList{thunder_payload});
}

TEST_F(DesktopOpener, AnOpenerThatHangsIsStoppedAndTheNextAddressStillGoes) {
  ASSERT_TRUE(desktop->handle(handled_schemes));
  const QString hung = bin.filePath("hung");
  run_before_gio("case \"$2\" in *hang*) echo $$ > '" + hung + "'; exec sleep 60 ;; esac");
  controls().result->setPlainText("http://x.cn/hang.mp4\nhttp://x.cn/2.mp4");
  controls().download->click();
  // A hung opener is taken to have handed its address over.
  const QStringList counted{QStringLiteral(u" 提示：已把 2 个地址交给桌面。")};
  EXPECT_TRUE(testing::wait_until([&] { return status() == counted; }, 20000))
      << status().join('|').toStdString();
  // gio answers once the handler is started, which may not have recorded yet.
  EXPECT_TRUE(testing::wait_until([&] { return desktop->received() == QStringList{"http://x.cn/2.mp4"}; }))
      << desktop->received().join('|').toStdString();
  QFile pid(hung);
  ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
  const QString process = "/proc/" + QString::fromLatin1(pid.readAll().trimmed());
  EXPECT_TRUE(testing::wait_until([&] { return !QFileInfo::exists(process); }))
      << "the hung opener still runs";
}

}  // namespace
}  // namespace mirevo
