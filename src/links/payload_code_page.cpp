#include "links/payload_code_page.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "core/charset.h"

namespace mirevo {
namespace {

bool is_clean_utf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    // C1 controls are U+0080 to U+009F: C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) return false;
    if (byte == 0xEF && utf8.substr(i, 3) == "\xEF\xBF\xBD") return false;
  }
  return true;
}

}  // namespace

CodePage payload_code_page(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  bool long_sequence = false;
  for (std::int64_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      i = static_cast<std::int64_t>(ascii_run_end(bytes, static_cast<std::size_t>(i)));
      continue;
    }
    const std::int64_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);  // strict: no overlong form, surrogate or value past U+10FFFF
    if (c < 0) return CodePage::gbk;
    long_sequence |= i - start >= 3;
  }
  return long_sequence ? CodePage::utf8 : CodePage::gbk;
}

bool is_well_formed_gbk(std::string_view bytes) {
  const auto in = [](unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (!in(lead, 0x81, 0xFE) || i + 1 >= bytes.size()) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (in(second, 0x30, 0x39)) {
      if (i + 3 >= bytes.size() || !in(static_cast<unsigned char>(bytes[i + 2]), 0x81, 0xFE) ||
          !in(static_cast<unsigned char>(bytes[i + 3]), 0x30, 0x39))
        return false;
      i += 4;
    } else {
      if (!in(second, 0x40, 0xFE) || second == 0x7F) return false;
      i += 2;
    }
  }
  return true;
}

bool is_clean_text(std::string_view bytes) {
  if (payload_code_page(bytes) == CodePage::utf8) return is_clean_utf8(bytes);
  // A sequence the code page does not map comes back as U+FFFD.
  return is_well_formed_gbk(bytes) && is_clean_utf8(utf8_from_gbk(bytes));
}

Text program_text_from_payload(std::string_view bytes) {
  if (payload_code_page(bytes) == CodePage::utf8) return gbk_from_utf8(bytes);
  return bytes_to_text(bytes);
}

Bytes payload_for_address(std::string_view address) {
  if (is_code_page_936(address) && payload_code_page(address) == CodePage::gbk) return Bytes(address);
  std::string utf8 = utf8_from_gbk(address);
  if (payload_code_page(utf8) == CodePage::utf8) return utf8;
  return Bytes(address);
}

}  // namespace mirevo
