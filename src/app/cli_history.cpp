/*
 * Prints the remembered downloads, as lines or as JSON, or clears them, and returns the exit
 * status. The store does the searching and limiting; the code here shapes each entry and turns
 * trouble with the store or the output into status 1.
 */
#include "app/cli_history.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "app/cli_translation.h"
#include "core/shown_text.h"

namespace mirevo::cli {
namespace {

QString local_time(qint64 when_ms, const QString& format) {
  return QDateTime::fromMSecsSinceEpoch(when_ms).toString(format);
}

QJsonObject json_of(const HistoryEntry& entry) {
  // This time is local and carries no offset, so time_ms stands beside it as the exact moment for
  // scripts.
  return {{QStringLiteral("id"), entry.id},
          {QStringLiteral("time"), local_time(entry.when_ms, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
          {QStringLiteral("time_ms"), entry.when_ms},
          {QStringLiteral("link"), entry.link},
          {QStringLiteral("address"), entry.address},
          {QStringLiteral("file_name"), entry.file_name},
          {QStringLiteral("place"), place_name(entry.place)},
          {QStringLiteral("gid"), entry.gid},
          {QStringLiteral("outcome"), outcome_name(entry.outcome)},
          {QStringLiteral("reason"), entry.reason},
          {QStringLiteral("path"), entry.path}};
}

// "2026-12-15 03:40  aria2 completed  http://x/a.zip": when, where, how it
// ended, and the address, which may hold spaces, last.
std::string line_of(const HistoryEntry& entry) {
  QString where = place_name(entry.place);
  // An unknown outcome is left out, so such a line shows the place alone.
  if (entry.outcome != HistoryOutcome::unknown) where += QLatin1Char(' ') + outcome_name(entry.outcome);
  return (local_time(entry.when_ms, QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ") + where +
          QStringLiteral("  ") + entry.address)
      .toStdString();
}

}  // namespace

int run_history(HistoryStore& store, const HistoryOptions& options, std::ostream& out, std::ostream& err) {
  if (!store.available()) {
    err << with_arguments(cli_text("history", "mirevo-cli: no history: %1"), {store.trouble().toStdString()})
        << '\n';
    return 1;
  }
  // Clearing comes before everything else that was asked: search, limit and json are then ignored
  // and nothing is printed.
  if (options.clear) return store.clear() ? 0 : 1;
  const std::vector<HistoryEntry> entries = store.find(QString::fromStdString(options.search), options.limit);
  // When nothing is found, JSON output is still a valid, empty array, while the line form prints
  // nothing.
  if (options.json) {
    QJsonArray array;
    for (const HistoryEntry& entry : entries) array.append(json_of(entry));
    out << QJsonDocument(array).toJson(QJsonDocument::Indented).toStdString();
  } else {
    for (const HistoryEntry& entry : entries) out << line_of(entry) << '\n';
  }
  // The flush brings out write errors, such as a full disk, while they can still change the exit
  // status.
  return out.flush() ? 0 : 1;
}

}  // namespace mirevo::cli
