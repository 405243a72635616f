#pragma once
// A folder only this user can open, for what other users of the machine must
// not read or take first: a secret, a session with cookies, a socket.
#include <filesystem>

namespace mirevo {

// Makes the folder (its missing parents with the usual modes, itself 0700),
// and closes it again when an earlier run left it open to others. False when
// the name is taken by anything that is not this user's folder: another
// user's folder, a file, or a link that another user made (anyone may create
// a name first in a shared folder such as /tmp). A link of this user's own is
// followed.
bool make_private_folder(const std::filesystem::path& folder);

}  // namespace mirevo
