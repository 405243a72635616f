#pragma once
// "立即下载": hands the result box's addresses, one per line, to the download
// engine the user chose or to the desktop's default handler. Only download
// addresses are handed on (see may_be_opened in links/schemes.h): a decoded
// link can carry any text, and a file: or program address must not be opened
// on the user's behalf.
#include <functional>

#include "download/download_engine.h"
#include "window_logic/session.h"

namespace mirevo {

// At most this many addresses go to the desktop in one press: each opens a
// program or a browser tab. The engine takes every address of a press.
inline constexpr std::size_t desktop_addresses_per_press = 20;

// What the status bar says when an address is not opened because it is no
// download address.
Text refusal_notice();

// Told whether the desktop took the address: false when no opener started or
// the desktop reports that no program takes it.
using OpenOutcome = std::function<void(bool taken)>;

// Hands the address to the desktop and reports the outcome once it is known,
// which may be long after it returns.
using AddressOpener = std::function<void(const Text& address, OpenOutcome outcome)>;

// With the engine chosen, the addresses it fetches go to it as tasks, and
// ed2k and special links to the desktop; without it, the desktop takes every
// download address. One address without the engine: opened, or a notice
// that says why not; one that opens takes back an earlier refusal. Otherwise
// each of the desktop's addresses is handed on once the one before has answered,
// and the status bar counts the press once every part has answered. An
// address the engine took at an earlier press of the same result is not
// handed to it again.
void download_now(Session& session, const AddressOpener& open, DownloadEngine& engine);

}  // namespace mirevo
