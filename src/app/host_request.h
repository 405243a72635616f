#pragma once
// The browser host's requests, each one JSON object with a string "type", and
// their answers, each one JSON object with "ok". What the page gives is
// bounded here, before anything acts on it.
#include <QJsonObject>
#include <QString>
#include <optional>
#include <string>

#include "aria2/download_settings.h"

namespace mirevo::browser {

inline constexpr qsizetype most_items = 1000;                    // links of a decode, items of a download
inline constexpr qsizetype longest_link = qsizetype{64} * 1024;  // bytes of one link or url, in UTF-8

// {"ok":false,"error":<error>,"message":<message>}: `error` a short code the
// extension acts on, `message` a sentence for the user.
QJsonObject failure(const char* error, const std::string& message);

// The request the frame holds, or the answer that refuses it (not JSON, no
// object, no string "type").
struct ParsedRequest {
  QJsonObject request;
  QString type;
  std::optional<QJsonObject> refusal;
};
ParsedRequest parse_request(const QByteArray& frame);

QJsonObject too_large_answer();
QJsonObject unknown_type_answer();
QJsonObject no_window_answer();

// The version and which downloader the user chose, so that the popup can say
// what a download will do.
QJsonObject ping_answer(Downloader downloader);

// Each link read by Mirevo's own link reader, in order.
QJsonObject decode_answer(const QJsonObject& request);

// A string field of at most `longest` UTF-8 bytes without control characters;
// an absent field is an empty text; none when it breaks a rule.
std::optional<std::string> bounded_text(const QJsonObject& object, const QString& name, qsizetype longest);

}  // namespace mirevo::browser
