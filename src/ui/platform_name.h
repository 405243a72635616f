#pragma once
// Which windowing system the application runs on, by the name of Qt's
// platform plugin ("wayland", "wayland-egl", "xcb", "offscreen").
#include <QGuiApplication>
#include <QString>

#include "ui/instance_socket.h"

namespace mirevo {

inline bool runs_on_wayland() { return is_wayland_platform(QGuiApplication::platformName()); }

// The display this application shows on (see display_identity), from its
// platform and environment.
inline QString current_display_identity() {
  return display_identity(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                          qEnvironmentVariable("WAYLAND_DISPLAY"));
}

}  // namespace mirevo
