#pragma once
// "立即下载": hands the result box's address to the desktop's default handler.
// Only download addresses are handed on: a decoded link can carry any text,
// and a file: or program address must not be opened on the user's behalf.
#include <functional>
#include <string_view>

#include "window_logic/session.h"

namespace mirevo {

// http, https, ftp, thunder, flashget, qqdl and fs2you, letter case ignored.
bool is_openable_address(std::string_view address);

// What the status bar says when an address is not opened for that reason.
const Text& refusal_notice();

// True when the address was handed to an opener.
using AddressOpener = std::function<bool(const Text& address)>;
// A refused address is named in the status bar; one that opens takes back an
// earlier refusal.
void download_now(Session& session, const AddressOpener& open);

}  // namespace mirevo
