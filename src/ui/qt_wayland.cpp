#include "ui/qt_wayland.h"

#include <qpa/qplatformnativeinterface.h>

#include <QGuiApplication>
#include <algorithm>

#include "ui/instance_socket.h"

namespace mirevo {

wl_display* qt_wayland_display() {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr || !is_wayland_platform(QGuiApplication::platformName())) return nullptr;
  return static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
}

wl_surface* qt_wayland_surface(QWindow& window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr || qt_wayland_display() == nullptr) return nullptr;
  return static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
}

WaylandGlobals::WaylandGlobals(wl_display* display) : display_(display) {
  if (display_ == nullptr) return;
  queue_ = wl_display_create_queue(display_);
  auto* on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(on_queue), queue_);
  registry_ = wl_display_get_registry(on_queue);
  wl_proxy_wrapper_destroy(on_queue);
  static const wl_registry_listener listener{global_added, global_removed};
  wl_registry_add_listener(registry_, &listener, this);
  round_trip();
}

WaylandGlobals::~WaylandGlobals() {
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (queue_ != nullptr) wl_event_queue_destroy(queue_);
}

void WaylandGlobals::global_added(void* data, wl_registry*, uint32_t name, const char* interface,
                                  uint32_t version) {
  static_cast<WaylandGlobals*>(data)->globals_.push_back({interface, name, version});
}

bool WaylandGlobals::offers(std::string_view interface) const {
  return std::any_of(globals_.begin(), globals_.end(),
                     [&](const Global& global) { return global.interface == interface; });
}

void* WaylandGlobals::bind(const wl_interface& interface, uint32_t version) {
  for (const Global& global : globals_) {
    if (global.interface == interface.name)
      return wl_registry_bind(registry_, global.name, &interface, std::min(version, global.version));
  }
  return nullptr;
}

void WaylandGlobals::round_trip() {
  if (queue_ != nullptr) wl_display_roundtrip_queue(display_, queue_);
}

}  // namespace mirevo
