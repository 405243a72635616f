/*
 * Converts UTF-8 to little-endian UTF-16 bytes and such bytes to GBK, handling each unit byte by
 * byte so that the machine's own byte order does not matter.
 */
#include "web/response_text.h"

#include "core/charset.h"

namespace mirevo {

Bytes utf8_to_utf16(std::string_view utf8) {
  const std::u16string units = utf16_from_utf8(utf8);
  Bytes out;
  out.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Low byte first: U+4E2D goes out as 2D 4E.
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

Text utf16_to_gbk(std::string_view utf16le) {
  std::u16string units(utf16le.size() / 2, u'\0');  // an odd last byte is ignored
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Without the unsigned cast a low byte from 0x80 up could be sign-extended and overwrite the
    // high byte.
    const auto low = static_cast<unsigned char>(utf16le[2 * i]);
    const auto high = static_cast<unsigned char>(utf16le[2 * i + 1]);
    units[i] = static_cast<char16_t>(low | (high << 8));
  }
  return gbk_from_utf16(units);
}

}  // namespace mirevo
