#pragma once
// "立即下载": hands the result box's addresses, one per line, to the desktop's
// default handler. Only download addresses are handed on (see may_be_opened
// in links/schemes.h): a decoded link can carry any text, and a file: or
// program address must not be opened on the user's behalf.
#include <functional>

#include "window_logic/session.h"

namespace mirevo {

// At most this many addresses go to the desktop in one press.
inline constexpr std::size_t addresses_per_press = 20;

// Returns false when the desktop reports that no program takes the address.
using AddressOpener = std::function<bool(const Text& address)>;

// One address: opened, or a notice that says why not. Several: each opened
// in turn, and the status bar says how many went.
void download_now(Session& session, const AddressOpener& open);

}  // namespace mirevo
