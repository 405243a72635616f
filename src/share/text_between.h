#pragma once
// Cuts a field out of a page by the markers around it.
#include <string_view>

#include "core/text.h"

namespace mirevo {

// The text after the first `left` and before the first `right` that follows it.
// An empty `right` takes everything after `left`; an empty `left` everything
// before `right`. A marker that is not there gives the empty text.
Text text_between(std::string_view text, std::string_view left = {}, std::string_view right = {});

}  // namespace mirevo
