#pragma once
// A real GNOME desktop started by the test: mutter on its headless backend
// with one virtual monitor, on a session bus of its own. Keys and the pointer
// come through mutter's remote-desktop D-Bus API, as from a remote-desktop
// client; weston-flower is another program's window.
// The seat has no keyboard and no pointer until the first event comes that
// way, and mutter offers no data-control protocol: wl-copy and wl-paste each
// map a window that takes the keyboard focus for a moment, after which it
// goes back, so a window that had it is activated once more.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QPoint>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "support/compositor_desktop.h"

namespace mirevo::testing {

class MutterDesktop : public CompositorDesktop {
 public:
  static QString missing() {
    return CompositorDesktop::missing(
        {"mutter", "dbus-daemon", "wl-copy", "wl-paste", "weston-flower", "runuser"}, "mutter");
  }

  // `program`: the window program, copied with the module beside it.
  explicit MutterDesktop(const QString& program) : CompositorDesktop(program) {
    if (!start_session_bus()) return;
    launch(compositor_, environment_, "mutter",
           {"--headless", "--wayland", "--no-x11", "--virtual-monitor",
            QString("%1x%2").arg(screen_width).arg(screen_height), "--wayland-display", "wayland-g"});
    environment_.insert("WAYLAND_DISPLAY", "wayland-g");
    environment_.insert("QT_QPA_PLATFORM", "wayland");
    ready_ = poll_until([&] { return answers(path("runtime/wayland-g")); }, desktop_start_wait_ms) &&
             start_remote_desktop(environment_.value("DBUS_SESSION_BUS_ADDRESS"));
  }
  ~MutterDesktop() { QDBusConnection::disconnectFromBus(bus_name_); }

  // A key pressed and released in the focused window: the left Shift, which
  // types nothing.
  bool press_key() { return key(left_shift, true) && key(left_shift, false); }
  // The focus to the window used before, as a person switches by keyboard.
  bool alt_tab() { return key(left_alt, true) && key(tab, true) && key(tab, false) && key(left_alt, false); }

  // A click with the left button at a point of the program's own surface.
  // mutter places a window by rules of its own, so the pointer finds the
  // window first; the release follows once the window has the press, as a
  // person's press lasts a moment.
  bool click_program(QPoint at) {
    const std::optional<QPoint> origin = program_origin();
    if (!origin) return false;
    const int positions = protocol_lines(surface_point(at));
    const int buttons = protocol_lines(".button(");
    return move_pointer(*origin + at) &&
           poll_until([&] { return protocol_lines(surface_point(at)) > positions; }, pointer_wait_ms) &&
           button(true) &&
           poll_until([&] { return protocol_lines(".button(") > buttons; }, pointer_wait_ms) && button(false);
  }

  // The clipboard, served by a wl-copy of ours until someone else takes it.
  // wl-copy's window must keep the focus until mutter has taken its copy: a
  // wl-paste started meanwhile would take the focus and have the copy
  // refused. wl-copy closes that window once the copy has taken.
  bool copy(const QString& text) {
    const int closed = copy_windows_closed();
    QProcessEnvironment logged;
    logged.insert("WAYLAND_DEBUG", "1");
    QProcess& copier =
        start("sh", {"-c", "exec wl-copy --foreground -- \"$0\" 2>>\"$1\"", text, path("home/wl-copy.log")},
              logged);
    return poll_until(
               [&] { return copy_windows_closed() > closed || copier.state() == QProcess::NotRunning; },
               desktop_start_wait_ms) &&
           clipboard() == text;
  }

  // Another program's window, which takes the focus when it appears.
  void start_other_window() { start("weston-flower", {}); }

  // How often the program's keyboard got or lost the focus so far.
  int keyboard_entries() const { return protocol_matches(keyboard_entry.pattern()); }
  int keyboard_exits() const { return protocol_matches(keyboard_exit.pattern()); }
  // Whether the keyboard focus last came to the window (or left it).
  bool has_focus() const {
    const QString log = protocol_log();
    return log.lastIndexOf(keyboard_entry) > log.lastIndexOf(keyboard_exit);
  }
  // Whether the window has drawn itself again since its keyboard focus last
  // came or went: Qt redraws it as it takes the change in.
  bool redrawn_since_focus_change() const {
    const QString log = protocol_log();
    return log.lastIndexOf(".commit()") >
           std::max(log.lastIndexOf(keyboard_entry), log.lastIndexOf(keyboard_exit));
  }
  // How often the window has drawn itself, as when it shows a new link.
  int redraws() const { return protocol_lines(".commit()"); }

 private:
  static constexpr const char* service = "org.gnome.Mutter.RemoteDesktop";
  static constexpr const char* session_interface = "org.gnome.Mutter.RemoteDesktop.Session";
  // Linux input event codes, as the remote-desktop API takes them.
  static constexpr unsigned left_shift = 42, left_alt = 56, tab = 15;
  static constexpr int left_button = 272;
  static constexpr int pointer_wait_ms = 2000;
  static constexpr int screen_width = 1280, screen_height = 800;

  // mutter ends a remote-desktop session when its client leaves the bus, so
  // the test stays connected while the desktop lives.
  bool start_remote_desktop(const QString& address) {
    bus_ = QDBusConnection::connectToBus(address, bus_name_);
    const QDBusMessage created = bus_.call(
        QDBusMessage::createMethodCall(service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession"));
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty()) return false;
    session_ = created.arguments().first().value<QDBusObjectPath>().path();
    // A key typing nothing and the pointer to the bottom right corner, where
    // no window opens: from then on the seat has a keyboard and a pointer, as
    // on any desktop.
    return call("Start", {}) && press_key() &&
           call("NotifyPointerMotionRelative", {double(screen_width), double(screen_height)});
  }
  // Each call returns once mutter has taken the event in.
  bool call(const char* method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, session_, session_interface, method);
    message.setArguments(arguments);
    return bus_.call(message).type() == QDBusMessage::ReplyMessage;
  }
  bool key(unsigned code, bool pressed) { return call("NotifyKeyboardKeycode", {code, pressed}); }
  bool button(bool pressed) { return call("NotifyPointerButton", {left_button, pressed}); }
  // Relative motion is not accelerated: past the top left corner, then on
  // from there, lands exactly.
  bool move_pointer(QPoint to) {
    return call("NotifyPointerMotionRelative", {-10000.0, -10000.0}) &&
           call("NotifyPointerMotionRelative", {double(to.x()), double(to.y())});
  }

  // The pointer over points of the screen until the program's surface says
  // where under it the pointer is.
  std::optional<QPoint> program_origin() {
    for (int y = 50; y < screen_height; y += 100)
      for (int x = 50; x < screen_width; x += 100) {
        const int seen = pointer_positions();
        if (!move_pointer({x, y})) return std::nullopt;
        if (!poll_until([&] { return pointer_positions() > seen; }, 300)) continue;
        if (const std::optional<QPoint> under = last_pointer_position()) return QPoint(x, y) - *under;
      }
    return std::nullopt;
  }
  static QString surface_point(QPoint at) {
    return QString(", %1.00000000, %2.00000000)").arg(at.x()).arg(at.y());
  }
  static inline const QRegularExpression keyboard_entry{R"(wl_keyboard@\d+\.enter\()"};
  static inline const QRegularExpression keyboard_exit{R"(wl_keyboard@\d+\.leave\()"};
  static inline const QRegularExpression pointer_position{
      R"(wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+|motion\(\d+), (-?\d+)\.\d+, (-?\d+)\.\d+\))"};
  int pointer_positions() const { return protocol_matches(pointer_position.pattern()); }
  std::optional<QPoint> last_pointer_position() const {
    std::optional<QPoint> last;
    for (const QRegularExpressionMatch& match : pointer_position.globalMatch(protocol_log()))
      last = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    return last;
  }

  int copy_windows_closed() const {
    return matches(file_text(path("home/wl-copy.log")), R"(-> xdg_toplevel@\d+\.destroy\(\))");
  }
  QString protocol_log() const { return file_text(protocol_log_path()); }
  int protocol_matches(const QString& pattern) const { return matches(protocol_log(), pattern); }
  static int matches(const QString& text, const QString& pattern) {
    int count = 0;
    for ([[maybe_unused]] const QRegularExpressionMatch& match :
         QRegularExpression(pattern).globalMatch(text))
      ++count;
    return count;
  }

  const QString bus_name_ = "mutter-desktop-" + path(QString());
  QDBusConnection bus_{bus_name_};
  QString session_;
};

}  // namespace mirevo::testing
