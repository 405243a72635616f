#include "ui/window_attention.h"

#include "ui/qt_wayland.h"
#include "xdg-activation-v1-client-protocol.h"

namespace mirevo {
namespace {

struct AttentionRequest {
  xdg_activation_v1* activation;
  wl_surface* surface;
  bool answered = false;

  ~AttentionRequest() {
    if (activation != nullptr) xdg_activation_v1_destroy(activation);
  }
};

void token_done(void* data, xdg_activation_token_v1* token, const char* text) {
  auto* request = static_cast<AttentionRequest*>(data);
  xdg_activation_v1_activate(request->activation, text, request->surface);
  xdg_activation_token_v1_destroy(token);
  request->answered = true;
}

const xdg_activation_token_v1_listener token_listener{token_done};

}  // namespace

bool ask_for_attention(QWindow& window) {
  wl_surface* surface = qt_wayland_surface(window);
  if (surface == nullptr) return false;
  WaylandGlobals offered(qt_wayland_display());
  AttentionRequest request{static_cast<xdg_activation_v1*>(offered.bind(xdg_activation_v1_interface, 1)),
                           surface};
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
  offered.round_trip();
  if (!request.answered) xdg_activation_token_v1_destroy(token);
  wl_display_flush(qt_wayland_display());
  return true;
}

}  // namespace mirevo
