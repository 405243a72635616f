#include "app/cli_text.h"

#include "core/byte_scan.h"
#include "core/charset.h"

namespace mirevo::cli {

// ASCII reads the same in UTF-8 and the program's code page, and nearly every
// link is ASCII: such lines skip the conversion, which costs more than the decoding.
bool is_ascii(std::string_view text) { return ascii_run_end(text) == text.size(); }

Text program_text_from_terminal(std::string_view utf8) {
  if (is_ascii(utf8)) return bytes_to_text(utf8);
  return gb18030_from_utf8(Utf8View(utf8));
}

std::string terminal_text_from_program(std::string_view text) {
  if (is_ascii(text)) return std::string(text);
  return utf8_from_gb18030(text).bytes();
}

}  // namespace mirevo::cli
