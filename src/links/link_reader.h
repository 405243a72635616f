#pragma once
// Special links as they are found in the wild: copied from a page's source
// (HTML entities), escaped for a query string (%2B %2F %3D), written in the
// URL-safe Base64 alphabet, broken over lines by a chat program or a
// 76-column encoder, followed by a browser's "/" or by words, or carrying
// another special link inside.
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "links/schemes.h"

namespace mirevo {

// Links inside links are followed this many levels deep at most.
inline constexpr int nesting_limit = 5;

struct ReadLink {
  Bytes address;       // what one level of the link carries, in its own code page
  std::size_t length;  // how much of the text after the prefix belongs to the link
};

// Reads the link whose prefix has just been passed. The payload is the run of
// Base64 characters (either alphabet, padding optional, escaped characters
// turned back); spaces and line breaks inside it are skipped only when the
// joined payload still unwraps as the scheme says, and a trailing "/" is
// dropped when keeping it breaks the unwrap. A payload that is a whole
// percent-escaped address is unescaped once; a RayFile address that already
// names its scheme gets no second one.
ReadLink read_link(const LinkScheme& scheme, std::string_view after_prefix);

// The address a link carries, following links inside links; `link` starts
// with the scheme's prefix, which is dropped by count.
Bytes carried_address(const LinkScheme& scheme, std::string_view link);

struct FoundLink {
  const LinkScheme* scheme;
  std::string_view text;  // from the prefix to the link's last character
};

// The special links of a text in their order.
std::vector<FoundLink> find_special_links(std::string_view text);

// The address the text's first special link carries, links inside it followed.
std::optional<Bytes> first_carried_address(std::string_view text);

// The address of every special link in the text, in their order, as program texts.
std::vector<Text> decode_special_links(std::string_view text);

}  // namespace mirevo
