#include "web/http_exchange.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <algorithm>

#include "web/cookie_store.h"
#include "web/hop_request.h"
#include "web/request_headers.h"
#include "web/response_cookies.h"
#include "web/url.h"

namespace mirevo {
namespace {

constexpr int max_redirects = 20;
constexpr std::size_t unread_header_spaces = 4096;  // what a failed header read leaves behind
// Room reserved at once for an announced body: what a server claims is trusted
// only up to this bound.
constexpr qint64 largest_reserve = qint64{1} << 20;

QString latin1(const Text& text) { return QString::fromLatin1(to_bytes(text)); }

// "address[:port]" with an optional "http://" in front; libcurl's default port.
QNetworkProxy named_proxy(const Text& address) {
  Text rest = address;
  if (starts_with_ignoring_case(rest, "http://")) rest = rest.substr(7);
  rest = rest.substr(0, rest.find('/'));
  const std::size_t colon = rest.rfind(':');
  const int port = colon == Text::npos ? 1080 : to_integer(rest.substr(colon + 1));
  return {QNetworkProxy::HttpProxy, latin1(rest.substr(0, colon)), static_cast<quint16>(port)};
}

// The status line and the header lines as the server sent them; Qt joins
// repeated Set-Cookie lines with a line feed, and they are parted again.
Text header_text_of(const QNetworkReply& reply, int status) {
  const QByteArray reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  Text text = "HTTP/1.1 " + std::to_string(status) + " " + reason.toStdString() + "\r\n";
  for (const auto& [name, value] : reply.rawHeaderPairs()) {
    const bool is_cookie = name.compare("set-cookie", Qt::CaseInsensitive) == 0;
    for (const QByteArray& part : is_cookie ? value.split('\n') : QList<QByteArray>{value})
      (((text += name.toStdString()) += ": ") += part.toStdString()) += "\r\n";
  }
  return text;
}

}  // namespace

HttpExchange::HttpExchange(HttpRequest request, Hop first, HttpAnswered answered)
    : request_(std::move(request)),
      answered_(std::move(answered)),
      limits_(request_limits(request_.timeout_seconds)),
      cookie_text_(trim_spaces(request_.cookies).empty() ? Text() : request_.cookies),
      first_(first),
      hop_(std::move(first)) {
  // An empty proxy text also keeps Qt from taking one from the environment.
  const std::vector<Text> fields = split_on(request_.proxy, "\x01");
  const bool proxy_in_use = !remove_spaces(request_.proxy).empty() && !fields.empty();
  network_.setProxy(proxy_in_use ? named_proxy(fields[0]) : QNetworkProxy(QNetworkProxy::NoProxy));
  connect(&network_, &QNetworkAccessManager::authenticationRequired, this,
          [this](QNetworkReply*, QAuthenticator* authenticator) { offer_credentials(authenticator); });
  connect(&network_, &QNetworkAccessManager::proxyAuthenticationRequired, this,
          [this](const QNetworkProxy&, QAuthenticator* authenticator) {
            offer_proxy_credentials(authenticator);
          });
  whole_timer_.setSingleShot(true);
  connect(&whole_timer_, &QTimer::timeout, this, [this] { give_up(); });
}

void HttpExchange::send_hop() {
  outcome_ = {};
  credentials_offered_ = false;
  HopHeaders headers;
  headers.agent = trim_spaces(request_.user_agent).empty() ? Text(default_user_agent) : request_.user_agent;
  headers.lines = header_lines_for_client(request_.extra_headers);
  // The caller chose the first hop's Referer; a redirect may lead anywhere.
  if (redirects_ > 0) limit_referer(headers.lines, hop_.url);
  if (cookie_text_.empty()) {
    headers.cookie_line = cookie_store::cookies_for(hop_.url);
  } else if (plain_host_of(hop_.url) == plain_host_of(first_.url)) {
    // A caller's cookie text is a secret of the host it named: a redirect elsewhere does not get it.
    headers.cookie_line = cookie_text_;
  }
  QNetworkRequest request = hop_request(hop_.url, headers);
  // No sign of life from the server for a phase (connecting, sending, each
  // wait) ends the hop: Qt restarts this clock at every byte either way.
  request.setTransferTimeout(limits_.phase_ms);
  reply_ = dispatch(request);
  reply_->setReadBufferSize(largest_reserve);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { take_headers(); });
  connect(reply_, &QNetworkReply::readyRead, this, [this] { take_body(); });
  connect(reply_, &QNetworkReply::finished, this, [this] { take_end(); });
  whole_timer_.start(3 * limits_.phase_ms + limits_.reading_ms);
}

QNetworkReply* HttpExchange::dispatch(const QNetworkRequest& request) {
  if (hop_.method == "GET") return network_.get(request);
  if (hop_.method == "HEAD") return network_.head(request);
  // A POST goes as a request of its own verb, so that Qt adds no form type
  // to a post without a body; only a POST carries the body.
  if (hop_.method == "POST" && !request_.post_body.empty())
    return network_.sendCustomRequest(request, "POST", to_bytes(request_.post_body));
  return network_.sendCustomRequest(request, to_bytes(hop_.method));
}

void HttpExchange::take_headers() {
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid() || outcome_.oversized) return;
  outcome_.status = status.toInt();
  outcome_.header_text = header_text_of(*reply_, outcome_.status);
  if (!outcome_.answered) reading_clock_.start();
  outcome_.answered = true;
  if (outcome_.header_text.size() > largest_header_bytes) return refuse();
  if (request_.headers_only) return end_after_headers();
  const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
  const qint64 length = announced.isValid() ? announced.toLongLong() : -1;
  // An announced body over the cap is not worth reading.
  if (length > static_cast<qint64>(largest_body)) return refuse();
  if (length > 0) outcome_.body.reserve(static_cast<std::size_t>(std::min(length, largest_reserve)));
}

// Ended from the loop, not from inside Qt's report of the headers: a reply
// that is also failing by its status (a 404, say) must not fail twice. What
// body arrives meanwhile stays unread.
void HttpExchange::end_after_headers() {
  QTimer::singleShot(0, reply_, [this, reply = reply_] {
    if (reply_ == reply) reply_->abort();
  });
}

void HttpExchange::take_body() {
  if (outcome_.oversized || request_.headers_only) return;
  const QByteArray data = reply_->readAll();
  if (static_cast<std::size_t>(data.size()) > largest_body - outcome_.body.size()) return refuse();
  outcome_.body.append(data.constData(), static_cast<std::size_t>(data.size()));
  if (outcome_.answered && reading_clock_.hasExpired(limits_.reading_ms)) give_up();
}

void HttpExchange::refuse() {
  outcome_ = HopOutcome{};
  outcome_.oversized = true;
  give_up();
}

void HttpExchange::give_up() {
  if (reply_ == nullptr) return;
  if (outcome_.answered && reading_clock_.hasExpired(limits_.reading_ms)) outcome_.reading_overran = true;
  reply_->abort();  // finishes the reply: take_end follows
}

void HttpExchange::take_end() {
  if (reply_ == nullptr) return;
  QNetworkReply* const reply = std::exchange(reply_, nullptr);
  reply->deleteLater();
  whole_timer_.stop();
  if (!outcome_.oversized && !request_.headers_only && reply->bytesAvailable() > 0) {
    reply_ = reply;
    take_body();
    reply_ = nullptr;
  }
  if (outcome_.answered && reading_clock_.hasExpired(limits_.reading_ms)) outcome_.reading_overran = true;
  // The store takes the final response's cookies only now: a response refused
  // at a cap, even after its headers, leaves none behind.
  if (cookie_text_.empty() && outcome_.answered) {
    for (const Text& value : set_cookie_values(outcome_.header_text))
      cookie_store::take_set_cookie(hop_.url, value);
  }
  if (outcome_.answered)
    outcome_.redirect_url = redirect_target(hop_.url, reply->rawHeader("Location").toStdString());
  const bool follow = request_.follow_redirects && outcome_.answered &&
                      is_followable_redirect(outcome_.status) && !outcome_.redirect_url.empty() &&
                      redirects_ < max_redirects;
  if (!follow) return answer();
  // Qt would also open file:, data: and qrc: addresses: a hop goes over
  // http or https only, and a redirect anywhere else ends as a failed exchange.
  if (split_url(outcome_.redirect_url).scheme.empty()) {
    outcome_ = {};
    return answer();
  }
  ++redirects_;
  hop_ = next_hop(hop_, outcome_.status, outcome_.redirect_url);
  send_hop();
}

// Server credentials are secrets of the address the caller named: a redirect
// elsewhere does not get them, and a refused offer is not made again.
void HttpExchange::offer_credentials(QAuthenticator* authenticator) {
  const bool same_origin = origin_of(hop_.url) == origin_of(first_.url);
  if (credentials_offered_ || !same_origin || remove_spaces(request_.user_name).empty()) return;
  credentials_offered_ = true;
  authenticator->setUser(latin1(request_.user_name));
  authenticator->setPassword(remove_spaces(request_.password).empty() ? QString()
                                                                      : latin1(request_.password));
}

void HttpExchange::offer_proxy_credentials(QAuthenticator* authenticator) {
  const std::vector<Text> fields = split_on(request_.proxy, "\x01");
  if (proxy_credentials_offered_ || fields.size() < 2) return;
  proxy_credentials_offered_ = true;
  authenticator->setUser(latin1(fields[1]));
  authenticator->setPassword(fields.size() > 2 ? latin1(fields[2]) : QString());
}

void HttpExchange::answer() {
  HttpRequest& request = request_;
  Bytes body;
  if (!outcome_.answered) {
    request.response_headers.assign(unread_header_spaces, ' ');
    request.cookies.clear();
  } else {
    request.response_headers = std::move(outcome_.header_text);
    request.cookies = harvest_cookies(request.response_headers);
    if (!outcome_.reading_overran) body = std::move(outcome_.body);
  }
  deleteLater();
  answered_(request, std::move(body));
}

}  // namespace mirevo
