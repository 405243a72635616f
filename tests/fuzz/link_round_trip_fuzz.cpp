// libFuzzer target for the link conversion's round trip: any Unicode address
// comes back, character for character, from the link of every scheme, both
// through the scheme's decoder and through the link reader. Built and run by
// scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "fuzz_check.h"
#include "link_checks.h"
#include "links/link_reader.h"
#include "links/schemes.h"

namespace {

using namespace mirevo;
using link_checks::is_clean_address;

// Addresses the lenient reading changes on purpose: a refused character, a
// link inside the link, character references, and a whole percent-escaped
// address.
bool read_as_written(std::string_view utf8) {
  if (utf8.find('\0') != std::string_view::npos || !is_clean_address(gb18030_from_utf8(Utf8View(utf8))))
    return false;
  if (scheme_beginning(utf8) != nullptr) return false;
  if (utf8.find("&amp;") != std::string_view::npos || utf8.find("&#") != std::string_view::npos) return false;
  const std::size_t escape = utf8.find('%');
  return escape == std::string_view::npos || !starts_with_ignoring_case(utf8.substr(escape), "%3A");
}

// Any Unicode address comes back, character for character, from the link of
// every scheme (RayFile only without a bar, which its links use for the name).
void require_round_trips(std::string_view input) {
  if (!is_utf8(input) || !read_as_written(input)) return;
  const Text address = gb18030_from_utf8(Utf8View(input));
  for (const LinkScheme& scheme : link_schemes()) {
    if (!scheme.built || (scheme.form == PayloadForm::rayfile && input.find('|') != input.npos)) continue;
    const Text link = link_for_address(scheme, address);
    FUZZ_REQUIRE(utf8_from_gb18030(address_in_link(scheme, link)).bytes() == input);
    FUZZ_REQUIRE(address_texts(read_links(link)) == std::vector<Text>{address});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  require_round_trips(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
