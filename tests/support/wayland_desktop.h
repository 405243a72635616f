#pragma once
// A real Wayland desktop started by the test: sway on its headless backend,
// with wl-clipboard for the clipboard, swaymsg to move the focus (a change
// without a click or key, as by keyboard), wtype for a key press, a pointer
// device of the test's own for clicks, and weston-flower as another program's
// window on the same workspace.
// sway refuses to run as root, so as root the desktop and every program on it
// run as the unprivileged user scripts/deps makes; the program is copied where
// that user can run it.
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "support/desktop_processes.h"
#include "support/virtual_pointer.h"

namespace mirevo::testing {

class WaylandDesktop : public DesktopProcesses {
 public:
  static constexpr const char* test_user = "mirevo-test";

  // Empty when the desktop can run here, else what is missing.
  static QString missing() {
    for (const char* tool : {"sway", "swaymsg", "wl-copy", "wl-paste", "wtype", "weston-flower", "runuser"})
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
            socket_ = root.filePath("runtime/" + socket);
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
  // The program's Wayland requests and events (WAYLAND_DEBUG), for
  // start_logged; written by the desktop's user.
  QString protocol_log_path() const { return QDir(folder_.path()).filePath("home/protocol.log"); }
  // What sway said, to tell why it did not start.
  QString compositor_output() { return QString::fromUtf8(compositor_.readAll().right(2000)); }
  const QString& program() const { return program_; }

  // Starts the program with its Wayland protocol written to protocol_log_path().
  QProcess& start_logged(const QString& program, const QProcessEnvironment& extra) {
    QProcessEnvironment logged = extra;
    logged.insert("WAYLAND_DEBUG", "1");
    return start("sh", {"-c", "exec \"$0\" 2>>\"$1\"", program, protocol_log_path()}, logged);
  }
  // How often the program's log holds `line_part`, such as the selection it
  // asks the compositor to set.
  int protocol_lines(const QString& line_part) const {
    QFile log(protocol_log_path());
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(log.readAll().count(line_part.toUtf8()));
  }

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
  // The focus to a window of the same workspace, as a keyboard shortcut moves it.
  bool focus(const QString& app_id) const {
    return run("swaymsg", {QString("[app_id=\"%1\"] focus").arg(app_id)}).ok;
  }
  // Beside the other windows instead of floating over them.
  bool tile(const QString& app_id) const {
    return run("swaymsg", {QString("[app_id=\"%1\"] floating disable").arg(app_id)}).ok;
  }
  // A key press in the focused window (wtype waits until the window has the
  // keyboard it brings).
  bool press_key() const { return run("wtype", {"-s", "400", "-k", "Shift_L", "-s", "200"}).ok; }
  // A key pressed now in the focused window and released a moment later, as
  // the modifier of a keyboard shortcut that moves the focus is: the window
  // that gets the focus meanwhile learns of the press only from
  // wl_keyboard.enter and gets the release as an event.
  void hold_key() { start("wtype", {"-P", "Shift_L", "-s", "2000", "-p", "Shift_L"}); }

  // Another program's window on this workspace, which takes the focus.
  static constexpr const char* other_app_id = "org.freedesktop.weston.flower";
  bool start_other_window() {
    start("weston-flower", {});
    return poll_until([&] { return windows_of(other_app_id) == 1; });
  }

  // A pointer device stays plugged in from here on, as on any desktop.
  bool plug_in_pointer() {
    pointer_.emplace(socket_);
    return pointer_->plugged_in();
  }
  // A click with the left button at a point of the window's own surface.
  bool click(const QString& app_id, QPoint at) const {
    const std::optional<QPoint> origin = surface_origin(app_id);
    if (!origin) return false;
    const QPoint screen = *origin + at;
    return run("swaymsg",
               {"seat", "-", "cursor", "set", QString::number(screen.x()), QString::number(screen.y())})
               .ok &&
           run("swaymsg", {"seat", "-", "cursor", "press", "button1"}).ok &&
           run("swaymsg", {"seat", "-", "cursor", "release", "button1"}).ok;
  }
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

  // Where the window's surface begins on the screen: sway centres a surface
  // smaller than its tile.
  std::optional<QPoint> surface_origin(const QString& app_id) const {
    std::optional<QPoint> found;
    std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
      if (node["app_id"].toString() == app_id) {
        const QJsonObject rect = node["rect"].toObject();
        const QJsonObject content = node["window_rect"].toObject();
        const QJsonObject surface = node["geometry"].toObject();
        found = QPoint(rect["x"].toInt() + content["x"].toInt() +
                           (content["width"].toInt() - surface["width"].toInt()) / 2,
                       rect["y"].toInt() + content["y"].toInt() +
                           (content["height"].toInt() - surface["height"].toInt()) / 2);
      }
      for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node[children].toArray()) visit(child.toObject());
    };
    visit(QJsonDocument::fromJson(run("swaymsg", {"-t", "get_tree"}).out.toUtf8()).object());
    return found;
  }

  QTemporaryDir folder_;
  QString socket_;
  std::optional<VirtualPointer> pointer_;
  QProcess compositor_;
  QString program_;
  bool ready_ = false;
};

}  // namespace mirevo::testing
