#pragma once
// Which windowing system the application runs on, by the name of Qt's
// platform plugin ("wayland", "wayland-egl", "xcb", "offscreen").
#include <QGuiApplication>
#include <QString>

namespace mirevo {

inline bool is_wayland_platform(const QString& platform) {
  return platform.startsWith(QLatin1String("wayland"));
}

inline bool runs_on_wayland() { return is_wayland_platform(QGuiApplication::platformName()); }

}  // namespace mirevo
