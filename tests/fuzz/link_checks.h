#pragma once
// What the link fuzz targets check against: the lenient Base64 decoder as
// plainly as it is described, and the characters no address given out may
// hold.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/text.h"

namespace link_checks {

using mirevo::Bytes;
using mirevo::Text;

// Position in "A-Za-z0-9+/", or -1.
inline int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The lenient decoder group by group, as slowly and plainly as it is described.
inline Bytes reference_decode(std::string_view text) {
  const Text cleaned = mirevo::replace_every(mirevo::remove_spaces(text), "\r\n");
  Bytes out;
  std::size_t stopped_at = 0;
  for (std::size_t group = 0; group * 4 < cleaned.size(); ++group) {
    unsigned q[4] = {0, 0, 0, 0};
    stopped_at = 0;
    for (std::size_t c = 0; c < 4; ++c) {
      const std::size_t at = group * 4 + c;
      if (at >= cleaned.size()) continue;
      const int value = sextet(cleaned[at]);
      if (value < 0) {
        stopped_at = c + 1;
        break;
      }
      q[c] = static_cast<unsigned>(value);
    }
    out.push_back(static_cast<char>((q[0] << 2) | (q[1] >> 4)));
    out.push_back(static_cast<char>((q[1] << 4) | (q[2] >> 2)));
    out.push_back(static_cast<char>((q[2] << 6) | q[3]));
  }
  if (stopped_at == 1) out.resize(out.size() - 3);
  if (stopped_at >= 2) out.resize(out.size() - (5 - stopped_at));
  return out;
}

// A character no address given out may hold: a control character (C0, DEL,
// C1), or U+FFFD, the mark of bytes that were no text.
inline bool is_refused_character(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD; }

inline bool is_clean_address(const Text& address) {
  const std::u16string characters = mirevo::utf16_from_gb18030(address);
  return std::none_of(characters.begin(), characters.end(), is_refused_character);
}

}  // namespace link_checks
