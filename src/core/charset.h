#pragma once
// The one place where program texts meet Unicode: the terminal, Qt and web
// pages speak UTF-8 or UTF-16. Built on ICU.
//
// The program's code page is GB18030. It gives every code page 936 (GBK) text
// the very same bytes, so stored files and GBK links read as they always did,
// and it carries every other character in four bytes (two pairs whose second
// bytes are digits), so no character is ever lost on the way in.
#include <string>
#include <string_view>

#include "core/text.h"
#include "core/utf8.h"

namespace mirevo {

// Every character is kept as written (no normalisation); an ill-formed
// sequence becomes U+FFFD. The text ends at the first NUL character.
Text gb18030_from_utf16(std::u16string_view utf16);
Text gb18030_from_utf8(Utf8View utf8);

// Back to Unicode; a byte sequence that is not in the code page becomes U+FFFD.
std::u16string utf16_from_gb18030(std::string_view program_text);
Utf8 utf8_from_gb18030(std::string_view program_text);
// The same appended to the bytes of `out`, whose capacity is kept between calls.
void append_utf8_from_gb18030(std::string_view program_text, std::string& out);
// The UTF-8 of the text's ASCII and two-byte characters, appended up to the
// first byte that begins neither (a four-byte character, or no character);
// returns where that byte stands, or the text's size. Nearly every character
// of an address is one of them: they are converted without ICU.
std::size_t append_utf8_of_short_characters(std::string_view program_text, std::string& out);

// Strict UTF-8: no overlong form, encoded surrogate or value past U+10FFFF.
bool is_utf8(std::string_view text);

// True when the program text holds no four-byte character: every character
// also exists in code page 936, so its bytes are GBK bytes.
bool has_no_four_byte_character(std::string_view text);

}  // namespace mirevo
