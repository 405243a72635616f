#include "ui/desktop_platform.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include "ui/instance_socket.h"
#include "ui/qt_wayland.h"

namespace mirevo {
namespace {

// Whether the compositor lets a program read the clipboard without a surface
// of its own (the data-control protocol, which wl-paste uses when offered).
// Without it wl-paste briefly shows a surface to get the keyboard focus, and
// that would reactivate the window at every reading.
bool compositor_offers_data_control() {
  const WaylandGlobals offered(qt_wayland_display());
  return offered.offers("zwlr_data_control_manager_v1") || offered.offers("ext_data_control_manager_v1");
}

}  // namespace

DesktopPlatform::DesktopPlatform()
    : wayland_(is_wayland_platform(QGuiApplication::platformName())),
      display_(display_identity(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                                qEnvironmentVariable("WAYLAND_DISPLAY"))) {
  if (wayland_ && compositor_offers_data_control())
    clipboard_reader_ = QStandardPaths::findExecutable(QStringLiteral("wl-paste"));
}

CopyChecks DesktopPlatform::copy_checks() const {
  if (!wayland_) return {};
  CopyChecks checks{clipboard_reader_, {}, true};
  // Without data control wl-paste would take the focus with a surface of its
  // own, and every reading would activate the window again.
  if (clipboard_reader_.isEmpty()) checks.ask_compositor = ask_whether_copy_was_taken;
  return checks;
}

const DesktopPlatform& DesktopPlatform::current() {
  static const DesktopPlatform platform;
  return platform;
}

}  // namespace mirevo
