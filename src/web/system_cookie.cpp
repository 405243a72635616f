/*
 * Queries the cookie store with scheme and host alone; the address's port and path are left out.
 */
#include "web/system_cookie.h"

#include "web/cookie_store.h"
#include "web/url.h"

namespace mirevo {

Text get_system_cookie(std::string_view address) {
  const bool secure = has_https_scheme(address);
  return cookie_store::cookies_for((secure ? "https://" : "http://") + url_host(address) + "/");
}

}  // namespace mirevo
