#include "web/redirect_hop.h"

namespace mirevo {

bool is_followable_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Hop next_hop(const Hop& from, long status, const Text& target_url) {
  const bool to_get =
      (status == 303 && from.method != "HEAD") || ((status == 301 || status == 302) && from.method == "POST");
  return {target_url, to_get ? Text("GET") : from.method};
}

}  // namespace mirevo
