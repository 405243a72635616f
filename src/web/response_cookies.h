#pragma once
// The one reader of Set-Cookie lines in a raw response header text. A value
// holding a control character (a bare CR, say) is refused: sent back raw in a
// Cookie header it would start a header line of the attacker's choosing.
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo {

// The values of the Set-Cookie lines (name at the start of the line, letter
// case ignored), trimmed, in order; for the cookie store.
std::vector<Text> set_cookie_values(std::string_view header_text);

// The name=value part of each of those values, each followed by ";" and
// nothing between: "a=1;b=2;".
Text harvest_cookies(std::string_view header_text);

// Any byte below 0x20, or DEL.
bool has_control_character(std::string_view text);

}  // namespace mirevo
