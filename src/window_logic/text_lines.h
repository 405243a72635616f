#pragma once
// The edit boxes hold one address or link per line when they hold several.
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo {

Text join_lines(const std::vector<Text>& lines);

// Lines that hold more than spaces, without their line breaks (LF or CR LF).
std::vector<Text> non_empty_lines(std::string_view text);

}  // namespace mirevo
