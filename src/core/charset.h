#pragma once
// The one place where program texts (code page 936) meet Unicode: the
// terminal, Qt and web pages speak UTF-8 or UTF-16. Built on ICU.
#include <string>
#include <string_view>

#include "core/text.h"

namespace mirevo {

// Standard UTF-8 decoding; an invalid sequence becomes U+FFFD and decoding goes on.
std::u16string utf16_from_utf8(std::string_view utf8);
// Composes combining sequences (NFC) first; what code page 936 lacks becomes "?".
// The text ends at the first NUL character.
Text gbk_from_utf16(std::u16string_view utf16);
Text gbk_from_utf8(std::string_view utf8);

// Code page 936 back to Unicode; a byte sequence that is not code page 936
// becomes U+FFFD.
std::u16string utf16_from_gbk(std::string_view gbk);
std::string utf8_from_gbk(std::string_view gbk);

}  // namespace mirevo
