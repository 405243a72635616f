#include "ui/activation_token.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/desktop_platform.h"
#include "ui/instance_socket.h"
#include "ui/startup_id.h"
#include "ui/window_attention.h"

namespace mirevo {
namespace {

constexpr const char* wayland_variable = "XDG_ACTIVATION_TOKEN";
constexpr const char* x11_variable = "DESKTOP_STARTUP_ID";

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                    &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Tells the launcher (by the startup-notification protocol) that the launch
// it shows as busy has ended: "remove: ID=…" in 20-byte client messages.
void end_launch_feedback(xcb_connection_t* connection, xcb_window_t root, xcb_window_t sender,
                         const QString& startup_id) {
  const QByteArray message = launch_removal_message(startup_id);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 8;
  event.window = sender;
  event.type = atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t continued = atom(connection, "_NET_STARTUP_INFO");
  for (qsizetype at = 0; at < message.size(); at += 20) {
    std::memset(event.data.data8, 0, sizeof event.data.data8);
    std::memcpy(event.data.data8, message.constData() + at, std::min<qsizetype>(20, message.size() - at));
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
    event.type = continued;
  }
}

// Activates the window as the launch's own window would be: its startup id on
// the window, its user time and the activation stamped with the launch's time.
bool activate_on_x11(QWidget& window, const QString& startup_id) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPointer<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
  if (!geometry) return false;

  const QByteArray utf8 = startup_id.toUtf8();
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_STARTUP_ID"),
                      atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(utf8.size()),
                      utf8.constData());
  const xcb_timestamp_t time = launch_time(startup_id).value_or(XCB_CURRENT_TIME);
  if (time != XCB_CURRENT_TIME) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(connection, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &time);
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = id;
  event.type = atom(connection, "_NET_ACTIVE_WINDOW");
  event.data.data32[0] = 1;  // asked by an application
  event.data.data32[1] = time;
  xcb_send_event(connection, 0, geometry->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  end_launch_feedback(connection, geometry->root, id, startup_id);
  xcb_flush(connection);
  return true;
}

}  // namespace

LaunchTokens LaunchTokens::from_environment() {
  return {qEnvironmentVariable(wayland_variable), qEnvironmentVariable(x11_variable)};
}

QString LaunchTokens::for_platform(const QString& platform) const {
  if (is_wayland_platform(platform)) return wayland;
  if (platform == QLatin1String("xcb")) return x11;
  return {};
}

void activate_with_token(QWidget& window, const QString& given_token) {
  // The token comes from another process: one that could be cut short or
  // break a line is not spent.
  const QString token = is_usable_token(given_token) ? given_token : QString();
  if (DesktopPlatform::current().wayland()) {
    // Without a token the compositor would leave the window where it is, and
    // Qt 6.4 asks it for nothing: ask for the user's attention instead.
    if (token.isEmpty()) {
      if (!window.isActiveWindow() && window.windowHandle() != nullptr)
        ask_for_attention(*window.windowHandle());
      return;
    }
    // Qt's Wayland support activates with the token this variable holds.
    qputenv(wayland_variable, token.toUtf8());
    window.activateWindow();
    qunsetenv(wayland_variable);  // a program opened later must not inherit it
    return;
  }
  if (!token.isEmpty() && activate_on_x11(window, token)) return;
  window.activateWindow();
}

}  // namespace mirevo
