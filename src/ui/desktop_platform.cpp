#include "ui/desktop_platform.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QStandardPaths>
#include <string_view>

#include "ui/instance_socket.h"

namespace mirevo {
namespace {

// Whether the compositor lets a program read the clipboard without a surface
// of its own (the data-control protocol, which wl-paste uses when offered).
// Without it wl-paste briefly shows a surface to get the keyboard focus, and
// that would reactivate the window at every reading.
bool compositor_offers_data_control() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  static const wl_registry_listener listener{
      [](void* offered, wl_registry*, uint32_t, const char* interface, uint32_t) {
        const std::string_view name(interface);
        if (name == "zwlr_data_control_manager_v1" || name == "ext_data_control_manager_v1")
          *static_cast<bool*>(offered) = true;
      },
      [](void*, wl_registry*, uint32_t) {}};
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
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
