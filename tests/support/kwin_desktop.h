#pragma once
// A real KDE Plasma compositor started by the test: KWin 5.27 on its virtual
// (headless) backend on a session bus of its own, with wl-clipboard for the
// clipboard (KWin offers data control, so no focus is needed to copy or
// read), a KWin script over D-Bus to move the focus (as Alt+Tab or a taskbar
// click moves it: the window gets no input event), keys and clicks from
// kwin_fake_input.c over KWin's fake-input protocol, and weston-flower as
// another program's window.
// The packaged kwin_wayland carries a file capability these machines refuse
// to run with; the copy in the desktop's folder has none. The folder, the
// user and the clipboard are compositor_desktop.h's.
#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>
#include <optional>

#include "support/compositor_desktop.h"

namespace mirevo::testing {

class KwinDesktop : public CompositorDesktop {
 public:
  // Empty when the desktop can run here, else what is missing.
  static QString missing() {
    return CompositorDesktop::missing(
        {"kwin_wayland", "dbus-daemon", "gdbus", "wl-copy", "wl-paste", "weston-flower", "runuser"}, "KWin");
  }

  // `program`: the window program, copied with the module beside it;
  // `fake_input`: the tests' fake-input client.
  KwinDesktop(const QString& program, const QString& fake_input) : CompositorDesktop(program) {
    const QString kwin = copy_to_bin(QStandardPaths::findExecutable("kwin_wayland"), "kwin_wayland");
    fake_input_ = copy_to_bin(fake_input, "kwin_fake_input");
    if (!start_session_bus()) return;
    QProcessEnvironment compositor = environment_;
    compositor.insert("KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1");
    launch(compositor_, compositor, kwin,
           {"--virtual", "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", "--width", "1280",
            "--height", "800", "--socket", socket_name});
    environment_.insert("WAYLAND_DISPLAY", socket_name);
    const QString socket = path(QString("runtime/") + socket_name);
    ready_ = poll_until(
        [&] {
          return QFileInfo::exists(socket) && answers(socket) &&
                 call_kwin("/Scripting", "org.kde.kwin.Scripting.isScriptLoaded", {"mirevo-test"}).ok;
        },
        desktop_start_wait_ms);
    environment_.insert("QT_QPA_PLATFORM", "wayland");
  }

  // The focus to the window of `resource_class` (an application's id), as
  // Alt+Tab or a taskbar click moves it, without an input event in the window.
  bool focus(const QString& resource_class) {
    return run_script(QString(focus_script).arg(quoted(resource_class))) == "active";
  }
  // The resource class of the window that has the focus ("" for none).
  QString active_window() {
    const char* script = "return workspace.activeClient ? workspace.activeClient.resourceClass : '';";
    return run_script(script).value_or("?");
  }
  // The windows of `resource_class` (the main window, a login window).
  int windows_of(const QString& resource_class) {
    const std::optional<QString> count =
        run_script(QString("return windowsOf(%1).length;").arg(quoted(resource_class)));
    return count ? count->toInt() : -1;
  }

  // A key press and release (the left Shift) in the focused window.
  bool press_key() const { return run(fake_input_, {"key", "42"}).ok; }
  // A pointer device stays plugged in from here on, as on any desktop, so
  // that the windows have their pointer before the first click.
  bool plug_in_pointer() {
    QProcess& device = start(fake_input_, {"hold"}, {}, QProcess::SeparateChannels);
    return device.waitForReadyRead(5000) && device.readLine().startsWith("plugged in");
  }
  // A click with the left button at a point of the window's own surface.
  bool click(const QString& resource_class, QPoint at) {
    const std::optional<QPoint> origin = surface_origin(resource_class);
    if (!origin) return false;
    const QPoint screen = *origin + at;
    return run(fake_input_, {"click", QString::number(screen.x()), QString::number(screen.y())}).ok;
  }

  // Another program's window, which takes the focus.
  static constexpr const char* other_app_id = "org.freedesktop.weston.flower";
  bool start_other_window() {
    start("weston-flower", {});
    return poll_until([&] { return windows_of(other_app_id) == 1; });
  }

 private:
  static constexpr const char* socket_name = "wayland-k";
  // Every script begins with this: an application's windows by its resource
  // class (its Wayland app id), leaving out its menus and tooltips.
  static constexpr const char* script_preamble = R"(function windowsOf(resourceClass) {
  const found = [];
  const clients = workspace.clientList();
  for (let i = 0; i < clients.length; ++i)
    if (clients[i].resourceClass == resourceClass && (clients[i].normalWindow || clients[i].dialog))
      found.push(clients[i]);
  return found;
}
)";
  static constexpr const char* focus_script = R"(const found = windowsOf(%1);
if (found.length == 0) return "none";
workspace.activeClient = found[0];
return workspace.activeClient == found[0] ? "active" : "refused";
)";
  static constexpr const char* origin_script = R"(const found = windowsOf(%1);
if (found.length == 0) return "";
const surface = found[0].bufferGeometry;
return Math.round(surface.x) + " " + Math.round(surface.y);
)";

  // Where the window's surface begins on the screen: its buffer's place
  // (KWin here has no decoration of its own to draw around it).
  std::optional<QPoint> surface_origin(const QString& resource_class) {
    const std::optional<QString> place = run_script(QString(origin_script).arg(quoted(resource_class)));
    const QStringList xy = place.value_or("").split(' ');
    if (xy.size() != 2) return std::nullopt;
    return QPoint(xy[0].toInt(), xy[1].toInt());
  }

  // Runs `body` (the body of a JavaScript function, which may call
  // windowsOf(resourceClass) for an application's windows) as a KWin script
  // and returns what it returned, which KWin's output shows as the script
  // prints it. KWin reads and runs a script after the call that starts it
  // has returned, so the answer is waited for in the output.
  std::optional<QString> run_script(const QString& body) {
    const QString name = QString("mirevo-test-%1").arg(++scripts_);
    const QString marker = name + " returned: ";
    const QString file = path("home/" + name + ".js");
    QFile script(file);
    script.open(QIODevice::WriteOnly);
    script.write(
        (script_preamble + QString("print(%1 + (function () {\n%2})());\n").arg(quoted(marker), body))
            .toUtf8());
    script.close();
    const Outcome loaded = call_kwin("/Scripting", "org.kde.kwin.Scripting.loadScript", {file, name});
    const QRegularExpressionMatch id = QRegularExpression(R"(^\((\d+),\))").match(loaded.out);
    std::optional<QString> answer;
    if (loaded.ok && id.hasMatch() && call_kwin("/" + id.captured(1), "org.kde.kwin.Script.run", {}).ok) {
      poll_until([&] {
        const QString output = file_text(path("compositor.log"));
        const qsizetype at = output.indexOf(marker);
        if (at < 0) return false;
        const qsizetype end = output.indexOf('\n', at);
        if (end < 0) return false;
        const qsizetype from = at + marker.size();
        answer = output.mid(from, end - from);
        return true;
      });
    }
    call_kwin("/Scripting", "org.kde.kwin.Scripting.unloadScript", {name});
    return answer;
  }
  // A method of KWin's on its session bus, called as the desktop's user.
  Outcome call_kwin(const QString& object, const QString& method, const QStringList& arguments) const {
    return run("gdbus", QStringList{"call", "--session", "--dest", "org.kde.KWin", "--object-path", object,
                                    "--method", method}
                            << arguments);
  }
  // A JavaScript string literal.
  static QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n");
    return '"' + escaped + '"';
  }

  QString fake_input_;
  int scripts_ = 0;
};

}  // namespace mirevo::testing
