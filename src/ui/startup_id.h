#pragma once
// The parts of an X11 startup id (a launch's DESKTOP_STARTUP_ID) that the
// window reads or sends on: the time of the click that launched it, and the
// startup-notification message that ends the launch's busy feedback. A later
// start hands its id over, so any text may arrive here.
#include <QByteArray>
#include <QString>
#include <optional>

namespace mirevo {

// A token a window may be activated with: not empty, no control character
// (a zero byte would cut it short in the environment and in the message).
bool is_usable_token(const QString& token);

// The X server time of the click that launched the start, carried as
// "_TIME<n>" at the id's last "_TIME", if it is a number that fits; the window
// manager weighs it against the user's last action before it gives the focus.
std::optional<quint32> launch_time(const QString& startup_id);

// `remove: ID="<id>"` with "\" and '"' escaped, in UTF-8, ended by a zero
// byte, as the startup-notification protocol sends it in 20-byte pieces.
QByteArray launch_removal_message(const QString& startup_id);

}  // namespace mirevo
