#pragma once
// The prefixes the program recognises, and the one rule over them that the
// decode button, the clipboard watcher and the command line share.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "links/schemes.h"

namespace mirevo {

// Ordinary addresses: recognised so that the decode button can point at the encode buttons.
inline constexpr std::string_view ftp_prefix = "Ftp://";
inline constexpr std::string_view http_prefix = "Http://";

// Entry numbers (1-based) of the list: the special links of the scheme table
// first, in its order.
enum PrefixEntry : std::size_t {
  thunder_entry = 1,
  flashget_entry,
  qqdl_entry,
  fs2you_entry,
  flashgetx_entry,
  share_page_entry,
  ftp_entry,
  http_entry,
};

// "Thunder://", "Flashget://", "qqdl://", "Fs2you://", "flashgetx://",
// "<web root>/file/", "Ftp://", "Http://", with the web root of the service
// (share/service_endpoints.h). The share-page prefix keeps the root's scheme,
// so an https root recognises https share pages.
std::vector<Text> recognised_prefixes(std::string_view web_root);

struct RecognisedLink {
  PrefixEntry entry;                   // its entry of the prefix list
  std::size_t at;                      // where its prefix begins in the text
  const LinkScheme* scheme = nullptr;  // a special link's entry of the scheme table
  bool is_special() const { return scheme != nullptr; }
};

// Which link of a text is taken, the one rule for the window and the command
// line: the first link in the text, a special link or a share page, letter
// case ignored. An ordinary address (Ftp, Http) is taken only from a text
// without such a link, again the first: "Http://" begins every web address,
// and a page's address copied with a link must not hide it. `prefixes` is
// the list above; an empty one (not filled yet) recognises nothing.
std::optional<RecognisedLink> find_recognised_link(const std::vector<Text>& prefixes, std::string_view text);

// The text from the link's prefix to its end, without spaces and CR LF pairs.
Text text_from_link(std::string_view text, const RecognisedLink& found);

// Every CR LF pair removed; a lone CR or LF stays.
Text strip_crlf(std::string_view text);

}  // namespace mirevo
