#pragma once
// A real Wayland desktop started by the test: sway on its headless backend,
// with wl-clipboard for the clipboard, swaymsg to switch workspaces (a focus
// change without a click or key, as by keyboard) and wtype for a key press.
// sway refuses to run as root, so as root the desktop and every program on it
// run as the unprivileged user scripts/deps makes; the program is copied where
// that user can run it.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "support/desktop_processes.h"

namespace mirevo::testing {

class WaylandDesktop : public DesktopProcesses {
 public:
  static constexpr const char* test_user = "mirevo-test";

  // Empty when the desktop can run here, else what is missing.
  static QString missing() {
    for (const char* tool : {"sway", "swaymsg", "wl-copy", "wl-paste", "wtype", "runuser"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) return QString("needs %1").arg(tool);
    if (as_root() && getpwnam(test_user) == nullptr)
      return QString("sway refuses root; needs the user %1 (scripts/deps makes it)").arg(test_user);
    return {};
  }

  // `program`: the window program, copied with the module beside it.
  explicit WaylandDesktop(const QString& program)
      : DesktopProcesses(QProcessEnvironment(), as_root() ? test_user : QString()) {
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    const QDir root(folder_.path());
    for (const char* sub : {"home", "runtime", "bin"}) root.mkpath(sub);
    for (const QFileInfo& file :
         QDir(QFileInfo(program).path()).entryInfoList({"mirevo", "*.so"}, QDir::Files))
      QFile::copy(file.filePath(), root.filePath("bin/" + file.fileName()));
    program_ = root.filePath("bin/mirevo");
    QFile config(root.filePath("home/sway.config"));
    config.open(QIODevice::WriteOnly);
    config.write(
        "output HEADLESS-1 resolution 1280x800\nxwayland disable\nfocus_on_window_activation focus\n");
    config.close();
    give_to_test_user(root);
    QFile::setPermissions(root.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    environment_.insert("HOME", root.filePath("home"));
    environment_.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    environment_.insert("XDG_CONFIG_HOME", root.filePath("home/config"));
    environment_.insert("PATH", qEnvironmentVariable("PATH"));
    environment_.insert("LANG", "C.UTF-8");
    // A sanitised build's programs keep the test's sanitiser settings.
    for (const char* key : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (qEnvironmentVariableIsSet(key)) environment_.insert(key, qEnvironmentVariable(key));
    QProcessEnvironment compositor = environment_;
    compositor.insert("WLR_BACKENDS", "headless");
    compositor.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    compositor.insert("WLR_RENDERER", "pixman");
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    launch(compositor_, compositor, "sway", {"-c", root.filePath("home/sway.config")});
    ready_ = poll_until(
        [&] {
          const QStringList sockets = QDir(root.filePath("runtime")).entryList({"wayland-*"}, QDir::System);
          const QStringList ipc = QDir(root.filePath("runtime")).entryList({"sway-ipc.*.sock"}, QDir::System);
          for (const QString& socket : sockets) {
            if (socket.endsWith(".lock") || ipc.isEmpty()) continue;
            environment_.insert("WAYLAND_DISPLAY", socket);
            environment_.insert("SWAYSOCK", root.filePath("runtime/" + ipc.first()));
            return true;
          }
          return false;
        },
        desktop_start_wait_ms);
    environment_.insert("QT_QPA_PLATFORM", "wayland");
  }
  ~WaylandDesktop() {
    stop_started();
    stop(compositor_);
  }

  bool ready() const { return ready_; }
  // What sway said, to tell why it did not start.
  QString compositor_output() { return QString::fromUtf8(compositor_.readAll().right(2000)); }
  const QString& program() const { return program_; }

  // The clipboard, served by a wl-copy of ours until someone else takes it.
  bool copy(const QString& text) {
    start("wl-copy", {"--foreground", "--", text});
    return poll_until([&] { return clipboard() == text; }, 5000);
  }
  QString clipboard() const { return run("wl-paste", {"--no-newline"}).out; }

  // Away to an empty workspace and back: the window is focused again without
  // a click or key press in it, as after a switch by keyboard.
  bool switch_away() const { return run("swaymsg", {"workspace", "2"}).ok; }
  bool switch_back() const { return run("swaymsg", {"workspace", "1"}).ok; }
  // A key press in the focused window (wtype waits until the window has the
  // keyboard it brings).
  bool press_key() const { return run("wtype", {"-s", "400", "-k", "Shift_L", "-s", "200"}).ok; }
  // The windows the program shows (the main window, a login window).
  int windows_of(const QString& app_id) const {
    return run("swaymsg", {"-t", "get_tree"}).out.count(QString("\"app_id\": \"%1\"").arg(app_id));
  }

 private:
  static bool as_root() { return geteuid() == 0; }

  static void give_to_test_user(const QDir& root) {
    if (!as_root()) return;
    const passwd* user = getpwnam(test_user);
    for (const char* sub : {"home", "runtime", "bin", "home/sway.config", "bin/mirevo"}) {
      [[maybe_unused]] const int changed =
          chown(QFile::encodeName(root.filePath(sub)).constData(), user->pw_uid, user->pw_gid);
    }
  }

  QTemporaryDir folder_;
  QProcess compositor_;
  QString program_;
  bool ready_ = false;
};

}  // namespace mirevo::testing
