/*
 * Recognises the extension by exact matches at fixed positions: its origin first or its id second.
 */
#include "app/host_caller.h"

namespace mirevo::browser {

bool started_by_our_extension(const std::vector<std::string_view>& arguments) {
  if (!arguments.empty() && arguments[0] == chromium_extension_origin) return true;
  return arguments.size() >= 2 && arguments[1] == firefox_extension_id;
}

}  // namespace mirevo::browser
