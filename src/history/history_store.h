#pragma once
// What Mirevo remembers of the links it decoded and the addresses it handed
// on: one SQLite file through Qt's QSQLITE driver, which the window and
// mirevo-cli write at the same time (write-ahead log, each write committed at
// once, so a kill loses at most the entry being written), readable by this
// user alone. A file that is no history is set aside; one that cannot be
// opened or written leaves the store unavailable, with the reason, and the
// program goes on without history.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <vector>

#include "history/history_entry.h"

namespace mirevo {

// $XDG_DATA_HOME/mirevo/history.sqlite, else ~/.local/share/mirevo/history.sqlite.
QString history_path();

class HistoryStore {
 public:
  // The schema this version writes; a file of a newer one is left alone.
  static constexpr int schema_version = 2;

  explicit HistoryStore(const QString& path = history_path());
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  bool available() const { return database_.isOpen(); }
  // Why the store is unavailable, or where a broken file was set aside to;
  // empty when all went well. For a notice.
  const QString& trouble() const { return trouble_; }

  // Stores the entries in one transaction and numbers them. False when
  // nothing was stored.
  bool add(std::vector<HistoryEntry>& entries);
  // Entries newest first whose address, file name or link holds `text`
  // (any case of ASCII letters), older than entry `before` when given: the
  // next page after it, however many were added meanwhile.
  std::vector<HistoryEntry> find(const QString& text, int limit, qint64 before = 0) const;
  bool remove(const std::vector<qint64>& ids);
  bool clear();
  // Drops the entries older than `days` days before now.
  bool drop_older_than(int days);

  // The outcome of aria2's task `gid`, for its entries that have none yet.
  bool set_outcome(const QString& gid, HistoryOutcome outcome, const QString& reason, const QString& path);
  // Enough for any run of downloads that ended while nobody followed them.
  static constexpr int most_caught_up = 500;
  // Tasks handed to aria2 whose outcome is not known yet, newest first: one
  // entry for each GID.
  std::vector<HistoryEntry> waiting_for_outcome(int limit = most_caught_up) const;

 private:
  // What went wrong; no error when the store is ready.
  QSqlError open(const QString& path);
  QSqlError use_write_ahead_log();
  QSqlError migrate();
  QSqlError steps_to_schema(QSqlQuery& query);

  QString connection_;
  QSqlDatabase database_;
  QString trouble_;
};

}  // namespace mirevo
