#include "ui/window_attention.h"

#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <QGuiApplication>
#include <cstring>
#include <memory>

#include "xdg-activation-v1-client-protocol.h"

namespace mirevo {
namespace {

// One request on an event queue of its own, so that waiting for the
// compositor's answers here dispatches nothing of Qt's.
struct AttentionRequest {
  wl_event_queue* queue = nullptr;
  xdg_activation_v1* activation = nullptr;
  wl_surface* surface = nullptr;
  bool answered = false;

  ~AttentionRequest() {
    if (activation != nullptr) xdg_activation_v1_destroy(activation);
    if (queue != nullptr) wl_event_queue_destroy(queue);
  }
};

void global_added(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, xdg_activation_v1_interface.name) != 0) return;
  *static_cast<xdg_activation_v1**>(data) =
      static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void global_removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener{global_added, global_removed};

void token_done(void* data, xdg_activation_token_v1* token, const char* text) {
  auto* request = static_cast<AttentionRequest*>(data);
  xdg_activation_v1_activate(request->activation, text, request->surface);
  xdg_activation_token_v1_destroy(token);
  request->answered = true;
}

const xdg_activation_token_v1_listener token_listener{token_done};

}  // namespace

bool ask_for_attention(QWindow& window) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  if (native == nullptr) return false;
  auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
  auto* surface = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
  if (display == nullptr || surface == nullptr) return false;

  AttentionRequest request;
  request.surface = surface;
  request.queue = wl_display_create_queue(display);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), request.queue);
  wl_registry* registry = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  wl_registry_add_listener(registry, &registry_listener, &request.activation);
  wl_display_roundtrip_queue(display, request.queue);
  wl_registry_destroy(registry);
  if (request.activation == nullptr) return false;

  // No serial: nothing the user did asked for it, which is what the
  // compositor is to weigh.
  xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(request.activation);
  xdg_activation_token_v1_add_listener(token, &token_listener, &request);
  xdg_activation_token_v1_set_surface(token, surface);
  xdg_activation_token_v1_set_app_id(token, "mirevo");
  xdg_activation_token_v1_commit(token);
  // The compositor answers the commit before the round trip ends; one that
  // does not is not waited for.
  wl_display_roundtrip_queue(display, request.queue);
  if (!request.answered) xdg_activation_token_v1_destroy(token);
  wl_display_flush(display);
  return true;
}

}  // namespace mirevo
