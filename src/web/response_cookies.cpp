/*
 * Picks cookies out of raw header text: header_values finds the lines, values with control
 * characters are dropped, and harvest_cookies cuts off the attributes.
 */
#include "web/response_cookies.h"

#include <algorithm>

#include "web/request_headers.h"
#include "web/url.h"

namespace mirevo {

std::vector<Text> set_cookie_values(std::string_view header_text) {
  std::vector<Text> values = header_values(header_text, "set-cookie:");
  std::erase_if(values, has_control_character);
  return values;
}

Text harvest_cookies(std::string_view header_text) {
  Text harvest;
  for (const Text& value : set_cookie_values(header_text)) (harvest += cookie_pair(value)) += ";";
  return harvest;
}

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would otherwise compare as below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace mirevo
