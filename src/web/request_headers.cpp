/*
 * Completes, reads and filters the header lines of a request. Defaults are appended to the
 * caller's text, which can then be split into lines for the client, and the Referer lines among
 * them cut down to what a hop's address may be told. The default Referer is the request's own
 * address, so a hop to another origin depends on limit_referer to shorten it.
 */
#include "web/request_headers.h"

#include <string>

#include "web/url.h"

namespace mirevo {
namespace {

constexpr std::string_view crlf = "\r\n";

void append_when_absent(Text& header_text, std::string_view name, std::string_view line) {
  // The text must be empty or end in CR LF, or the new line would run into the caller's last one.
  // As the name is sought anywhere, "X-Accept: 1" also holds back the default Accept line.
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

std::vector<Text> header_values(std::string_view header_text, std::string_view lower_name) {
  std::vector<Text> values;
  for (const Text& line : split_on(header_text, crlf)) {
    if (has_header_name(line, lower_name)) values.push_back(trim_spaces(line.substr(lower_name.size())));
  }
  return values;
}

Text referer_for_hop(std::string_view referer, std::string_view hop_url) {
  const Text origin = origin_of(referer);
  if (origin.empty() || (has_https_scheme(referer) && !has_https_scheme(hop_url))) return {};
  if (origin == origin_of(hop_url)) return Text(referer);
  // A plain origin has no user information: the port is all that follows the host.
  const UrlParts parts = split_url(referer);
  return parts.scheme + "://" + parts.host_and_port + "/";
}

void limit_referer(std::vector<Text>& lines, std::string_view hop_url) {
  for (auto line = lines.begin(); line != lines.end();) {
    if (!has_header_name(*line, "referer:")) {
      ++line;
      continue;
    }
    // The name test above includes the colon, so find cannot come back with npos here.
    const Text referer = referer_for_hop(trim_spaces(line->substr(line->find(':') + 1)), hop_url);
    if (referer.empty()) {
      // erase returns the line after the removed one, so only lines that stay advance the iterator
      // themselves.
      line = lines.erase(line);
    } else {
      *line++ = "Referer: " + referer;
    }
  }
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
