#pragma once
// Where the 115 file-sharing service lives. Everything the resolver sends
// somewhere derives from these three addresses, so one value points the whole
// program (or a test) at another server.
#include <string_view>

#include "core/text.h"

namespace mirevo {

// Where the service's share pages live unless the environment says otherwise.
inline constexpr std::string_view default_web_root = "http://u.115.com";

struct ServiceEndpoints {
  Text web_root = Text(default_web_root);                 // share pages and the address query
  Text login_url = "https://passport.115.com/?ac=login";  // the login form is posted here
  Text home_page = "http://www.115.com";

  // The defaults, with MIREVO_WEB_ROOT and MIREVO_LOGIN_URL taking their
  // place when set to an http:// or https:// address.
  static ServiceEndpoints from_environment();

  // Host of the web root, with its port when it has one: "u.115.com".
  Text web_host() const;
  // The host whose stored cookies the login leaves behind.
  Text cookie_domain() const { return web_host(); }
  // The form's "back" and "goto" values.
  Text back_value() const;
  Text goto_value() const;
};

}  // namespace mirevo
