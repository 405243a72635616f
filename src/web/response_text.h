#pragma once
// Web pages, which speak UTF-8, as program text.
#include <string_view>

#include "core/charset.h"
#include "core/text.h"

namespace mirevo {

inline Text utf8_to_gbk(std::string_view utf8) { return gb18030_from_utf8(utf8); }

}  // namespace mirevo
