#pragma once
// The browser host's way to the window: a link handed to the running window
// over the one-window-per-user socket, as a later start of the window program
// hands it, or the window program started with it when none runs.
#include <QString>
#include <QStringList>

namespace mirevo::browser {

// The displays (see display_identity) the user's window may show on, the most
// likely first: those QT_QPA_PLATFORM names when it is set, as the window
// would choose; else Wayland when WAYLAND_DISPLAY is set, then X11 when
// DISPLAY is. The host inherits the browser's environment, so these are the
// browser's own displays.
QStringList window_displays(const QString& qpa_platform, const QString& x_display,
                            const QString& wayland_display);

// Whether the text may be handed to the window: what a clicked link could
// open, one that begins with a special link's prefix.
bool window_may_open(const QString& link);

// Hands the link to the running window, else starts the window program with
// it (beside this program in the build tree, else installed in the bin folder,
// else on PATH). False when neither works.
bool hand_to_window(const QString& link);

}  // namespace mirevo::browser
