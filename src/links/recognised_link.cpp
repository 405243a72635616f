/*
 * Finds the recognised prefix that decides what link a text holds, and cuts the text from there.
 * The prefix list is indexed by PrefixEntry counted from 1, so its order must match: the scheme
 * table, the share page, FTP, HTTP. A special link or share page, whichever begins earlier, wins
 * over a plain FTP or HTTP address, even one that stands before it.
 */
#include "links/recognised_link.h"

#include <algorithm>

namespace mirevo {
namespace {

// The first of the entries from `first` to `last` that stands in the text.
std::optional<RecognisedLink> first_of(const std::vector<Text>& prefixes, std::string_view text,
                                       PrefixEntry first, PrefixEntry last) {
  std::optional<RecognisedLink> found;
  for (std::size_t entry = first; entry <= last; ++entry) {
    const int position = find_in_text(text, prefixes[entry - 1], 1, true);
    // A miss (-1) wraps to a huge offset here, so `position` is tested before `at` is used.
    const auto at = static_cast<std::size_t>(position - 1);
    if (position != -1 && (!found || at < found->at))
      found = RecognisedLink{static_cast<PrefixEntry>(entry), at};
  }
  return found;
}

}  // namespace

std::vector<Text> recognised_prefixes(std::string_view web_root) {
  std::vector<Text> prefixes;
  for (const LinkScheme& scheme : link_schemes()) prefixes.emplace_back(scheme.prefix);
  prefixes.push_back(Text(web_root) + "/file/");
  prefixes.emplace_back(ftp_prefix);
  prefixes.emplace_back(http_prefix);
  return prefixes;
}

std::optional<RecognisedLink> find_recognised_link(const std::vector<Text>& prefixes, std::string_view text) {
  if (prefixes.size() < http_entry) return std::nullopt;
  const auto special = next_scheme_prefix(text);
  if (special) {
    const RecognisedLink link{static_cast<PrefixEntry>(special->scheme - link_schemes().data() + 1),
                              special->at, special->scheme};
    if (link.at == 0) return link;  // nearly every line: nothing comes before it
    // A share page that begins before the special link may end after it begins.
    const std::string_view before =
        text.substr(0, std::min(text.size(), special->at + prefixes[share_page_entry - 1].size() - 1));
    // With the special link at 10 and a share prefix of 20 bytes, `before` ends at 29, so a match
    // begins at 9 at the latest.
    const auto share = first_of(prefixes, before, share_page_entry, share_page_entry);
    return share && share->at < link.at ? *share : link;
  }
  if (auto share = first_of(prefixes, text, share_page_entry, share_page_entry)) return share;
  return first_of(prefixes, text, ftp_entry, http_entry);
}

Text text_from_link(std::string_view text, const RecognisedLink& found) {
  // An offset past the end is clamped, since substr would throw on it.
  return strip_crlf(remove_spaces(text.substr(std::min(found.at, text.size()))));
}

Text strip_crlf(std::string_view text) { return bytes_to_text(replace_bytes(text, "\r\n")); }

}  // namespace mirevo
