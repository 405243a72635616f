#pragma once
// A real Wayland desktop started by the test: sway on its headless backend,
// with wl-clipboard for the clipboard, swaymsg to move the focus (a change
// without a click or key, as by keyboard), wtype for a key press, a pointer
// device of the test's own for clicks, and weston-flower as another program's
// window on the same workspace.
// sway refuses to run as root: see compositor_desktop.h for the folder, the
// user and the clipboard all the Wayland desktops share.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "support/compositor_desktop.h"
#include "support/virtual_pointer.h"

namespace mirevo::testing {

class WaylandDesktop : public CompositorDesktop {
 public:
  // Empty when the desktop can run here, else what is missing.
  static QString missing() {
    return CompositorDesktop::missing(
        {"sway", "swaymsg", "wl-copy", "wl-paste", "wtype", "weston-flower", "runuser"}, "sway");
  }

  // `program`: the window program, copied with the module beside it.
  explicit WaylandDesktop(const QString& program) : CompositorDesktop(program) {
    QFile config(path("home/sway.config"));
    config.open(QIODevice::WriteOnly);
    config.write(
        "output HEADLESS-1 resolution 1280x800\nxwayland disable\nfocus_on_window_activation focus\n");
    config.close();
    give_to_test_user({"home/sway.config"});

    QProcessEnvironment compositor = environment_;
    compositor.insert("WLR_BACKENDS", "headless");
    compositor.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    compositor.insert("WLR_RENDERER", "pixman");
    launch(compositor_, compositor, "sway", {"-c", path("home/sway.config")});
    const QDir runtime(path("runtime"));
    ready_ = poll_until(
        [&] {
          const QStringList sockets = runtime.entryList({"wayland-*"}, QDir::System);
          const QStringList ipc = runtime.entryList({"sway-ipc.*.sock"}, QDir::System);
          for (const QString& socket : sockets) {
            if (socket.endsWith(".lock") || ipc.isEmpty()) continue;
            environment_.insert("WAYLAND_DISPLAY", socket);
            socket_ = runtime.filePath(socket);
            environment_.insert("SWAYSOCK", runtime.filePath(ipc.first()));
            return true;
          }
          return false;
        },
        desktop_start_wait_ms);
    environment_.insert("QT_QPA_PLATFORM", "wayland");
  }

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

  QString socket_;
  std::optional<VirtualPointer> pointer_;
};

}  // namespace mirevo::testing
