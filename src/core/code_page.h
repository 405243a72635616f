#pragma once
// Which code page outside bytes are in, when nothing says so. Older sites
// and the download managers themselves write GBK; most generators and web
// services since about 2015 write UTF-8. Short GBK names are often valid
// UTF-8 of two-byte sequences (小说 is), so only a three- or four-byte
// sequence counts as evidence of UTF-8.
#include <string_view>

namespace mirevo {

enum class CodePage { gbk, utf8 };

// What one walk over the bytes as UTF-8 finds: whether they are strict UTF-8
// (no overlong form, surrogate or value past U+10FFFF), whether a three- or
// four-byte sequence is among them, and whether a C1 control or U+FFFD is,
// which UTF-8 text that is clean never holds. It stops at the first
// sequence that is no UTF-8.
struct Utf8Walk {
  bool strict = true;
  bool long_sequence = false;
  bool refused = false;
};
Utf8Walk walk_utf8(std::string_view bytes);

// UTF-8 when the bytes are strict UTF-8 holding at least one three- or
// four-byte sequence; GBK (the program's own code page) otherwise.
CodePage code_page_of(std::string_view bytes);

}  // namespace mirevo
