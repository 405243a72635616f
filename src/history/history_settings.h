#pragma once
// Whether Mirevo remembers at all, and for how long: kept in the preferences
// file beside the download settings.
#include <QString>

namespace mirevo {

struct HistorySettings {
  bool remember = true;
  int keep_days = 90;  // entries older than this are dropped
};

inline constexpr int longest_keep_days = 3650;

HistorySettings read_history_settings(const QString& preferences);
void write_history_settings(const HistorySettings& settings, const QString& preferences);

}  // namespace mirevo
