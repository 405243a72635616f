#pragma once
#include <string_view>

#include "core/text.h"

namespace mirevo {

// The cookies of the process-wide store that a request to the address's host
// would carry, as "name=value; name=value".
Text get_system_cookie(std::string_view address);

}  // namespace mirevo
