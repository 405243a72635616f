#pragma once
// Where the running window listens, and the checks that keep another user's
// socket from ever being used: the file must be a socket owned by us, and the
// process at the other end must run as us.
#include <QString>

namespace mirevo {

// Whether Qt's platform plugin ("wayland", "wayland-egl", "xcb", "offscreen") draws on Wayland.
inline bool is_wayland_platform(const QString& platform) {
  return platform.startsWith(QLatin1String("wayland"));
}

// The display a window shows on: "x:<DISPLAY without its screen number>" on
// X11, "wayland:<WAYLAND_DISPLAY>" on Wayland (wayland-0 when unset), else the
// platform's name. A later start must reach a window on its own display, one
// the user who started it can see.
QString display_identity(const QString& platform, const QString& x_display, const QString& wayland_display);

// mirevo-<display>.socket in $XDG_RUNTIME_DIR when that per-user folder
// exists, otherwise in a folder only this user can use: mirevo-<uid> in the
// temporary folder, or $XDG_CACHE_HOME/mirevo when another user took that. The
// display is written with file-name-safe characters; one too long for a socket
// address is replaced by its hash.
QString instance_socket_path(const QString& display);

// True when the path names a socket (not a link to one) owned by this user.
bool socket_file_is_ours(const QString& path);

// True when the process at the other end of a connected local socket runs
// under this user's id.
bool peer_is_same_user(qintptr socket_descriptor);

}  // namespace mirevo
