// Response text decoding over any body: the result is well-formed program
// text (GB18030) without a zero byte, and ASCII passes through unchanged up
// to its first NUL.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "web/response_text.h"

using namespace mirevo;

namespace {

bool is_digit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }
bool is_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Single bytes below 0x80 and 0x80 itself (the euro sign of code page 936);
// a lead byte 81-FE and a trail byte 40-FE other than 7F; or the four-byte
// form of what GBK lacks: lead, digit, lead, digit.
bool is_well_formed_program_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte <= 0x80) continue;
    if (byte == 0xFF || i + 1 == text.size()) return false;
    if (is_digit(static_cast<unsigned char>(text[i + 1]))) {
      if (i + 3 >= text.size() || !is_lead(static_cast<unsigned char>(text[i + 2])) ||
          !is_digit(static_cast<unsigned char>(text[i + 3])))
        return false;
      i += 3;
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const Text text = program_text_of_page(body);

  FUZZ_REQUIRE(text.find('\0') == Text::npos);
  FUZZ_REQUIRE(is_well_formed_program_text(text));
  const bool ascii =
      std::all_of(body.begin(), body.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) FUZZ_REQUIRE(text == body.substr(0, body.find('\0')));
  return 0;
}
