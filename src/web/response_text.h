#pragma once
// A web page's body, which speaks UTF-8, as program text.
#include <string_view>

#include "core/charset.h"
#include "core/text.h"

namespace mirevo {

inline Text program_text_of_page(std::string_view body) { return gb18030_from_utf8(Utf8View(body)); }

}  // namespace mirevo
