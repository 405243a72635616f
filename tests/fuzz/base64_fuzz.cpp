// libFuzzer target for the Base64 codec: what is encoded decodes back; the
// lenient decoder agrees with a plain reading of its rules; plain Base64
// (padding only in its last group of four) is decoded in one checked pass to
// what the gathering decoder gives, and any other text is refused by it.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "link_checks.h"
#include "links/base64.h"

using namespace mirevo;
using link_checks::reference_decode;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  FUZZ_REQUIRE(base64_decode(base64_encode(input)) == input);
  FUZZ_REQUIRE(base64_decode(input) == reference_decode(input));
  const std::size_t alphabet_end =
      std::min(input.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
               input.size());
  const std::size_t last_group = size == 0 ? 0 : (size - 1) / 4 * 4;
  const bool plain = alphabet_end >= last_group && input.find_first_not_of('=', alphabet_end) == input.npos;
  const auto plain_decoded = base64_decode_plain(input);
  FUZZ_REQUIRE(plain_decoded.has_value() == plain);
  if (plain_decoded) FUZZ_REQUIRE(*plain_decoded == base64_decode_gathered(input));
  return 0;
}
