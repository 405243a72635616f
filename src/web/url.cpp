/*
 * Cuts addresses apart as plain text and answers questions about their host, port, origin and
 * scheme. split_url does the cutting, and the host, port and origin readers work on its parts.
 * Positions from the text helpers count from 1, with -1 for not found. asks_for_tls and
 * defaults_to_port_443 search the whole address instead, so they can say yes where the parsed
 * scheme is http.
 */
#include "web/url.h"

#include <string>

namespace mirevo {

UrlParts split_url(std::string_view url) {
  const Text lower = ascii_lower(url);
  UrlParts parts;
  int start = 1;
  if (lower.starts_with("http://")) {
    parts.scheme = "http";
    start = 8;
  } else if (lower.starts_with("https://")) {
    parts.scheme = "https";
    start = 9;
  }
  const int slash = find_in_text(lower, "/", start);
  // Without a slash, the position just past the end stands in for it, so the host runs to the end
  // of the text.
  const int host_end = slash == -1 ? length_of(lower) + 1 : slash;
  parts.host_and_port = mid_part(lower, start, host_end - start);
  const int colon = find_in_text(parts.host_and_port, ":");
  parts.host = colon == -1 ? parts.host_and_port : left_part(parts.host_and_port, colon - 1);
  // Cut from the original, not the lowered copy, because paths are case-sensitive; ASCII lowering
  // moves no character, so the position fits both.
  parts.path = slash == -1 ? Text("/") : mid_part(url, slash, length_of(url));
  return parts;
}

Text url_host(std::string_view url, bool with_port) {
  UrlParts parts = split_url(url);
  return with_port ? std::move(parts.host_and_port) : std::move(parts.host);
}

int url_port(std::string_view url) {
  const Text host_and_port = url_host(url, true);
  const int colon = find_in_text(host_and_port, ":");
  if (colon != -1) return to_integer(mid_part(host_and_port, colon + 1, length_of(host_and_port)));
  return defaults_to_port_443(url) ? 443 : 80;
}

Text cookie_pair(std::string_view set_cookie_value) {
  const int semicolon = find_in_text(set_cookie_value, ";");
  // In "a=1; Path=/" the semicolon is at 4, which leaves the three characters "a=1".
  return semicolon == -1 ? Text(set_cookie_value) : left_part(set_cookie_value, semicolon - 1);
}

bool is_plain_host(std::string_view host) {
  if (host.empty()) return false;
  for (const char c : host) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '-' || c == '.' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

Text origin_of(std::string_view url) {
  const UrlParts parts = split_url(url);
  if (parts.scheme.empty() || !is_plain_host(parts.host)) return {};
  Text port = parts.host_and_port.size() > parts.host.size()
                  ? parts.host_and_port.substr(parts.host.size() + 1)
                  : Text(parts.scheme == "https" ? "443" : "80");
  const bool digits_only = !port.empty() && port.find_first_not_of("0123456789") == Text::npos;
  if (!digits_only) return {};
  return parts.scheme + "://" + parts.host + ":" + std::to_string(to_integer(port));
}

Text plain_host_of(std::string_view url) {
  // split_url finds a host in nearly any text; this test holds back those without an http or https
  // scheme or with a port that is not all digits.
  if (origin_of(url).empty()) return {};
  return split_url(url).host;
}

bool has_https_scheme(std::string_view url) { return ascii_lower(left_part(url, 8)) == "https://"; }

bool asks_for_tls(std::string_view url) { return find_in_text(url, "https://", 1, true) != -1; }

bool defaults_to_port_443(std::string_view url) { return find_in_text(url, "https", 1, true) != -1; }

}  // namespace mirevo
