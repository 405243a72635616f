#include "web/system_cookie.h"

#include "web/cookie_store.h"
#include "web/url.h"

namespace mirevo {
namespace {

// Whole names only, letter case ignored: "sid" must not find "xsid" or a value.
Text value_named(std::string_view cookie_text, std::string_view name) {
  const Text wanted = ascii_lower(name);
  for (const Text& pair : split_on(cookie_text, "; ")) {
    const int equals = find_in_text(pair, "=");
    if (equals == -1) continue;
    if (ascii_lower(left_part(pair, equals - 1)) == wanted)
      return mid_part(pair, equals + 1, length_of(pair));
  }
  return {};
}

}  // namespace

Text get_system_cookie(std::string_view address, std::string_view name) {
  const bool secure = has_https_scheme(address);
  const Text query = (secure ? "https://" : "http://") + url_host(address) + "/";
  const Text cookie_text = cookie_store::cookies_for(query);
  if (name.empty()) return cookie_text;
  return value_named(cookie_text, name);
}

}  // namespace mirevo
