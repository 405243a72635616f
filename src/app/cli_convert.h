#pragma once
// One item of the command line turned into one line of output: an address
// into a special link, or a link into its address.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli_translation.h"
#include "core/text.h"
#include "links/link_reader.h"
#include "links/recognised_link.h"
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

// The link an item holds, taken by the window's rule (find_recognised_link).
struct ItemLink {
  RecognisedLink found;
  std::optional<CarriedAddress> address;  // a special link's address; none when it holds none
  Text text;                              // any other link, cut from the item at its prefix
};
// Given `address_utf8`, a special link's address is appended to it in UTF-8.
std::optional<ItemLink> link_in_item(const std::vector<Text>& prefixes, std::string_view utf8_text,
                                     std::string* address_utf8 = nullptr);

inline constexpr const char* empty_link_error =
    CLI_TEXT_NOOP("conversion", "the link holds no download address");

// The item's link is decoded, following links inside it; an item whose link
// is a share page or an ordinary address fails, saying so.
// `result` comes empty and is filled.
void decode_item(const std::vector<Text>& prefixes, std::string_view utf8_text, ItemResult& result);

}  // namespace mirevo::cli
