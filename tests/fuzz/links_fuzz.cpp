// libFuzzer target for the link conversion: the codec must round-trip and
// agree with a plain reading of the lenient rules, every Unicode address must
// come back from a link of every scheme, no address given out may hold a
// control character or U+FFFD, and no decoder, link reader or prefix search
// may fault on any input. Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/charset.h"
#include "fuzz_check.h"
#include "links/base64.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
#include "links/schemes.h"
#include "share/service_endpoints.h"

namespace {

using namespace mirevo;

// Position in "A-Za-z0-9+/", or -1.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The lenient decoder group by group, as slowly and plainly as it is described.
Bytes reference_decode(std::string_view text) {
  const Text cleaned = replace_every(remove_spaces(text), "\r\n");
  Bytes out;
  std::size_t stopped_at = 0;
  for (std::size_t group = 0; group * 4 < cleaned.size(); ++group) {
    unsigned q[4] = {0, 0, 0, 0};
    stopped_at = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const std::size_t at = group * 4 + c;
      if (at >= cleaned.size()) continue;
      const int value = sextet(cleaned[at]);
      if (value < 0) {
        stopped_at = c + 1;
        break;
      }
      q[c] = static_cast<unsigned>(value);
    }
    out.push_back(static_cast<char>((q[0] << 2) | (q[1] >> 4)));
    out.push_back(static_cast<char>((q[1] << 4) | (q[2] >> 2)));
    out.push_back(static_cast<char>((q[2] << 6) | q[3]));
  }
  if (stopped_at == 1) out.resize(out.size() - 3);
  if (stopped_at >= 2) out.resize(out.size() - (5 - stopped_at));
  return out;
}

// A character no address given out may hold: a control character (C0, DEL,
// C1), or U+FFFD, the mark of bytes that were no text.
bool is_refused_character(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD; }

bool is_clean_address(const Text& address) {
  const std::u16string characters = utf16_from_gbk(address);
  return std::none_of(characters.begin(), characters.end(), is_refused_character);
}

// Addresses the lenient reading changes on purpose: a refused character, a
// link inside the link, character references, and a whole percent-escaped
// address.
bool read_as_written(std::string_view utf8) {
  if (utf8.find('\0') != std::string_view::npos || !is_clean_address(gbk_from_utf8(utf8))) return false;
  if (scheme_beginning(utf8) != nullptr) return false;
  if (utf8.find("&amp;") != std::string_view::npos || utf8.find("&#") != std::string_view::npos) return false;
  const std::size_t escape = utf8.find('%');
  return escape == std::string_view::npos || utf8.substr(escape, 3) != "%3A";
}

// Any Unicode address comes back, character for character, from the link of
// every scheme (RayFile only without a bar, which its links use for the name).
void require_round_trips(std::string_view input) {
  if (!is_utf8(input) || !read_as_written(input)) return;
  const Text address = gbk_from_utf8(input);
  for (const LinkScheme& scheme : link_schemes()) {
    if (scheme.build == nullptr || (scheme.form == PayloadForm::rayfile && input.find('|') != input.npos))
      continue;
    const Text link = scheme.build(address);
    FUZZ_REQUIRE(utf8_from_gbk(scheme.decode(link)) == input);
    FUZZ_REQUIRE(address_texts(read_links(link)) == std::vector<Text>{address});
  }
}

}  // namespace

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
  // Repeated past a block of groups, so block edges and a late need to clean
  // the text get their share; only for inputs marked "#", as it is slow.
  if (size > 0 && data[0] == '#') {
    Text repeated;
    while (repeated.size() < 17000) repeated.append(input);
    FUZZ_REQUIRE(base64_decode(repeated) == reference_decode(repeated));
  }

  require_round_trips(input);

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
