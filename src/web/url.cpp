#include "web/url.h"

namespace mirevo {

Text url_host(std::string_view url, bool with_port) {
  const Text lower = ascii_lower(url);
  int start = 1;
  if (lower.starts_with("http://")) {
    start = 8;
  } else if (lower.starts_with("https://")) {
    start = 9;
  }
  const int slash = find_in_text(lower, "/", start);
  Text host = slash == -1 ? mid_part(lower, start, length_of(lower)) : mid_part(lower, start, slash - start);
  const int colon = find_in_text(host, ":");
  if (!with_port && colon != -1) host = left_part(host, colon - 1);
  return host;
}

Text url_path(std::string_view url) {
  const Text host = url_host(url);
  const int host_at = find_in_text(url, host, 1, true);
  const int slash = find_in_text(url, "/", host_at);
  if (slash == -1) return "/";
  return mid_part(url, slash, length_of(url));
}

int url_port(std::string_view url) {
  const Text host_and_port = url_host(url, true);
  const int colon = find_in_text(host_and_port, ":");
  if (colon != -1) return to_integer(mid_part(host_and_port, colon + 1, length_of(host_and_port)));
  return find_in_text(url, "https", 1, true) != -1 ? 443 : 80;
}

Text cookie_pair(std::string_view set_cookie_value) {
  const int semicolon = find_in_text(set_cookie_value, ";");
  return semicolon == -1 ? Text(set_cookie_value) : left_part(set_cookie_value, semicolon - 1);
}

}  // namespace mirevo
