#pragma once
// The Qt request for one hop of an exchange: the header lines exactly as the
// completed header text holds them, the agent, the cookie line, and the
// routing and TLS trust that tests may change (http_test_support.h).
#include <QNetworkRequest>
#include <vector>

#include "core/text.h"

namespace mirevo {

struct HopHeaders {
  Text agent;
  std::vector<Text> lines;  // "Name: value", without CR LF
  Text cookie_line;         // empty: no Cookie line
};

QNetworkRequest hop_request(const Text& url, const HopHeaders& headers);

// Program texts as Qt text, byte for byte: Latin-1 keeps every byte as one
// character and gives it back unchanged.
QByteArray to_bytes(const Text& text);

}  // namespace mirevo
