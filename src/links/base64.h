#pragma once
// Base64 as the special links carry it: standard RFC 4648 encoding with "="
// padding, and a lenient decoder for links as users paste them.
#include <string_view>

#include "core/text.h"

namespace mirevo {

Text base64_encode(std::string_view bytes);
Bytes base64_decode(std::string_view text);

// The decoder lets pending user-interface events run while it works: after
// every 4096 groups of four characters (16 KiB of text) and once at the end of
// any decode that had a group. The window installs its pump at start-up;
// without one, nothing runs and nothing is called.
using EventPump = void (*)();
void set_event_pump(EventPump pump);

}  // namespace mirevo
