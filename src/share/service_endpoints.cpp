/*
 * Supplies the service's addresses, taking overrides from the environment, and derives the host
 * and form values from them.
 */
#include "share/service_endpoints.h"

#include <cstdlib>

#include "share/login_form.h"
#include "web/url.h"

namespace mirevo {
namespace {

bool is_web_address(const Text& address) {
  const UrlParts parts = split_url(address);
  return !parts.scheme.empty() && !parts.host.empty();
}

// The override when the variable holds a usable address, else the default.
void take_override(const char* variable, Text& address) {
  const char* value = std::getenv(variable);
  if (value == nullptr || !is_web_address(value)) return;
  address = value;
}

}  // namespace

ServiceEndpoints ServiceEndpoints::from_environment() {
  ServiceEndpoints endpoints;
  // Trailing slashes go after the override is taken, so a path such as "/file/" can be appended
  // without doubling the slash.
  take_override("MIREVO_WEB_ROOT", endpoints.web_root);
  while (endpoints.web_root.ends_with('/')) endpoints.web_root.pop_back();
  take_override("MIREVO_LOGIN_URL", endpoints.login_url);
  return endpoints;
}

Text ServiceEndpoints::web_host() const { return url_host(web_root, true); }

Text ServiceEndpoints::back_value() const { return form_encode(home_page); }

// Encoded here because login_form_body appends it unchanged: the default root becomes
// "http%3A%2F%2Fu.115.com".
Text ServiceEndpoints::goto_value() const { return form_encode(web_root); }

}  // namespace mirevo
