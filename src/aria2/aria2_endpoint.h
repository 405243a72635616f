#pragma once
// Where an aria2 download engine takes JSON-RPC calls, and the secret it asks for.
#include <QLatin1String>
#include <QString>
#include <QUrl>

namespace mirevo {

// Where aria2 listens when started with --enable-rpc and nothing else.
inline constexpr char default_aria2_rpc[] = "http://127.0.0.1:6800/jsonrpc";

struct Aria2Endpoint {
  QUrl rpc{QString::fromLatin1(default_aria2_rpc)};
  QString secret;  // empty: aria2 runs without one

  bool is_default_address() const { return rpc == QUrl(QString::fromLatin1(default_aria2_rpc)); }
};

// An RPC address the user may be pointed at: http or https with a host.
inline bool is_rpc_address(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace mirevo
