// libFuzzer target for the link conversion: the codec must round-trip and
// agree with a plain reading of the lenient rules, no address given out may
// hold a control character or U+FFFD, and no decoder, link reader or prefix
// search may fault on any input. The round trip of every scheme and the
// decoder past a block of groups have targets of their own
// (link_round_trip_fuzz, base64_blocks_fuzz): each costs far more an input
// than all of this. Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "link_checks.h"
#include "links/base64.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"

using namespace mirevo;
using link_checks::is_clean_address;
using link_checks::reference_decode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  FUZZ_REQUIRE(base64_decode(base64_encode(input)) == input);
  FUZZ_REQUIRE(base64_decode(input) == reference_decode(input));
  // Plain Base64 (padding only in its last group of four) is decoded in one
  // checked pass, to what the lenient decoder gives; any other text is refused.
  const std::size_t alphabet_end =
      std::min(input.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
               input.size());
  const std::size_t last_group = size == 0 ? 0 : (size - 1) / 4 * 4;
  const bool plain = alphabet_end >= last_group && input.find_first_not_of('=', alphabet_end) == input.npos;
  const auto plain_decoded = base64_decode_plain(input);
  FUZZ_REQUIRE(plain_decoded.has_value() == plain);
  if (plain_decoded) FUZZ_REQUIRE(*plain_decoded == base64_decode_gathered(input));
  for (const LinkScheme& scheme : link_schemes()) {
    FUZZ_REQUIRE(is_clean_address(scheme.decode(input)));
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
