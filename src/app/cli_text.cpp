#include "app/cli_text.h"

#include "core/charset.h"

namespace mirevo::cli {

// ASCII reads the same in UTF-8 and the program's code page, and nearly every
// link is ASCII: such lines skip the conversion, which costs more than the decoding.
bool is_ascii(std::string_view text) { return ascii_run_end(text) == text.size(); }

Text program_text_from_terminal(std::string_view utf8) {
  if (is_ascii(utf8)) return bytes_to_text(utf8);
  return gbk_from_utf8(utf8);
}

std::string terminal_text_from_program(std::string_view text) {
  if (is_ascii(text)) return std::string(text);
  return utf8_from_gbk(text);
}

void append_terminal_text(const CarriedAddress& address, std::string& out) {
  // The conversion copies ASCII runs itself: no separate look for them.
  if (address.code_page == CodePage::utf8) {
    out.append(address.bytes);
  } else {
    append_utf8_from_gbk(address.bytes, out);
  }
}

}  // namespace mirevo::cli
