#pragma once
// Decoding of UTF-8 pages into program text, through UTF-16 (little-endian bytes).
#include <string_view>

#include "core/charset.h"
#include "core/text.h"

namespace mirevo {

Bytes utf8_to_utf16(std::string_view utf8);
Text utf16_to_gbk(std::string_view utf16le);
// Straight through ICU: the little-endian byte form only matters to callers that ask for it.
inline Text utf8_to_gbk(std::string_view utf8) { return gbk_from_utf8(utf8); }

}  // namespace mirevo
