// A later start's activation token, over any text another process could hand
// over: a token that could be cut short or break a line is never spent; the
// message that ends the launch's feedback always reads back as the whole id,
// quoted, with its only zero byte at the end; and a launch time written in
// plain digits is read as written.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz_check.h"
#include "ui/startup_id.h"

using namespace mirevo;

namespace {

constexpr std::string_view removal_start = "remove: ID=\"";

// The quoted id of a removal message, unescaped; none when the quoting does
// not end exactly at the closing quote before the zero byte.
std::optional<QByteArray> quoted_id(const QByteArray& message) {
  if (!message.startsWith(QByteArray(removal_start.data(), removal_start.size())) ||
      !message.endsWith(QByteArray("\"\0", 2)))
    return std::nullopt;
  QByteArray id;
  for (qsizetype i = static_cast<qsizetype>(removal_start.size()); i < message.size() - 2; ++i) {
    char c = message[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      if (++i == message.size() - 2) return std::nullopt;  // the closing quote escaped
      c = message[i];
    }
    id += c;
  }
  return id;
}

bool has_control_byte(const QByteArray& utf8) {
  return std::any_of(utf8.begin(), utf8.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Up to nine digits: a number that always fits.
std::optional<quint32> plain_time(const QString& written) {
  if (written.isEmpty() || written.size() > 9) return std::nullopt;
  quint32 time = 0;
  for (const QChar c : written) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    time = time * 10 + (c.unicode() - '0');
  }
  return time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString token = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray utf8 = token.toUtf8();
  FUZZ_REQUIRE(is_usable_token(token) == (!token.isEmpty() && !has_control_byte(utf8)));

  const QByteArray message = launch_removal_message(token);
  FUZZ_REQUIRE(quoted_id(message) == utf8);
  if (is_usable_token(token)) FUZZ_REQUIRE(message.indexOf('\0') == message.size() - 1);

  const std::optional<quint32> time = launch_time(token);
  const qsizetype at = token.lastIndexOf(QLatin1String("_TIME"));
  if (at < 0) {
    FUZZ_REQUIRE(!time);
    return 0;
  }
  const QString written = token.mid(at + 5);
  if (const auto plain = plain_time(written)) FUZZ_REQUIRE(time == plain);
  if (time) FUZZ_REQUIRE(std::any_of(written.begin(), written.end(), [](QChar c) { return c.isDigit(); }));
  return 0;
}
