#include "links/payload_code_page.h"

#include <cstdint>

#include "core/byte_scan.h"
#include "core/charset.h"

namespace mirevo {
namespace {

// Whether any byte is below 0x20 or 0x7F, sixteen bytes at a time, then
// eight. In either code page such a byte is a control character or no text:
// no byte of a two- or four-byte character is one.
bool has_control_byte(std::string_view text) {
  std::size_t at = 0;
  for (; at + 16 <= text.size(); at += 16) {
    const SixteenBytes c = sixteen_bytes_at(text, at);
    if (any_lane((c < 0x20) | (c == 0x7F))) return true;
  }
  constexpr std::uint64_t ones = ones_in_each_byte;
  constexpr std::uint64_t high_bits = high_bit_of_each_byte;
  return any_byte(
      text.substr(at),
      [](std::uint64_t word) {
        // With each byte's high bit set first, no subtraction borrows from the
        // next byte: a byte's high bit stays set unless its low seven bits are
        // below 0x20, or (after the XOR) are those of 0x7F. Bytes from 0x80 up
        // are set aside at the end.
        const std::uint64_t at_least_0x20 = (word | high_bits) - 0x20 * ones;
        const std::uint64_t not_del = ((word ^ (0x7F * ones)) | high_bits) - ones;
        return (~(at_least_0x20 & not_del) & ~word & high_bits) != 0;
      },
      [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; });
}

bool is_clean_utf8(std::string_view utf8) {
  if (has_control_byte(utf8)) return false;
  for (std::size_t i = ascii_run_end(utf8); i < utf8.size(); ++i) {
    // C1 controls are U+0080 to U+009F: C2 80 to C2 9F.
    if (utf8[i] == '\xC2' && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
      return false;
    if (utf8.substr(i, 3) == "\xEF\xBF\xBD") return false;
  }
  return true;
}

// Two- and four-byte characters of the program's code page, checked one by
// one; the caller has found no control byte.
bool is_clean_gbk_without_control_bytes(std::string_view bytes) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  for (std::size_t i = ascii_run_end(bytes); i < bytes.size(); i = ascii_run_end(bytes, i)) {
    // A run of two- and four-byte characters.
    do {
      if (byte(i) == 0x80 || byte(i) == 0xFF || i + 1 >= bytes.size()) return false;
      if (byte(i + 1) >= '0' && byte(i + 1) <= '9') {
        // Four bytes: rare, and ICU knows which of them name a character (it
        // gives U+FFFD for those that do not).
        if (i + 3 >= bytes.size() || !is_clean_utf8(utf8_from_gb18030(bytes.substr(i, 4)).bytes()))
          return false;
        i += 4;
      } else {
        // Every pair of the code page's ranges names a character, and none a control.
        if (byte(i + 1) < 0x40 || byte(i + 1) == 0xFF) return false;
        i += 2;
      }
    } while (i < bytes.size() && byte(i) >= 0x80);
  }
  return true;
}

// GBK without a control byte: appends its UTF-8, made while checking it.
// Every pair of the code page's ranges names a character, and none a
// control, so the ASCII and two-byte characters the conversion table holds
// are clean as they are converted; from the first other byte on (a
// four-byte character, or no character) the rest is checked one by one.
bool append_clean_utf8_from_gbk(std::string_view bytes, std::string& utf8) {
  const std::size_t before = utf8.size();
  const std::size_t done = append_utf8_of_short_characters(bytes, utf8);
  if (done == bytes.size()) return true;
  const std::string_view rest = bytes.substr(done);
  if (!is_clean_gbk_without_control_bytes(rest)) {
    utf8.resize(before);
    return false;
  }
  append_utf8_from_gb18030(rest, utf8);
  return true;
}

}  // namespace

namespace {

enum class FirstLook { utf8, refused, gbk_to_check };

// What the control bytes and the walk as UTF-8 tell.
FirstLook first_look(std::string_view bytes) {
  // No byte of a character of either code page is a C0 control or DEL.
  if (has_control_byte(bytes)) return FirstLook::refused;
  const Utf8Walk walk = walk_utf8(bytes);
  if (walk.strict && walk.long_sequence) return walk.refused ? FirstLook::refused : FirstLook::utf8;
  return FirstLook::gbk_to_check;
}

// The code page the first look found, or GBK when `gbk_is_clean` says so.
template <typename GbkCheck>
std::optional<CodePage> clean_code_page_checked(std::string_view bytes, GbkCheck gbk_is_clean) {
  switch (first_look(bytes)) {
    case FirstLook::utf8:
      return CodePage::utf8;
    case FirstLook::gbk_to_check:
      if (gbk_is_clean()) return CodePage::gbk;
      break;
    case FirstLook::refused:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<CodePage> clean_code_page(std::string_view bytes) {
  return clean_code_page_checked(bytes, [&] { return is_clean_gbk_without_control_bytes(bytes); });
}

std::optional<CodePage> clean_code_page(std::string_view bytes, std::string& utf8_of_gbk) {
  return clean_code_page_checked(bytes, [&] { return append_clean_utf8_from_gbk(bytes, utf8_of_gbk); });
}

bool is_clean_text(std::string_view bytes) { return clean_code_page(bytes).has_value(); }

Text program_text_from_payload(std::string_view bytes) {
  return program_text_from_payload(bytes, code_page_of(bytes));
}

Text program_text_from_payload(std::string_view bytes, CodePage code_page) {
  if (code_page == CodePage::utf8) return gb18030_from_utf8(Utf8View(bytes));
  return bytes_to_text(bytes);
}

Bytes payload_for_address(std::string_view address) {
  if (has_no_four_byte_character(address) && code_page_of(address) == CodePage::gbk) return Bytes(address);
  std::string utf8 = utf8_from_gb18030(address).bytes();
  if (code_page_of(utf8) == CodePage::utf8) return utf8;
  return Bytes(address);
}

}  // namespace mirevo
