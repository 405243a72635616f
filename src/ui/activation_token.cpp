#include "ui/activation_token.h"

#include <QGuiApplication>

namespace mirevo {
namespace {

constexpr const char* wayland_variable = "XDG_ACTIVATION_TOKEN";
constexpr const char* x11_variable = "DESKTOP_STARTUP_ID";

bool is_wayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

}  // namespace

LaunchTokens LaunchTokens::from_environment() {
  return {qEnvironmentVariable(wayland_variable), qEnvironmentVariable(x11_variable)};
}

QString LaunchTokens::for_platform(const QString& platform) const {
  if (is_wayland(platform)) return wayland;
  if (platform == QLatin1String("xcb")) return x11;
  return {};
}

void activate_with_token(QWidget& window, const QString& token) {
  if (is_wayland(QGuiApplication::platformName())) {
    // Qt's Wayland support activates with the token this variable holds.
    qputenv(wayland_variable, token.toUtf8());
    window.activateWindow();
    qunsetenv(wayland_variable);  // a program opened later must not inherit it
    return;
  }
  window.activateWindow();
}

}  // namespace mirevo
