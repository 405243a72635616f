#include "web/http_request.h"

#include <QTimer>
#include <string>

#include "web/http_exchange.h"
#include "web/request_headers.h"
#include "web/url.h"

namespace mirevo {
namespace {

// Rebuilt from the pieces the routine decides on, each by its own rule: TLS
// when "https://" appears anywhere, the port from the address text. So
// "http://h/https-guide" goes to port 443 without TLS and
// "http://h/?to=https://x" goes to port 443 with TLS.
Text first_hop_url(std::string_view url, bool secure) {
  const UrlParts parts = split_url(url);
  const int port = url_port(url);
  if (!is_plain_host(parts.host) || port <= 0 || port > 65535) return {};
  return (secure ? "https://" : "http://") + parts.host + ":" + std::to_string(port) + parts.path;
}

}  // namespace

void send_http_request(HttpRequest request, HttpAnswered answered) {
  const Text method = ascii_upper(request.method.empty() ? Text("GET") : request.method);
  const Hop first{first_hop_url(request.url, asks_for_tls(request.url)), method};
  if (first.url.empty()) {
    // An address no request can go to fails before sending, answered from the loop all the same.
    request.response_headers.clear();
    request.cookies.clear();
    QTimer::singleShot(0, [request = std::move(request), answered = std::move(answered)]() mutable {
      answered(request, {});
    });
    return;
  }
  const bool form_post = method == "POST" && !request.post_body.empty();
  complete_header_text(request.extra_headers, request.url, form_post, request.post_body.size());
  auto* exchange = new HttpExchange(std::move(request), first, std::move(answered));
  exchange->start();
}

}  // namespace mirevo
