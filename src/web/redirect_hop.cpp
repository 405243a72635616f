/*
 * Reads the status out of raw header text, tells which statuses are followed, and works out the
 * address and method of the next hop.
 */
#include "web/redirect_hop.h"

#include <QUrl>

#include "web/hop_request.h"

namespace mirevo {

bool is_followable_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int response_status(std::string_view header_text) {
  if (!header_text.starts_with("HTTP/")) return 0;
  const auto space = header_text.find(' ');
  if (space == std::string_view::npos) return 0;
  // Takes the three characters after the first space: "HTTP/1.1 302 Found" gives 302.
  return to_integer(header_text.substr(space + 1, 3));
}

Text redirect_target(const Text& from_url, std::string_view location) {
  if (location.empty()) return {};
  const QByteArray reference(location.data(), static_cast<qsizetype>(location.size()));
  return QUrl::fromEncoded(to_bytes(from_url))
      .resolved(QUrl::fromEncoded(reference))
      .toEncoded()
      .toStdString();
}

Hop next_hop(const Hop& from, long status, const Text& target_url) {
  // Compared case-sensitively, so from.method must be upper case already. A PUT becomes GET on 303
  // but stays PUT on 301.
  const bool to_get =
      (status == 303 && from.method != "HEAD") || ((status == 301 || status == 302) && from.method == "POST");
  return {target_url, to_get ? Text("GET") : from.method};
}

}  // namespace mirevo
