#pragma once
// Base64 as the special links carry it: standard RFC 4648 encoding with "="
// padding, and a lenient decoder for links as users paste them.
#include <optional>
#include <string_view>

#include "core/text.h"

namespace mirevo {

Text base64_encode(std::string_view bytes);
Bytes base64_decode(std::string_view text);
// The same for a text known to hold nothing that decoding would first remove
// (no space, CR or byte from 0x80 up), as a link's payload once gathered:
// nothing is checked.
Bytes base64_decode_gathered(std::string_view text);
// Text of the standard alphabet, padding at most in its last group of four,
// decoded as base64_decode_gathered decodes it; nothing for any other text.
// Checked while it is decoded, in one pass.
std::optional<Bytes> base64_decode_plain(std::string_view text);

}  // namespace mirevo
