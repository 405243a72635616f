#pragma once
// What the Wayland desktops the tests start (sway, KWin, mutter) share: a
// folder of their own with a home, a private runtime folder and a copy of the
// window program, all for the desktop's user; the environment every program
// on the desktop gets; the program started with its Wayland protocol logged;
// and the clipboard through wl-clipboard.
// The compositors refuse to run as root or are best run as a plain user, so as
// root the desktop and every program on it run as the unprivileged user
// scripts/deps makes; the programs are copied where that user can run them.
#include <pwd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <initializer_list>
#include <optional>
#include <string>

#include "support/desktop_processes.h"

namespace mirevo::testing {

class CompositorDesktop : public DesktopProcesses {
 public:
  static constexpr const char* test_user = "mirevo-test";

  bool ready() const { return ready_; }
  const QString& program() const { return program_; }
  // What the compositor said, to tell why it did not start.
  QString compositor_output() const { return file_text(path("compositor.log")).right(2000); }

  // The program's Wayland requests and events (WAYLAND_DEBUG), for
  // start_logged; written by the desktop's user.
  QString protocol_log_path() const { return path("home/protocol.log"); }
  // Starts the program with its Wayland protocol written to protocol_log_path().
  QProcess& start_logged(const QString& program, const QProcessEnvironment& extra) {
    QProcessEnvironment logged = extra;
    logged.insert("WAYLAND_DEBUG", "1");
    return start("sh", {"-c", "exec \"$0\" 2>>\"$1\"", program, protocol_log_path()}, logged);
  }
  // How often the program's log holds `line_part`, such as the selection it
  // asks the compositor to set.
  int protocol_lines(const QString& line_part) const {
    return static_cast<int>(file_text(protocol_log_path()).count(line_part));
  }

  // The clipboard, served by a wl-copy of ours until someone else takes it.
  bool copy(const QString& text) {
    start("wl-copy", {"--foreground", "--", text});
    return poll_until([&] { return clipboard() == text; }, 5000);
  }
  // The clipboard's text, or nothing when it holds none: wl-paste says so on
  // sway and never answers on KWin, so an answer that does not come within
  // the bound counts as an empty clipboard (a served one answers at once).
  std::optional<QString> clipboard() const {
    const Outcome pasted = run("wl-paste", {"--no-newline"}, clipboard_read_ms);
    if (!pasted.ok) return std::nullopt;
    return pasted.out;
  }
  // For failure messages: the text in quotes, or "empty".
  static std::string shown(const std::optional<QString>& text) {
    return text ? "\"" + text->toStdString() + "\"" : std::string("empty");
  }

 protected:
  static constexpr int clipboard_read_ms = 2000;

  // Empty when the desktop can run here, else what is missing.
  static QString missing(std::initializer_list<const char*> tools, const char* compositor) {
    for (const char* tool : tools)
      if (QStandardPaths::findExecutable(tool).isEmpty()) return QString("needs %1").arg(tool);
    if (as_root() && getpwnam(test_user) == nullptr)
      return QString("%1 runs as a plain user; needs the user %2 (scripts/deps makes it)")
          .arg(compositor, test_user);
    return {};
  }

  // `program`: the window program, copied with the module beside it.
  explicit CompositorDesktop(const QString& program)
      : DesktopProcesses(QProcessEnvironment(), as_root() ? test_user : QString()) {
    // MIREVO_DEBUG_KEEP=1 keeps the folder, with the compositor's output and
    // the program's protocol, to look into a failure.
    folder_.setAutoRemove(!qEnvironmentVariableIsSet("MIREVO_DEBUG_KEEP"));
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    const QDir root(folder_.path());
    for (const char* sub : {"home", "runtime", "bin"}) root.mkpath(sub);
    for (const QFileInfo& file :
         QDir(QFileInfo(program).path()).entryInfoList({"mirevo", "*.so"}, QDir::Files))
      QFile::copy(file.filePath(), root.filePath("bin/" + file.fileName()));
    program_ = root.filePath("bin/mirevo");
    give_to_test_user({"home", "runtime", "bin", "bin/mirevo"});
    QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    environment_.insert("HOME", root.filePath("home"));
    environment_.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    environment_.insert("XDG_CONFIG_HOME", root.filePath("home/config"));
    environment_.insert("PATH", qEnvironmentVariable("PATH"));
    environment_.insert("LANG", "C.UTF-8");
    // A sanitised build's programs keep the test's sanitiser settings.
    for (const char* key : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (qEnvironmentVariableIsSet(key)) environment_.insert(key, qEnvironmentVariable(key));
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.setStandardOutputFile(root.filePath("compositor.log"));
  }
  ~CompositorDesktop() {
    stop_started();
    stop(compositor_);
  }

  // A file or folder of the desktop's own folder.
  QString path(const QString& relative) const { return QDir(folder_.path()).filePath(relative); }
  // Copies a program into bin/ where the desktop's user can run it.
  QString copy_to_bin(const QString& program, const QString& name) {
    const QString copied = path("bin/" + name);
    QFile::copy(program, copied);
    give_to_test_user({"bin/" + name});
    return copied;
  }
  // A session bus of the desktop's own, listening in the runtime folder
  // (whence it goes with the folder), for the compositor and every program
  // started after it. It lets in the test too, which as root is not the
  // bus's user. False when it did not start.
  bool start_session_bus() {
    QFile config(path("home/bus.conf"));
    config.open(QIODevice::WriteOnly);
    config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
)");
    config.close();
    give_to_test_user({"home/bus.conf"});
    const QString address = "unix:path=" + path("runtime/bus");
    start("dbus-daemon", {"--nofork", "--config-file=" + path("home/bus.conf"), "--address=" + address});
    if (!poll_until([&] { return QFileInfo::exists(path("runtime/bus")); }, desktop_start_wait_ms))
      return false;
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
  }
  static QString file_text(const QString& file) {
    QFile text(file);
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
  }
  // Files of the folder made the desktop user's (as root; otherwise they are already).
  void give_to_test_user(std::initializer_list<QString> relative) const {
    if (!as_root()) return;
    const passwd* user = getpwnam(test_user);
    for (const QString& sub : relative) {
      [[maybe_unused]] const int changed =
          chown(QFile::encodeName(path(sub)).constData(), user->pw_uid, user->pw_gid);
    }
  }
  // Whether a Wayland client is answered at the socket (a full path).
  static bool answers(const QString& socket) {
    wl_display* display = wl_display_connect(QFile::encodeName(socket).constData());
    if (display == nullptr) return false;
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_display_disconnect(display);
    return answered;
  }
  static bool as_root() { return geteuid() == 0; }

  QProcess compositor_;  // started by the desktop, its output in compositor.log
  bool ready_ = false;

 private:
  QTemporaryDir folder_;
  QString program_;
};

}  // namespace mirevo::testing
