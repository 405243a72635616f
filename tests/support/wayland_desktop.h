#pragma once
// A real Wayland desktop started by the test: sway on its headless backend,
// with wl-clipboard for the clipboard, swaymsg to switch workspaces (a focus
// change without a click or key, as by keyboard) and wtype for a key press.
// sway refuses to run as root, so as root the desktop and every program on it
// run as the unprivileged user scripts/deps makes; the program is copied where
// that user can run it.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "support/x_desktop.h"

namespace mirevo::testing {

class WaylandDesktop {
 public:
  static constexpr const char* test_user = "mirevo-test";

  // Empty when the desktop can run here, else what is missing.
  static QString missing() {
    for (const char* tool : {"sway", "swaymsg", "wl-copy", "wl-paste", "wtype", "runuser"})
      if (QStandardPaths::findExecutable(tool).isEmpty()) return QString("needs %1").arg(tool);
    if (geteuid() == 0 && getpwnam(test_user) == nullptr)
      return QString("sway refuses root; needs the user %1 (scripts/deps makes it)").arg(test_user);
    return {};
  }

  // `program`: the window program, copied with the module beside it.
  explicit WaylandDesktop(const QString& program) {
    folder_.setAutoRemove(true);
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
    start_as_user(compositor_, compositor, "sway", {"-c", root.filePath("home/sway.config")});
    ready_ = poll_until([&] {
      const QStringList sockets = QDir(root.filePath("runtime")).entryList({"wayland-*"}, QDir::System);
      const QStringList ipc = QDir(root.filePath("runtime")).entryList({"sway-ipc.*.sock"}, QDir::System);
      for (const QString& socket : sockets) {
        if (socket.endsWith(".lock") || ipc.isEmpty()) continue;
        environment_.insert("WAYLAND_DISPLAY", socket);
        environment_.insert("SWAYSOCK", root.filePath("runtime/" + ipc.first()));
        return true;
      }
      return false;
    });
    environment_.insert("QT_QPA_PLATFORM", "wayland");
  }
  ~WaylandDesktop() {
    for (auto& process : started_) stop(*process);
    stop(compositor_);
  }
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  bool ready() const { return ready_; }
  // What sway said, to tell why it did not start.
  QString compositor_output() { return QString::fromUtf8(compositor_.readAll().right(2000)); }
  const QString& program() const { return program_; }

  // Runs a tool on this desktop and waits for it.
  XDesktop::Outcome run(const QString& tool, const QStringList& arguments, int timeout_ms = 5000) {
    QProcess process;
    start_as_user(process, environment_, tool, arguments);
    if (!process.waitForFinished(timeout_ms)) {
      stop(process);
      return {};
    }
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput())};
  }

  // Starts a program that keeps running on this desktop; stopped with it.
  QProcess& start(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& extra = {}) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = environment_;
    for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
    start_as_user(*process, environment, program, arguments);
    started_.push_back(std::move(process));
    return *started_.back();
  }

  // The clipboard, served by a wl-copy of ours until someone else takes it.
  bool copy(const QString& text) {
    start("wl-copy", {"--foreground", "--", text});
    return poll_until([&] { return clipboard() == text; }, 5000);
  }
  QString clipboard() { return run("wl-paste", {"--no-newline"}).out; }

  // Away to an empty workspace and back: the window is focused again without
  // a click or key press in it, as after a switch by keyboard.
  bool switch_away() { return run("swaymsg", {"workspace", "2"}).ok; }
  bool switch_back() { return run("swaymsg", {"workspace", "1"}).ok; }
  // A key press in the focused window (wtype waits until the window has the
  // keyboard it brings).
  bool press_key() { return run("wtype", {"-s", "400", "-k", "Shift_L", "-s", "200"}).ok; }
  // The windows the program shows (the main window, a login window).
  int windows_of(const QString& app_id) {
    return run("swaymsg", {"-t", "get_tree"}).out.count(QString("\"app_id\": \"%1\"").arg(app_id));
  }

 private:
  static bool as_root() { return geteuid() == 0; }

  void give_to_test_user(const QDir& root) const {
    if (!as_root()) return;
    const passwd* user = getpwnam(test_user);
    for (const char* sub : {"home", "runtime", "bin", "home/sway.config", "bin/mirevo"}) {
      [[maybe_unused]] const int changed =
          chown(QFile::encodeName(root.filePath(sub)).constData(), user->pw_uid, user->pw_gid);
    }
  }

  // In a session of its own, so that stopping it stops all it started.
  static void start_as_user(QProcess& process, const QProcessEnvironment& environment, const QString& program,
                            const QStringList& arguments) {
    process.setChildProcessModifier([] { setsid(); });
    if (!as_root()) {
      process.setProcessEnvironment(environment);
      process.start(program, arguments);
    } else {
      QStringList command{"-u", test_user, "--", "env", "-i"};
      for (const QString& entry : environment.toStringList()) command << entry;
      process.start("runuser", command << program << arguments);
    }
    process.waitForStarted(5000);
  }
  static void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(5000);
  }

  QTemporaryDir folder_;
  QProcessEnvironment environment_;
  QProcess compositor_;
  std::vector<std::unique_ptr<QProcess>> started_;
  QString program_;
  bool ready_ = false;
};

}  // namespace mirevo::testing
