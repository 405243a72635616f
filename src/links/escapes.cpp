/*
 * Rewrites addresses in place by undoing one layer of HTML references or percent escapes, and
 * leaves them untouched where nothing matches. The link reader turns references back first, then
 * undoes a whole-address escape. It also uses the digit and reference parsers here to read escaped
 * payload characters.
 */
#include "links/escapes.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <utility>

#include "core/charset.h"
#include "links/payload_code_page.h"

namespace mirevo {
namespace {

constexpr std::string_view ampersand_reference = "&amp;";
// Enough digits for every code point, in decimal or hexadecimal.
constexpr std::size_t reference_digits_limit = 7;

// Zero, surrogates and values past U+10FFFF are refused; program_text_of relies on this, because
// U8_APPEND_UNSAFE checks nothing.
bool is_scalar_value(char32_t c) { return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// The program text of one character.
Text program_text_of(char32_t c) {
  char utf8[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(utf8, length, static_cast<UChar32>(c));
  return gb18030_from_utf8(Utf8View(std::string_view(utf8, static_cast<std::size_t>(length))));
}

bool is_ascii_letter(char c) { return ascii_lower_char(c) >= 'a' && ascii_lower_char(c) <= 'z'; }

bool starts_with_escaped_scheme(std::string_view address) {
  if (address.empty() || !is_ascii_letter(address[0])) return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char c = address[i];
    if (c == '%') return starts_with_ignoring_case(address.substr(i), "%3A");
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_lower_char(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// For "&#x2B;" the digits give 2 * 16 + 11 = 43 and the length is 6. Seven hexadecimal digits
// still fit in 32 bits; an eighth stands where ";" must be, so nothing is found. The value may be
// no valid character: callers check it.
CharacterReference numeric_reference_at(std::string_view text, std::size_t at) {
  if (text.substr(at, 2) != "&#") return {};
  std::size_t i = at + 2;
  const bool hex = i < text.size() && ascii_lower_char(text[i]) == 'x';
  if (hex) ++i;
  char32_t value = 0;
  const std::size_t digits_start = i;
  for (; i < text.size() && i - digits_start < reference_digits_limit; ++i) {
    const int digit = hex ? hex_value(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) break;
    value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  if (i == digits_start || i >= text.size() || text[i] != ';') return {};
  return {value, i + 1 - at};
}

void turn_references_back(Bytes& address) {
  if (address.find('&') == Bytes::npos) return;
  // Worked on as a program text, so that a character from a reference is
  // written in the address's code page. No byte of a two- or four-byte
  // character is "&", "#", ";" or a letter, so the bytes are searched as they are.
  const Text text = program_text_from_payload(address);
  Text out;
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      // What is written to `out` is not scanned again, so "&amp;#43;" becomes "&#43;" and not "+".
      if (text.compare(i, ampersand_reference.size(), ampersand_reference) == 0) {
        out += '&';
        i += ampersand_reference.size();
        changed = true;
        continue;
      }
      const CharacterReference reference = numeric_reference_at(text, i);
      if (reference.length > 0 && is_scalar_value(reference.code_point)) {
        out += program_text_of(reference.code_point);
        i += reference.length;
        changed = true;
        continue;
      }
    }
    out += text[i++];
  }
  // Without a change the original bytes stay, spared the round trip through program text.
  if (changed) address = payload_for_address(out);
}

Bytes percent_unescaped(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%2B" gives 2 * 16 + 11 = 43, "+", but a final "%2" is
    // copied. One pass turns "%252B" into "%2B".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

void undo_whole_escape(Bytes& address) {
  if (starts_with_escaped_scheme(address)) address = percent_unescaped(address);
}

}  // namespace mirevo
