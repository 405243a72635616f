#pragma once
// Qt's own Wayland connection, which only Qt's platform interface hands out.
// Requests of ours go on it rather than on a connection of our own: the
// compositor then sees them come from the window's own client, the one with
// the focus and the surfaces.
#include <wayland-client.h>

#include <QWindow>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo {

// Nothing where Qt runs on no Wayland connection.
wl_display* qt_wayland_display();
wl_surface* qt_wayland_surface(QWindow& window);

// What the compositor offers, listed on an event queue of our own, so that
// waiting for the compositor's answers dispatches nothing of Qt's. Objects
// bound here answer on that queue, and go before it.
class WaylandGlobals {
 public:
  explicit WaylandGlobals(wl_display* display);
  ~WaylandGlobals();
  WaylandGlobals(const WaylandGlobals&) = delete;
  WaylandGlobals& operator=(const WaylandGlobals&) = delete;

  bool offers(std::string_view interface) const;
  // Nothing where the compositor does not offer it.
  void* bind(const wl_interface& interface, uint32_t version);
  // Returns once the compositor has answered everything asked on the queue.
  void round_trip();

 private:
  struct Global {
    std::string interface;
    uint32_t name;
    uint32_t version;
  };
  static void global_added(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version);
  static void global_removed(void*, wl_registry*, uint32_t) {}

  wl_display* display_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  std::vector<Global> globals_;
};

}  // namespace mirevo
