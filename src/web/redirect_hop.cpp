#include "web/redirect_hop.h"

#include <curl/curl.h>

#include <memory>

namespace mirevo {
namespace {

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

Text url_part(const Text& url, CURLUPart part) {
  const std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* value = nullptr;
  if (curl_url_get(parsed.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
  Text text = ascii_lower(value);
  curl_free(value);
  return text;
}

}  // namespace

bool is_followable_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Hop next_hop(const Hop& from, long status, const Text& target_url) {
  const bool to_get =
      (status == 303 && from.method != "HEAD") || ((status == 301 || status == 302) && from.method == "POST");
  return {target_url, to_get ? Text("GET") : from.method};
}

Text origin_of(const Text& url) {
  const Text scheme = url_part(url, CURLUPART_SCHEME);
  const Text host = url_part(url, CURLUPART_HOST);
  const Text port = url_part(url, CURLUPART_PORT);
  if (scheme.empty() || host.empty()) return {};
  return scheme + "://" + host + ":" + port;
}

Text host_of(const Text& url) { return url_part(url, CURLUPART_HOST); }

}  // namespace mirevo
