#pragma once
// The terminal speaks UTF-8; links and addresses are program texts.
#include <string>
#include <string_view>

#include "core/text.h"

namespace mirevo::cli {

bool is_ascii(std::string_view text);

// Every character is kept; the text ends at a NUL.
Text program_text_from_terminal(std::string_view utf8);
std::string terminal_text_from_program(std::string_view text);

}  // namespace mirevo::cli
