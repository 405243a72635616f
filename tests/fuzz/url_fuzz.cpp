// The URL splitter over any address: its pieces put the address back
// together, and an origin (what decides where secrets may go) only ever names
// a plain host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "web/url.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  const UrlParts parts = split_url(url);

  // As characters: after a lead byte, "/" and ":" are the second half of one.
  FUZZ_REQUIRE(find_in_text(parts.host_and_port, "/") == -1);
  FUZZ_REQUIRE(find_in_text(parts.host, ":") == -1);
  FUZZ_REQUIRE(parts.host_and_port.starts_with(parts.host));
  FUZZ_REQUIRE(parts.path.starts_with('/'));
  FUZZ_REQUIRE(parts.scheme.empty() || parts.scheme == "http" || parts.scheme == "https");
  // Scheme, host and port as written (lower-cased), then the path as written.
  const Text lower = ascii_lower(url);
  const Text head = parts.scheme.empty() ? parts.host_and_port : parts.scheme + "://" + parts.host_and_port;
  FUZZ_REQUIRE(lower.starts_with(head));
  const bool has_path = url.size() > head.size();
  FUZZ_REQUIRE(has_path ? url.substr(head.size()) == parts.path : parts.path == "/");

  const Text host = plain_host_of(url);
  const Text origin = origin_of(url);
  FUZZ_REQUIRE(host.empty() == origin.empty());
  if (!origin.empty()) {
    FUZZ_REQUIRE(host.find_first_of("/@:\\%?#") == Text::npos);
    FUZZ_REQUIRE(origin.starts_with(parts.scheme + "://" + host + ":"));
    FUZZ_REQUIRE(has_https_scheme(url) == (parts.scheme == "https"));
  }
  // TLS asked anywhere implies "https" somewhere, which sets the default port.
  if (asks_for_tls(url)) FUZZ_REQUIRE(defaults_to_port_443(url));
  return 0;
}
