#pragma once
// Where an aria2 download engine takes JSON-RPC calls, and the secret it asks for.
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

}  // namespace mirevo
