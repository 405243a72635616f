#include "web/strict_host.h"

#include <QString>
#include <QUrl>
#include <algorithm>

#include "web/url.h"

namespace mirevo {
namespace {

bool is_ipv6_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

bool is_port(std::string_view port) {
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The host as written in the authority, or empty when anything else is there.
std::string_view written_host(std::string_view authority) {
  std::string_view host;
  std::string_view after_host;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(1, close - 1);
    if (!std::all_of(host.begin(), host.end(), is_ipv6_character)) return {};
    after_host = authority.substr(close + 1);
  } else {
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (!is_plain_host(host)) return {};
    after_host = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
  }
  if (!after_host.empty() && (after_host.front() != ':' || !is_port(after_host.substr(1)))) return {};
  return host;
}

}  // namespace

Text strict_http_host(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return {};
  const Text scheme = ascii_lower(address.substr(0, scheme_end));
  if (scheme != "http" && scheme != "https") return {};
  const std::string_view rest = address.substr(scheme_end + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = written_host(authority);
  if (host.empty()) return {};

  // The parser must agree with the reading above, or neither is trusted. It
  // reads the authority alone: nothing after it can move the host, and the
  // strict parser refuses paths and queries that servers take every day ("|").
  const Text scheme_and_authority = scheme + "://" + Text(authority) + "/";
  const QUrl url(
      QString::fromLatin1(scheme_and_authority.data(), static_cast<qsizetype>(scheme_and_authority.size())),
      QUrl::StrictMode);
  if (!url.isValid() || !url.userInfo().isEmpty()) return {};
  const Text parsed = url.host(QUrl::EncodeUnicode).toLower().toStdString();
  const Text written = ascii_lower(host);
  return parsed == written ? parsed : Text{};
}

}  // namespace mirevo
