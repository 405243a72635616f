#pragma once
// One item of the command line turned into one line of output: an address
// into a special link, or a link into its address.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_translation.h"
#include "core/text.h"
#include "links/schemes.h"

namespace mirevo::cli {

struct ItemResult {
  std::string output;  // UTF-8, one line; empty when the item failed
  std::string error;   // why it failed; empty on success
};

// The schemes encode can make, by their command-line names, letter case ignored.
std::vector<std::string> encodable_scheme_names();

// The address must be UTF-8 without a NUL byte: anything else would put
// another address into the link.
ItemResult encode_item(const LinkScheme& scheme, std::string_view utf8_address);

// The bytes the item's first special link carries, links inside it followed,
// in their own code page; nullopt when the item holds no special link.
std::optional<Bytes> carried_by_item(std::string_view utf8_text);

inline constexpr const char* empty_link_error =
    CLI_TEXT_NOOP("conversion", "the link holds no download address");

// The first special link of the text is decoded, following links inside it;
// a text whose first recognised prefix is a share page or an ordinary
// address fails, saying so.
ItemResult decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text);

}  // namespace mirevo::cli
