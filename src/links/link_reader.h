#pragma once
// Special links as they are found in the wild: copied from a page's source
// (HTML entities), escaped for a query string (%2B %2F %3D), passed through a
// form decoder ("+" turned into a space), written in the URL-safe Base64
// alphabet, encoded in blocks padded one by one, broken over lines by a chat
// program or a 76-column encoder, followed by a browser's "/" or by words, or
// carrying another special link inside. What they give out is an address in
// clean text, or nothing: never a cut or garbled one.
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "links/schemes.h"

namespace mirevo {

// Links inside links are followed this many levels deep at most.
inline constexpr int nesting_limit = 5;

struct ReadLink {
  Bytes address;                 // what one level of the link carries, in its own code page
  std::size_t length;            // how much of the text after the prefix belongs to the link
  bool spaces_are_plus = false;  // the spaces inside the payload were read as "+"
};

// Reads the link whose prefix has just been passed. The payload is the run of
// Base64 characters (either alphabet, padding optional, escaped characters
// turned back); the pieces after spaces, line breaks or padding join it only
// when the joined payload still unwraps as the scheme says, the longest such
// join first; a gap of spaces is skipped, or else read as "+" signs. A
// trailing "/" is dropped when keeping it breaks the unwrap. Thunder's and
// FlashGet's wrappers are cut off only where they stand whole; without them
// the decoded text must itself be an address (see may_be_opened), or the
// link holds none. In the address, "&amp;" and numeric references are turned
// back once, and an address percent-escaped whole is unescaped once; a
// RayFile address that already names its scheme gets no second one.
ReadLink read_link(const LinkScheme& scheme, std::string_view after_prefix);

// The address a link carries, following links inside links; `link` starts
// with the scheme's prefix, which is dropped by count.
Bytes carried_address(const LinkScheme& scheme, std::string_view link);

struct FoundLink {
  const LinkScheme* scheme;
  std::string_view text;         // from the prefix to the link's last character
  bool spaces_are_plus = false;  // as ReadLink
};

// The special links of a text in their order.
std::vector<FoundLink> find_special_links(std::string_view text);

// The link without the gaps inside it, as one line that reads as the link
// did: a gap of spaces it read as "+" signs becomes them.
Text link_on_one_line(const FoundLink& link);

// The address the text's first special link carries, links inside it
// followed; empty when the link holds no address in clean text (see
// is_clean_text).
std::optional<Bytes> first_carried_address(std::string_view text);

// The address of every special link in the text, in their order, as program
// texts; an empty one for a link that holds none.
std::vector<Text> decode_special_links(std::string_view text);

}  // namespace mirevo
