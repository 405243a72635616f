#pragma once
// The escapes that pages and web converters put into links and into the
// addresses links carry: HTML character references and percent escapes.
#include <cstddef>
#include <string_view>

#include "core/text.h"

namespace mirevo {

// 0 to 15 for a hexadecimal digit, -1 for any other character.
int hex_value(char c);

// The bytes a percent-escaped text spells; a "%" not followed by two hex
// digits stays as it is.
Bytes percent_unescaped(std::string_view text);

// "&#43;" or "&#x2B;" at `at`: the code point and how many bytes the
// reference takes; length 0 when none stands there.
struct CharacterReference {
  char32_t code_point = 0;
  std::size_t length = 0;
};
CharacterReference numeric_reference_at(std::string_view text, std::size_t at);

// An address copied out of a page's source before it was encoded: "&amp;" and
// numeric references turned back once, each character written in the code
// page the address is in (see code_page_of).
void turn_references_back(Bytes& address);

// "http%3A%2F%2F...": an address escaped whole by a web converter is
// unescaped once; any other address keeps its escapes.
void undo_whole_escape(Bytes& address);

}  // namespace mirevo
