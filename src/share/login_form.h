#pragma once
// The body of the service's login form.
#include <string_view>

#include "core/text.h"
#include "share/service_endpoints.h"

namespace mirevo {

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a space
// becomes "+", every other byte %XX. Code page 936 bytes are encoded as they are.
Text form_encode(std::string_view bytes);

// login[account]=...&login[passwd]=...&login[time]=on&back=...&goto=... with
// the brackets written %5B %5D and account and password trimmed and encoded.
Text login_form_body(std::string_view account, std::string_view password, const ServiceEndpoints& endpoints);

}  // namespace mirevo
