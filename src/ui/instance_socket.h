#pragma once
// Where the running window listens, and the checks that keep another user's
// socket from ever being used: the file must be a socket owned by us, and the
// process at the other end must run as us.
#include <QString>

namespace mirevo {

// $XDG_RUNTIME_DIR/mirevo.socket when that per-user folder exists, otherwise
// mirevo-<uid>.socket in the temporary folder.
QString instance_socket_path();

// True when the path names a socket (not a link to one) owned by this user.
bool socket_file_is_ours(const QString& path);

// True when the process at the other end of a connected local socket runs
// under this user's id.
bool peer_is_same_user(qintptr socket_descriptor);

}  // namespace mirevo
