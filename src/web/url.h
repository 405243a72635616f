#pragma once
// Takes an address apart for the request routine, the redirect rules and the
// cookie store: one splitter, and thin views of it. Plain text manipulation:
// odd input gives an odd but defined result, never an error.
#include <string_view>

#include "core/text.h"

namespace mirevo {

struct UrlParts {
  Text scheme;         // "http" or "https" when the address begins so (any case), else empty
  Text host;           // lower case; cut before the first ":"
  Text host_and_port;  // lower case; from after the scheme to the first "/"
  Text path;           // from that "/" to the end, as written (query included); "/" when none
};

UrlParts split_url(std::string_view url);

Text url_host(std::string_view url, bool with_port = false);
// The port written after the host, read as an integer (0 when it is no
// number); without one, 443 when the address mentions https, else 80.
int url_port(std::string_view url);
Text cookie_pair(std::string_view set_cookie_value);

// Letters, digits, "-", "." and "_" only: a name or an IPv4 address with
// nothing that a parser could read another way (user information, "%", "\").
bool is_plain_host(std::string_view host);

// "scheme://host:port" of an http or https address whose host is plain, the
// port filled in from the scheme when absent; empty otherwise. Two addresses
// with the same non-empty origin reach the same server.
Text origin_of(std::string_view url);
// The host of an address whose origin is not empty; empty otherwise.
Text plain_host_of(std::string_view url);

// "Is this https?" has three answers in this program, kept apart on purpose
// because callers rely on each one:
// - the scheme itself, "https://" at the very start, any case (the cookie
//   query address, the service's addresses, origins);
bool has_https_scheme(std::string_view url);
// - "https://" anywhere in the address decides TLS for a request, so that
//   "http://h/?to=https://x" goes out with TLS;
bool asks_for_tls(std::string_view url);
// - "https" anywhere decides the default port, so that "http://h/https-guide"
//   goes to port 443 (without TLS: the two are decided separately).
bool defaults_to_port_443(std::string_view url);

}  // namespace mirevo
