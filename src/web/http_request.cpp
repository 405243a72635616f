#include "web/http_request.h"

#include <string>

#include "web/cookie_store.h"
#include "web/curl_handle.h"
#include "web/http_exchange.h"
#include "web/redirect_hop.h"
#include "web/request_headers.h"
#include "web/response_cookies.h"
#include "web/transport_overrides.h"
#include "web/url.h"

namespace mirevo {
namespace {

constexpr int max_redirects = 20;
constexpr std::size_t unread_header_spaces = 4096;  // what a failed header read leaves behind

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

bool fill_header_list(CurlHeaderList& list, std::string_view header_text) {
  bool has_content_type = false;
  for (const Text& line : header_lines_for_client(header_text)) {
    has_content_type = has_content_type || has_header_name(line, "content-type:");
    if (!list.append(line)) return false;
  }
  // An empty value keeps libcurl from adding a line of its own: no
  // "Expect: 100-continue" pause, no form type on a post without a body.
  if (!has_content_type && !list.append("Content-Type:")) return false;
  return list.append("Expect:");
}

void apply_proxy(CURL* handle, const HttpRequest& request) {
  // An empty proxy also keeps libcurl from taking one from the environment.
  const std::vector<Text> fields = split_on(request.proxy, "\x01");
  const bool in_use = !remove_spaces(request.proxy).empty() && !fields.empty();
  curl_easy_setopt(handle, CURLOPT_PROXY, in_use ? fields[0].c_str() : "");
  if (!in_use || fields.size() < 2) return;
  curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, fields[1].c_str());
  curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, fields.size() > 2 ? fields[2].c_str() : "");
  curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
}

void apply_session_options(CURL* handle, const HttpRequest& request, const CurlHeaderList& headers,
                           const TransportOverrides& overrides, const CurlHeaderList& connect_to) {
  const Text agent = trim_spaces(request.user_agent).empty() ? Text(default_user_agent) : request.user_agent;
  curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);  // hops are followed one by one, below
  curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);      // the path goes out as the caller wrote it
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS,
                   1L);  // a proxy's tunnel answer is not the response
  apply_proxy(handle, request);
  if (!overrides.certificate_file.empty())
    curl_easy_setopt(handle, CURLOPT_CAINFO, overrides.certificate_file.c_str());
  if (connect_to.get() != nullptr) curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connect_to.get());
}

void apply_method(CURL* handle, const Hop& hop, const HttpRequest& request) {
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(handle, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  if (hop.method == "POST") {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.post_body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.post_body.data());
  } else if (hop.method == "HEAD") {
    curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else if (hop.method != "GET") {
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
}

// Server credentials and a caller's cookie text are secrets of the address the
// caller named: a redirect elsewhere does not get them.
void apply_identity(CURL* handle, const Hop& hop, const Hop& first, const HttpRequest& request,
                    const Text& cookie_text) {
  const bool same_origin = origin_of(hop.url) == origin_of(first.url);
  const bool offer_credentials = same_origin && !remove_spaces(request.user_name).empty();
  const Text password = remove_spaces(request.password).empty() ? Text() : request.password;
  curl_easy_setopt(handle, CURLOPT_USERNAME, offer_credentials ? request.user_name.c_str() : nullptr);
  curl_easy_setopt(handle, CURLOPT_PASSWORD, offer_credentials ? password.c_str() : nullptr);
  curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_ANY);

  Text cookie_line;
  if (cookie_text.empty()) {
    cookie_line = cookie_store::cookies_for(hop.url);
  } else if (plain_host_of(hop.url) == plain_host_of(first.url)) {
    cookie_line = cookie_text;
  }
  curl_easy_setopt(handle, CURLOPT_COOKIE, cookie_line.empty() ? nullptr : cookie_line.c_str());
}

Bytes fail_before_sending(HttpRequest& request) {
  request.response_headers.clear();
  request.cookies.clear();
  return {};
}

}  // namespace

Bytes http_request(HttpRequest& request) {
  const RequestLimits limits = request_limits(request.timeout_seconds);
  const bool secure = asks_for_tls(request.url);
  const Text method = ascii_upper(request.method.empty() ? Text("GET") : request.method);
  const Text cookie_text = trim_spaces(request.cookies).empty() ? Text() : request.cookies;
  const Hop first{first_hop_url(request.url, secure), method};
  const CurlEasy handle = open_curl_handle();
  if (first.url.empty() || !handle) return fail_before_sending(request);

  const bool form_post = method == "POST" && !request.post_body.empty();
  complete_header_text(request.extra_headers, request.url, form_post, request.post_body.size());
  CurlHeaderList headers;
  CurlHeaderList connect_to;
  const TransportOverrides overrides = transport_overrides();
  bool lists_ready = fill_header_list(headers, request.extra_headers);
  for (const std::string& rule : overrides.connect_to) lists_ready = lists_ready && connect_to.append(rule);
  if (!lists_ready) return fail_before_sending(request);
  apply_session_options(handle.get(), request, headers, overrides, connect_to);

  Hop hop = first;
  HopOutcome outcome;
  for (int redirects = 0;; ++redirects) {
    apply_method(handle.get(), hop, request);
    apply_identity(handle.get(), hop, first, request, cookie_text);
    outcome = perform_hop(handle.get(), hop.url, cookie_text.empty(), limits);
    const bool follow = request.follow_redirects && outcome.answered &&
                        is_followable_redirect(outcome.status) && !outcome.redirect_url.empty() &&
                        redirects < max_redirects;
    if (!follow) break;
    hop = next_hop(hop, outcome.status, outcome.redirect_url);
  }

  if (!outcome.answered) {
    request.response_headers.assign(unread_header_spaces, ' ');
    request.cookies.clear();
    return {};
  }
  request.response_headers = std::move(outcome.header_text);
  request.cookies = harvest_cookies(request.response_headers);
  return outcome.reading_overran ? Bytes() : std::move(outcome.body);
}

}  // namespace mirevo
