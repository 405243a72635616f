#include "web/hop_request.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>

#include "web/request_headers.h"
#include "web/transport_overrides.h"
#include "web/url.h"

namespace mirevo {
namespace {

// A "host:port:to_host:to_port" rule of the test hook that matches the
// address; the address itself otherwise.
struct Route {
  Text url;
  Text host_line;  // set when rerouted: the Host line the address asks for
};

Route route_for(const Text& url, const std::vector<std::string>& rules) {
  const UrlParts parts = split_url(url);
  const Text from = parts.host + ":" + std::to_string(url_port(url)) + ":";
  for (const std::string& rule : rules) {
    if (!rule.starts_with(from)) continue;
    return {parts.scheme + "://" + rule.substr(from.size()) + parts.path, parts.host_and_port};
  }
  return {url, {}};
}

void trust_only(QNetworkRequest& request, const std::string& pem_path) {
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(pem_path)));
  request.setSslConfiguration(tls);
}

}  // namespace

QByteArray to_bytes(const Text& text) { return {text.data(), static_cast<qsizetype>(text.size())}; }

QNetworkRequest hop_request(const Text& url, const HopHeaders& headers) {
  const TransportOverrides overrides = transport_overrides();
  const Route route = route_for(url, overrides.connect_to);
  QNetworkRequest request(QUrl::fromEncoded(to_bytes(route.url)));
  // Redirects are followed hop by hop by the exchange, cookies come from the
  // program's store, and nothing is cached: each hop is one plain HTTP/1.1 exchange.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  if (!route.host_line.empty()) {
    request.setRawHeader("Host", to_bytes(route.host_line));
    request.setPeerVerifyName(QString::fromStdString(split_url(url).host));
  }
  // The header text's lines go last, so that the Content-Length line Qt adds
  // to a post follows them as the header text would have it.
  request.setRawHeader("User-Agent", to_bytes(headers.agent));
  const bool names_encoding = std::any_of(headers.lines.begin(), headers.lines.end(), [](const Text& line) {
    return has_header_name(line, "accept-encoding:");
  });
  // Qt would otherwise ask for compressed bodies and unpack them itself; the
  // body is kept as the server sent it.
  if (!names_encoding) request.setRawHeader("Accept-Encoding", "identity");
  if (!headers.cookie_line.empty()) request.setRawHeader("Cookie", to_bytes(headers.cookie_line));
  for (const Text& line : headers.lines) {
    const std::size_t colon = line.find(':');
    const Text value = colon == Text::npos ? Text() : trim_spaces(line.substr(colon + 1));
    request.setRawHeader(to_bytes(line.substr(0, colon)), to_bytes(value));
  }
  if (!overrides.certificate_file.empty()) trust_only(request, overrides.certificate_file);
  return request;
}

}  // namespace mirevo
