/*
 * Keeps one cookie jar for the whole process: responses fill it, requests read it as a header
 * value, and tests can empty it. All three take the same lock around the jar.
 */
#include "web/cookie_store.h"

#include <QByteArray>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>
#include <memory>
#include <mutex>

#include "web/http_test_support.h"

namespace mirevo::cookie_store {
namespace {

// The jar is not thread-safe on its own; every use goes through the lock.
struct Store {
  std::mutex lock;
  std::unique_ptr<QNetworkCookieJar> jar = std::make_unique<QNetworkCookieJar>();
};

Store& store() {
  // The language runs this initialiser once, even when threads race to the first call.
  static Store instance;
  return instance;
}

QUrl to_qurl(std::string_view url) {
  return QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size())));
}

}  // namespace

Text cookies_for(std::string_view url) {
  Store& s = store();
  const std::lock_guard guard(s.lock);
  Text header;
  for (const QNetworkCookie& cookie : s.jar->cookiesForUrl(to_qurl(url))) {
    if (!header.empty()) header += "; ";
    // Path, expiry and other attributes are left out; cookies a=1 and b=2 give "a=1; b=2".
    header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly).toStdString();
  }
  return header;
}

void take_set_cookie(std::string_view url, std::string_view set_cookie_value) {
  const QList<QNetworkCookie> cookies = QNetworkCookie::parseCookies(
      QByteArray(set_cookie_value.data(), static_cast<qsizetype>(set_cookie_value.size())));
  // Parsing needs no jar, so a value without a cookie returns before the lock is taken.
  if (cookies.isEmpty()) return;
  Store& s = store();
  const std::lock_guard guard(s.lock);
  s.jar->setCookiesFromUrl(cookies, to_qurl(url));
}

}  // namespace mirevo::cookie_store

namespace mirevo {

void clear_cookie_store_for_tests() {
  cookie_store::Store& s = cookie_store::store();
  const std::lock_guard guard(s.lock);
  s.jar = std::make_unique<QNetworkCookieJar>();
}

}  // namespace mirevo
