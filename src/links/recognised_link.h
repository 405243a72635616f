#pragma once
// The prefixes the program recognises, and the one search over them that the
// decode button, the clipboard watcher and the command line share.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mirevo {

// Ordinary addresses: recognised so that the decode button can point at the encode buttons.
inline constexpr std::string_view ftp_prefix = "Ftp://";
inline constexpr std::string_view http_prefix = "Http://";

// Entry numbers (1-based) of the list, in the order the search walks it: the
// special links of the scheme table first, in its order.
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
// (share/service_endpoints.h). The order decides: the first entry
// found anywhere wins. The share-page prefix keeps the root's scheme, so an
// https root recognises https share pages.
std::vector<Text> recognised_prefixes(std::string_view web_root);

struct RecognisedLink {
  std::size_t entry;  // 1-based position in the prefix list
  Text link;          // from the prefix to the end, without spaces and CR LF pairs
};

// Finds the first entry of the list that occurs in the text, ignoring case.
std::optional<RecognisedLink> find_recognised_link(const std::vector<Text>& prefixes, std::string_view text);

// Every CR LF pair removed; a lone CR or LF stays.
Text strip_crlf(std::string_view text);

}  // namespace mirevo
