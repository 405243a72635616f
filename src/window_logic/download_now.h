#pragma once
// "立即下载": hands the result box's addresses, one per line, to the desktop's
// default handler. Only download addresses are handed on (see may_be_opened
// in links/schemes.h): a decoded link can carry any text, and a file: or
// program address must not be opened on the user's behalf.
#include <functional>

#include "window_logic/download_engine.h"
#include "window_logic/session.h"

namespace mirevo {

// At most this many addresses go to the desktop in one press.
inline constexpr std::size_t addresses_per_press = 20;

// What the status bar says when an address is not opened because it is no
// download address.
Text refusal_notice();

// Told whether the desktop took the address: false when no opener started or
// the desktop reports that no program takes it.
using OpenOutcome = std::function<void(bool taken)>;

// Hands the address to the desktop and reports the outcome once it is known,
// which may be long after it returns.
using AddressOpener = std::function<void(const Text& address, OpenOutcome outcome)>;

// One address: opened, or a notice that says why not; one that opens takes
// back an earlier refusal. Several: each handed on once the one before has
// answered, and after the last the status bar says how many went.
void download_now(Session& session, const AddressOpener& open);

// The same with a download engine: when the user chose it, the addresses it
// can fetch go to it as tasks, ed2k and special links still to the desktop,
// and the status bar counts both once both have answered.
void download_now(Session& session, const AddressOpener& open, DownloadEngine& engine);

}  // namespace mirevo
