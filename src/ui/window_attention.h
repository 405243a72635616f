#pragma once
// Where a later start came without an activation token, the compositor will
// not raise the window, and the user would not see where the link went. The
// window then asks for the focus with a token of its own (xdg-activation):
// a compositor that does not grant it tells the user in its own way (GNOME
// shows that the program is ready, Plasma marks it in the task bar).
#include <QWindow>

namespace mirevo {

// Returns at once; false where Qt runs on no Wayland connection or the
// compositor offers no xdg-activation.
bool ask_for_attention(QWindow& window);

}  // namespace mirevo
