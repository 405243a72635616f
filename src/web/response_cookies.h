#pragma once
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo {

// The name=value part of each Set-Cookie line of a raw response header text,
// each followed by ";" and nothing between: "a=1;b=2;".
Text harvest_cookies(std::string_view header_text);

// The values of the Set-Cookie lines, for the cookie store.
std::vector<Text> set_cookie_values(std::string_view header_text);

}  // namespace mirevo
