#include "web/request_headers.h"

#include <string>

namespace mirevo {
namespace {

constexpr std::string_view crlf = "\r\n";

void append_when_absent(Text& header_text, std::string_view name, std::string_view line) {
  if (find_in_text(header_text, name, 1, true) == -1) (header_text += line) += crlf;
}

}  // namespace

void complete_header_text(Text& header_text, std::string_view url, bool form_post_with_body,
                          std::size_t body_length) {
  append_when_absent(header_text, "Accept: ",
                     "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                     "application/x-shockwave-flash, application/vnd.ms-excel, "
                     "application/vnd.ms-powerpoint, application/msword, */*");
  append_when_absent(header_text, "Referer: ", "Referer: " + Text(url));
  append_when_absent(header_text, "Accept-Language: ", "Accept-Language: zh-cn");
  if (!form_post_with_body) return;
  append_when_absent(header_text, "Content-Type: ", "Content-Type: application/x-www-form-urlencoded");
  ((header_text += "Content-Length: ") += std::to_string(body_length)) += crlf;
}

bool has_header_name(std::string_view line, std::string_view lower_name) {
  return ascii_lower(left_part(line, length_of(lower_name))) == lower_name;
}

std::vector<Text> header_lines_for_client(std::string_view header_text) {
  std::vector<Text> lines;
  for (Text& line : split_on(header_text, crlf)) {
    if (line.empty() || has_header_name(line, "content-length:")) continue;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace mirevo
