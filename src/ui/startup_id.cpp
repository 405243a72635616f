/*
 * Checks activation tokens, reads the launch time from a startup id and builds the message that
 * ends the launch feedback.
 */
#include "ui/startup_id.h"

#include <algorithm>

namespace mirevo {

bool is_usable_token(const QString& token) {
  return !token.isEmpty() && std::none_of(token.begin(), token.end(),
                                          [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

std::optional<quint32> launch_time(const QString& startup_id) {
  const qsizetype at = startup_id.lastIndexOf(QLatin1String("_TIME"));
  if (at < 0) return std::nullopt;
  bool read = false;
  // Skips the five characters of "_TIME": "a_TIME123" gives 123, while 4294967296 is too big and
  // gives nothing.
  const uint time = startup_id.mid(at + 5).toUInt(&read);
  return read ? std::optional<quint32>(time) : std::nullopt;
}

QByteArray launch_removal_message(const QString& startup_id) {
  QString quoted = startup_id;
  // Backslashes go first, or those added before quotes would be doubled.
  quoted.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\""));
  return "remove: ID=\"" + quoted.toUtf8() + "\"" + '\0';
}

}  // namespace mirevo
