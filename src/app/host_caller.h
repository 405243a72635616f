#pragma once
// Who may start the browser host: Mirevo's own extension, as the browser names
// it on the host's command line, and the names its manifests use.
#include <string_view>
#include <vector>

namespace mirevo::browser {

// The name browsers know the host by, and its manifest's file name without ".json".
inline constexpr char host_name[] = "mirevo_host";
// Chromium's browsers pass the calling extension's origin as the first argument.
inline constexpr char chromium_extension_origin[] = "chrome-extension://kiokbnibmiefkjgdhfedcehppobmlhld/";
// Firefox's pass the manifest's path, then the calling add-on's id.
inline constexpr char firefox_extension_id[] = "browser@mirevo.invalid";

// `arguments` are the host's, without its own name.
bool started_by_our_extension(const std::vector<std::string_view>& arguments);

}  // namespace mirevo::browser
