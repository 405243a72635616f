#pragma once
// The process-wide cookie store shared by every request made without a cookie
// text. Qt's cookie jar keeps it and applies the usual matching rules (domain,
// host-only, path, secure, expiry), so nothing here re-implements them.
#include <string_view>

#include "core/text.h"

namespace mirevo::cookie_store {

// "name=value; name=value" for every cookie a request to the address would
// carry; empty when there is none.
Text cookies_for(std::string_view url);

// Keeps the cookie of one Set-Cookie header value, as set by a response from the address.
void take_set_cookie(std::string_view url, std::string_view set_cookie_value);

}  // namespace mirevo::cookie_store
