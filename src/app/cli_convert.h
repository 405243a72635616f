#pragma once
// One item of the command line turned into one line of output: an address
// into a special link, or a link into its address.
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo::cli {

struct ItemResult {
  std::string output;  // UTF-8, one line; empty when the item failed
  std::string error;   // why it failed; empty on success
};

using LinkBuilder = Text (*)(std::string_view address);

// The builder for a scheme name ("thunder", "flashget", "qqdl", "fs2you"), or null.
LinkBuilder builder_for_scheme(std::string_view scheme);

ItemResult encode_item(LinkBuilder build, std::string_view utf8_address);

// As the decode button does: the first recognised prefix wins, the text is cut
// there, and the scheme's decoder runs. Share pages and ordinary addresses fail.
ItemResult decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text);

}  // namespace mirevo::cli
