#include "links/recognised_link.h"

#include "links/schemes.h"

namespace mirevo {

std::vector<Text> recognised_prefixes(std::string_view web_root) {
  std::vector<Text> prefixes;
  for (const LinkScheme& scheme : link_schemes()) prefixes.emplace_back(scheme.prefix);
  prefixes.push_back(Text(web_root) + "/file/");
  prefixes.emplace_back(ftp_prefix);
  prefixes.emplace_back(http_prefix);
  return prefixes;
}

std::optional<RecognisedLink> find_recognised_link(const std::vector<Text>& prefixes, std::string_view text) {
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    const int at = find_in_text(text, prefixes[i], 1, true);
    if (at == -1) continue;
    const Text from_prefix = mid_part(text, at, length_of(text) - at + 1);
    return RecognisedLink{i + 1, strip_crlf(remove_spaces(from_prefix))};
  }
  return std::nullopt;
}

Text strip_crlf(std::string_view text) { return bytes_to_text(replace_bytes(text, "\r\n")); }

}  // namespace mirevo
