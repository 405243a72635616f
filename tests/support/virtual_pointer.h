#pragma once
// A pointer device on a wlroots compositor (sway) for as long as this object
// lives. A headless sway has no input devices, so its seat offers programs no
// pointer and `swaymsg seat - cursor press` reaches no window; with this
// device plugged in, the seat's cursor commands click as a mouse would.
//
// The virtual-pointer protocol ships with no Debian package a test could
// generate code from, and only its one request is needed here, so the two
// interfaces are written out by hand: the request is
// zwlr_virtual_pointer_manager_v1.create_virtual_pointer(seat, new id).
#include <wayland-client.h>

#include <QFile>
#include <QString>
#include <cstring>

namespace mirevo::testing {

namespace virtual_pointer_protocol {

// Nothing is ever sent on the pointer itself: it is destroyed with the connection.
inline const wl_interface pointer{"zwlr_virtual_pointer_v1", 1, 0, nullptr, 0, nullptr};
inline const wl_interface* create_arguments[] = {&wl_seat_interface, &pointer};
inline const wl_message manager_requests[] = {{"create_virtual_pointer", "?on", create_arguments}};
inline const wl_interface manager{"zwlr_virtual_pointer_manager_v1", 1, 1, manager_requests, 0, nullptr};

}  // namespace virtual_pointer_protocol

class VirtualPointer {
 public:
  // `socket`: the compositor's socket, a full path.
  explicit VirtualPointer(const QString& socket)
      : display_(wl_display_connect(QFile::encodeName(socket).constData())) {
    if (display_ == nullptr) return;
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &listener, this);
    wl_display_roundtrip(display_);
    if (manager_ != nullptr && seat_ != nullptr) {
      wl_proxy_marshal_constructor(manager_, 0, &virtual_pointer_protocol::pointer, seat_, nullptr);
      plugged_in_ = wl_display_roundtrip(display_) >= 0;
    }
    wl_registry_destroy(registry);
  }
  ~VirtualPointer() {
    if (display_ != nullptr) wl_display_disconnect(display_);
  }
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  bool plugged_in() const { return plugged_in_; }

 private:
  static void global(void* self, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto& pointer = *static_cast<VirtualPointer*>(self);
    if (std::strcmp(interface, virtual_pointer_protocol::manager.name) == 0) {
      pointer.manager_ =
          static_cast<wl_proxy*>(wl_registry_bind(registry, name, &virtual_pointer_protocol::manager, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && pointer.seat_ == nullptr) {
      pointer.seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
  }
  static constexpr wl_registry_listener listener{&global, [](void*, wl_registry*, uint32_t) {}};

  wl_display* display_;
  wl_proxy* manager_ = nullptr;
  wl_seat* seat_ = nullptr;
  bool plugged_in_ = false;
};

}  // namespace mirevo::testing
