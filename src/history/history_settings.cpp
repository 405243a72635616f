/*
 * Reads and writes the history settings in an INI file, with the defaults of HistorySettings
 * standing in for what is absent.
 */
#include "history/history_settings.h"

#include <QSettings>
#include <algorithm>

namespace mirevo {
namespace {

const QString remember_key = QStringLiteral("history/remember");
const QString keep_days_key = QStringLiteral("history/keep_days");

}  // namespace

HistorySettings read_history_settings(const QString& preferences) {
  const QSettings file(preferences, QSettings::IniFormat);
  HistorySettings settings;
  settings.remember = file.value(remember_key, settings.remember).toBool();
  bool number = false;
  // A missing or non-numeric value leaves number false and the default of 90 days in place.
  const int days = file.value(keep_days_key).toInt(&number);
  // 0 becomes 1 and 5000 becomes 3650.
  if (number) settings.keep_days = std::clamp(days, 1, longest_keep_days);
  return settings;
}

void write_history_settings(const HistorySettings& settings, const QString& preferences) {
  QSettings file(preferences, QSettings::IniFormat);
  file.setValue(remember_key, settings.remember);
  file.setValue(keep_days_key, settings.keep_days);
}

}  // namespace mirevo
