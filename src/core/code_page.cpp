/*
 * Walks the bytes once as UTF-8, hopping over ASCII runs, and picks the code page from what that
 * walk found.
 */
#include "core/code_page.h"

#include <unicode/utf8.h>

#include <cstdint>

#include "core/byte_scan.h"

namespace mirevo {

Utf8Walk walk_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  Utf8Walk walk;
  for (std::int64_t i = 0; walk.strict && i < length;) {
    if (s[i] < 0x80) {
      i = static_cast<std::int64_t>(ascii_run_end(bytes, static_cast<std::size_t>(i)));
      continue;
    }
    const std::int64_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    walk.strict = c >= 0;
    walk.long_sequence |= i - start >= 3;
    // ASCII was skipped above, so a value up to 0x9F is a C1 control or the negative result of an
    // ill-formed sequence, which sets this too.
    walk.refused |= c <= 0x9F || c == 0xFFFD;
  }
  return walk;
}

CodePage code_page_of(std::string_view bytes) {
  const Utf8Walk walk = walk_utf8(bytes);
  return walk.strict && walk.long_sequence ? CodePage::utf8 : CodePage::gbk;
}

}  // namespace mirevo
