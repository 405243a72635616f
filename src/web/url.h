#pragma once
// Takes an address apart for the request routine and the cookie store. Plain
// text manipulation: odd input gives an odd but defined result, never an error.
#include <string_view>

#include "core/text.h"

namespace mirevo {

Text url_host(std::string_view url, bool with_port = false);
Text url_path(std::string_view url);
int url_port(std::string_view url);
Text cookie_pair(std::string_view set_cookie_value);

}  // namespace mirevo
