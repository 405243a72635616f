// libFuzzer target for the link readers: no address given out may hold a
// control character or U+FFFD, links are found in their order, apart and
// inside the text, and no decoder, link reader or prefix search may fault on
// any input. The Base64 codec (base64_fuzz, base64_blocks_fuzz) and the round
// trip of every scheme (link_round_trip_fuzz) have targets of their own, so
// that each check gets its share of the inputs. Built and run by scripts/fuzz.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "link_checks.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"

using namespace mirevo;
using link_checks::is_clean_address;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  for (const LinkScheme& scheme : link_schemes()) {
    FUZZ_REQUIRE(is_clean_address(address_in_link(scheme, input)));
    FUZZ_REQUIRE(read_link(scheme, input).length <= input.size());
  }
  const std::vector<LinkInText> links = read_links(input);
  std::size_t after_previous = 0;
  for (const LinkInText& link : links) {
    // In their order, apart, each beginning with its prefix and inside the text.
    FUZZ_REQUIRE(link.start >= after_previous && link.start + link.length <= input.size());
    FUZZ_REQUIRE(scheme_beginning(input.substr(link.start)) == link.scheme);
    after_previous = link.start + link.length;
    if (link.address)
      FUZZ_REQUIRE(!link.address->bytes.empty() && is_clean_address(link.address->program_text()));
  }
  static const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
  if (const auto found = find_recognised_link(prefixes, input)) {
    FUZZ_REQUIRE(found->entry >= 1 && found->entry <= prefixes.size() && found->at < input.size());
    // A special link that wins is the text's first.
    if (found->is_special()) FUZZ_REQUIRE(!links.empty() && links.front().start == found->at);
    decode_fs2you_link(text_from_link(input, *found));
  }
  return 0;
}
