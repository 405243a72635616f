#pragma once
// One HTTP exchange as a chain of hops on Qt's network access, driven by the
// event loop: each hop's reply reports through signals, Qt's transfer
// time-out bounds every wait and a timer the whole hop, and the exchange
// answers once and then deletes itself.
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include "web/http_request.h"
#include "web/redirect_hop.h"
#include "web/request_limits.h"

class QAuthenticator;
class QNetworkReply;

namespace mirevo {

class HttpExchange : public QObject {
 public:
  // `first` is the first hop, its address already checked and rebuilt;
  // the request's header text is already completed.
  HttpExchange(HttpRequest request, Hop first, HttpAnswered answered);

  void start() { send_hop(); }

 private:
  // What one hop brought back.
  struct HopOutcome {
    bool answered = false;         // the headers of the final response arrived
    Text header_text;              // its status line and header lines, each ending in CR LF
    Bytes body;                    // what was read, also when reading failed midway
    bool reading_overran = false;  // reading the body took longer than the reading limit
    bool oversized = false;        // the headers or the body passed their cap: nothing is kept
    int status = 0;
    Text redirect_url;  // absolute target of a Location header, if any
  };

  void send_hop();
  QNetworkReply* dispatch(const QNetworkRequest& request);
  void take_headers();
  void end_after_headers();
  void take_body();
  void take_end();
  void refuse();
  void give_up();
  void offer_credentials(QAuthenticator* authenticator);
  void offer_proxy_credentials(QAuthenticator* authenticator);
  void answer();

  HttpRequest request_;
  HttpAnswered answered_;
  RequestLimits limits_;
  Text cookie_text_;  // the caller's, trimmed to empty when blank
  Hop first_;
  Hop hop_;
  int redirects_ = 0;
  QNetworkAccessManager network_;
  QNetworkReply* reply_ = nullptr;
  HopOutcome outcome_;
  bool credentials_offered_ = false;
  bool proxy_credentials_offered_ = false;
  QTimer whole_timer_;  // the hop outlives every phase plus the reading
  QElapsedTimer reading_clock_;
};

}  // namespace mirevo
