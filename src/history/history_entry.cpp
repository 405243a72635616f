/*
 * Turns the two enums into their stored names and back, through one table each and a pair of
 * templates that search them. The names are a file format: changing one makes entries already
 * stored read as the table's first value.
 */
#include "history/history_entry.h"

#include <array>
#include <utility>

namespace mirevo {
namespace {

// The names the file stores and `mirevo-cli history --json` prints.
constexpr std::array places{
    std::pair{HistoryPlace::window, "window"}, std::pair{HistoryPlace::clipboard, "clipboard"},
    std::pair{HistoryPlace::desktop, "desktop"}, std::pair{HistoryPlace::aria2, "aria2"}};
// unknown must stay first, as value_in falls back on the front of the table.
constexpr std::array outcomes{std::pair{HistoryOutcome::unknown, ""},
                              std::pair{HistoryOutcome::completed, "completed"},
                              std::pair{HistoryOutcome::failed, "failed"}};

template <typename Table, typename Value>
QString name_in(const Table& table, Value value) {
  for (const auto& [each, name] : table)
    if (each == value) return QString::fromLatin1(name);
  // A value without a row gives a null string, so a new enum value needs its row here.
  return {};
}

// An unknown name (a newer version's) reads as the table's first value.
template <typename Table>
auto value_in(const Table& table, const QString& name) {
  for (const auto& [each, each_name] : table)
    if (name == QLatin1String(each_name)) return each;
  return table.front().first;
}

}  // namespace

QString place_name(HistoryPlace place) { return name_in(places, place); }
HistoryPlace place_named(const QString& name) { return value_in(places, name); }
QString outcome_name(HistoryOutcome outcome) { return name_in(outcomes, outcome); }
HistoryOutcome outcome_named(const QString& name) { return value_in(outcomes, name); }

}  // namespace mirevo
