#pragma once
// A launcher hands the program it starts a token that lets its window take the
// focus: XDG_ACTIVATION_TOKEN on Wayland, DESKTOP_STARTUP_ID on X11. A later
// start has no window of its own to spend it on, so it passes it on to the
// running window, which asks for the focus with it.
#include <QString>
#include <QWidget>

namespace mirevo {

struct LaunchTokens {
  QString wayland;
  QString x11;

  // Read before the application starts: Qt's X11 support takes
  // DESKTOP_STARTUP_ID out of the environment as it starts.
  static LaunchTokens from_environment();
  // The token of the platform named (QGuiApplication::platformName()).
  QString for_platform(const QString& platform) const;
};

// Asks the desktop to activate the window with a later start's token.
void activate_with_token(QWidget& window, const QString& token);

}  // namespace mirevo
