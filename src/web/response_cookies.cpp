#include "web/response_cookies.h"

#include "web/request_headers.h"
#include "web/url.h"

namespace mirevo {

Text harvest_cookies(std::string_view header_text) {
  constexpr std::string_view marker = "Set-Cookie: ";
  Text harvest;
  if (find_in_text(header_text, marker, 1, true) == -1) return harvest;
  for (const Text& line : split_on(header_text, "\r\n")) {
    // The marker may stand anywhere on the line; the first 12 characters go regardless.
    if (find_in_text(line, marker, 1, true) == -1) continue;
    (harvest += cookie_pair(mid_part(line, length_of(marker) + 1, length_of(line)))) += ";";
  }
  return harvest;
}

std::vector<Text> set_cookie_values(std::string_view header_text) {
  constexpr std::string_view name = "set-cookie:";
  std::vector<Text> values;
  for (const Text& line : split_on(header_text, "\r\n")) {
    if (!has_header_name(line, name)) continue;
    values.push_back(trim_spaces(mid_part(line, length_of(name) + 1, length_of(line))));
  }
  return values;
}

}  // namespace mirevo
