#pragma once
// Special links as they are found in the wild: copied from a page's source
// (HTML entities), escaped for a query string (%2B %2F %3D), passed through a
// form decoder ("+" turned into a space), written in the URL-safe Base64
// alphabet, encoded in blocks padded one by one, broken over lines by a chat
// program or a 76-column encoder, followed by a browser's "/" or by words, or
// carrying another special link inside. What they give out is an address in
// clean text, or nothing: never a cut or garbled one.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "links/payload_code_page.h"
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
// with the scheme's prefix, which is dropped by count. Empty when the link
// holds no address in clean text.
Bytes carried_address(const LinkScheme& scheme, std::string_view link);

// An address a link carried: its bytes as the link held them, clean text
// (see is_clean_text) in the code page found while checking them.
struct CarriedAddress {
  Bytes bytes;
  CodePage code_page;

  Text program_text() const;
};

// One special link of a text, read once.
struct LinkInText {
  const LinkScheme* scheme;  // its entry of the scheme table, never nullptr
  std::size_t start;         // where its prefix begins in the text
  std::size_t length;        // from the prefix to its last character
  // What it carries, links inside it followed; none when it holds no
  // address, or none in clean text.
  std::optional<CarriedAddress> address;
  bool spaces_are_plus = false;  // as ReadLink
};

// The special links of the text in their order, at most `most` of them,
// each read once: a link ends where its reading ends, and the next is looked
// for after it.
std::vector<LinkInText> read_links(std::string_view text,
                                   std::size_t most = std::numeric_limits<std::size_t>::max());

// The special link whose prefix (see next_scheme_prefix) stands at `at`,
// read as read_links reads each. Given `utf8`, the address it carries is
// appended to it in UTF-8 as well, a GBK one converted while it is checked.
LinkInText read_link_at(std::string_view text, const LinkScheme& scheme, std::size_t at,
                        std::string* utf8 = nullptr);

// Their addresses as program texts, in their order; an empty one for a link
// that holds none.
std::vector<Text> address_texts(const std::vector<LinkInText>& links);

// The link without the gaps inside it, as one line that reads as the link
// did: a gap of spaces it read as "+" signs becomes them.
Text link_on_one_line(std::string_view text, const LinkInText& link);

}  // namespace mirevo
