/*
 * Keeps the history in one SQLite table through Qt's SQL classes and turns its rows back into
 * HistoryEntry values. Construction makes the file private, opens it, switches on the write-ahead
 * log and then runs the schema steps; an error in any of these closes the database and leaves its
 * text in trouble_. The methods that read or change rows check available() first, so a store that
 * did not open answers false or an empty list. Changes of several rows share one transaction,
 * undone at the first failed statement.
 */
#include "history/history_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <limits>

#include "core/private_folder.h"

namespace mirevo {
namespace {

// SQLite's result codes for a file that is not a database, or a damaged one.
const QStringList broken_file_codes{QStringLiteral("26"), QStringLiteral("11")};
// The code for a lock held by another connection, as text because nativeErrorCode() returns a
// string.
const QString busy_code = QStringLiteral("5");
// How long another program's write is waited for.
constexpr int busy_wait_ms = 5000;

// Each step brings the file from the version before it to its own number,
// from an empty file (0) on.
const std::vector<QStringList> migrations{
    {
        QStringLiteral(
            "CREATE TABLE entries (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, link TEXT NOT NULL, "
            "address TEXT NOT NULL, file_name TEXT NOT NULL, place TEXT NOT NULL, gid TEXT NOT NULL, "
            "outcome TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX entries_at ON entries (at)"),
    },
    {
        QStringLiteral("ALTER TABLE entries ADD COLUMN reason TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE entries ADD COLUMN path TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("CREATE INDEX entries_gid ON entries (gid) WHERE gid <> ''"),
    },
};
// Raising schema_version goes with appending one list to migrations, since steps_to_schema reads
// indexes up to schema_version - 1. Lists that have already run on a file are not run again, so a
// change made inside one would not reach it.
static_assert(HistoryStore::schema_version > 0);

// Qt registers connections by name for the whole process, so each store needs a name of its own;
// the atomic counter keeps them distinct across threads.
QString next_connection_name() {
  static std::atomic<int> stores{0};
  return QStringLiteral("mirevo-history-%1").arg(++stores);
}

// The file is made readable by this user alone before SQLite opens it; SQLite
// gives its log files the same mode.
bool make_private_file(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Without O_TRUNC an existing history keeps its contents, and O_NOFOLLOW refuses a symbolic link
  // in the file's place.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The mode given to open() counts only for a file it creates; this narrows one that was already
  // there.
  const bool made = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return made;
}

// The columns hold no NULL: a text Qt holds as null goes as an empty one.
QVariant column_text(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// Backslashes are doubled first, or those put before % and _ would be doubled too. "50%_a" becomes
// "%50\%\_a%", which matches that text literally anywhere in a column, provided the query says
// ESCAPE '\'.
QString like_pattern(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('%'), QStringLiteral("\\%"))
      .replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Columns are read by position, so both SELECT statements below must list them in this order.
HistoryEntry entry_of(const QSqlQuery& query) {
  HistoryEntry entry;
  entry.id = query.value(0).toLongLong();
  entry.when_ms = query.value(1).toLongLong();
  entry.link = query.value(2).toString();
  entry.address = query.value(3).toString();
  entry.file_name = query.value(4).toString();
  entry.place = place_named(query.value(5).toString());
  entry.gid = query.value(6).toString();
  entry.outcome = outcome_named(query.value(7).toString());
  entry.reason = query.value(8).toString();
  entry.path = query.value(9).toString();
  return entry;
}

}  // namespace

QString history_path() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/mirevo/history.sqlite");
}

HistoryStore::HistoryStore(const QString& path) : connection_(next_connection_name()) {
  const QSqlError failure = open(path);
  if (!failure.isValid()) return;
  // The failure may come after the file was opened, in the log switch or the schema steps, and
  // available() asks only whether the database is open.
  database_.close();
  trouble_ = failure.text();
  // Errors built in this file carry no native code, so a file of a newer schema or one that cannot
  // be created is never renamed.
  if (!broken_file_codes.contains(failure.nativeErrorCode())) return;
  // No history at all: set it aside, for whoever wants to look at it, and start anew.
  const QString aside = path + QStringLiteral(".broken-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // The log files belong to the broken database and must not stay beside the new one. Either may
  // be absent, so the result of the rename is not looked at.
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
    QFile::rename(path + suffix, aside + suffix);
  if (const QSqlError again = open(path); again.isValid()) {
    database_.close();
    trouble_ = again.text();
  } else {
    // Here trouble() has text although available() is true, so the text alone does not mean the
    // store is unusable.
    trouble_ = QStringLiteral("set aside: ") + aside;
  }
}

HistoryStore::~HistoryStore() {
  database_.close();
  // removeDatabase() expects no live handle on the connection, so the member lets go of its own
  // first.
  database_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connection_);
}

QSqlError HistoryStore::open(const QString& path) {
  if (!make_private_folder(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString()) ||
      !make_private_file(path)) {
    return QSqlError(QStringLiteral("cannot create ") + path, {}, QSqlError::ConnectionError);
  }
  database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  database_.setDatabaseName(path);
  // Another program writing waits a moment; it never fails the write at once.
  database_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busy_wait_ms));
  if (!database_.open()) return database_.lastError();
  // The journal mode cannot be switched to the log inside a transaction, so this comes before
  // migrate() begins one.
  if (QSqlError failure = use_write_ahead_log(); failure.isValid()) return failure;
  return migrate();
}

QSqlError HistoryStore::use_write_ahead_log() {
  // Switching a new file to the log needs it alone for a moment; while another
  // program opens it too, SQLite answers "locked" at once instead of waiting.
  QElapsedTimer waited;
  waited.start();
  QSqlQuery query(database_);
  while (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next()) {
    if (query.lastError().nativeErrorCode() != busy_code || waited.hasExpired(busy_wait_ms))
      return query.lastError();
    QThread::msleep(10);
  }
  // When SQLite cannot switch, it may answer with the mode still in force rather than an error, so
  // the answer itself is compared.
  if (query.value(0).toString() != QStringLiteral("wal"))
    return QSqlError(QStringLiteral("no write-ahead log"), {}, QSqlError::ConnectionError);
  return {};
}

QSqlError HistoryStore::migrate() {
  // Two programs may open a new file at once: the first to write brings it
  // up to date, and the other then finds it so.
  QSqlQuery query(database_);
  // IMMEDIATE takes the write lock before the version is read; with a plain BEGIN two programs
  // could both read 0 and both try to create the table.
  if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) return query.lastError();
  QSqlError failure = steps_to_schema(query);
  if (!failure.isValid() && !query.exec(QStringLiteral("COMMIT"))) failure = query.lastError();
  // The rollback's own result is ignored, so the caller gets the error that caused it.
  if (failure.isValid()) query.exec(QStringLiteral("ROLLBACK"));
  return failure;
}

QSqlError HistoryStore::steps_to_schema(QSqlQuery& query) {
  if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) return query.lastError();
  const int version = query.value(0).toInt();
  query.finish();
  if (version > schema_version)
    return QSqlError(QStringLiteral("written by a newer version of Mirevo"), {}, QSqlError::ConnectionError);
  // Version 0 runs both lists, version 1 only migrations[1], and version 2 none.
  for (int step = version; step < schema_version; ++step) {
    for (const QString& statement : migrations[static_cast<std::size_t>(step)])
      if (!query.exec(statement)) return query.lastError();
  }
  if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(schema_version))) return query.lastError();
  return {};
}

bool HistoryStore::add(std::vector<HistoryEntry>& entries) {
  if (!available() || !database_.transaction()) return false;
  QSqlQuery query(database_);
  query.prepare(
      QStringLiteral("INSERT INTO entries (at, link, address, file_name, place, gid, outcome, reason, path) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (HistoryEntry& entry : entries) {
    if (entry.when_ms == 0) entry.when_ms = QDateTime::currentMSecsSinceEpoch();
    query.addBindValue(entry.when_ms);
    // The order must follow the column list of the INSERT after "at".
    for (const QString& text : {entry.link, entry.address, entry.file_name, place_name(entry.place),
                                entry.gid, outcome_name(entry.outcome), entry.reason, entry.path})
      query.addBindValue(column_text(text));
    if (!query.exec()) {
      database_.rollback();
      return false;
    }
    // The numbers hold only if the whole call returns true; a later failure rolls these rows back.
    entry.id = query.lastInsertId().toLongLong();
  }
  return database_.commit();
}

std::vector<HistoryEntry> HistoryStore::find(const QString& text, int limit, qint64 before) const {
  std::vector<HistoryEntry> found;
  if (!available()) return found;
  QSqlQuery query(database_);
  query.setForwardOnly(true);
  QString matching = QStringLiteral("WHERE id < :before ");
  if (!text.isEmpty()) {
    matching += QStringLiteral(
        "AND (address LIKE :text ESCAPE '\\' OR file_name LIKE :text ESCAPE '\\' OR link LIKE :text ESCAPE "
        "'\\') ");
  }
  query.prepare(QStringLiteral("SELECT id, at, link, address, file_name, place, gid, outcome, reason, path "
                               "FROM entries ") +
                matching + QStringLiteral("ORDER BY id DESC LIMIT :limit"));
  // Paging goes by id: with ids 1 to 50 and a limit of 20, the first page is 50 to 31, and before
  // = 31 then gives 30 to 11. Zero or less becomes the largest number, so the same statement
  // serves the first page.
  query.bindValue(QStringLiteral(":before"), before > 0 ? before : std::numeric_limits<qint64>::max());
  if (!text.isEmpty()) query.bindValue(QStringLiteral(":text"), like_pattern(text));
  query.bindValue(QStringLiteral(":limit"), limit);
  if (!query.exec()) return found;
  while (query.next()) found.push_back(entry_of(query));
  return found;
}

bool HistoryStore::remove(const std::vector<qint64>& ids) {
  if (!available() || !database_.transaction()) return false;
  QSqlQuery query(database_);
  query.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
  // An id with no row deletes nothing and is no failure.
  for (const qint64 id : ids) {
    query.addBindValue(id);
    if (!query.exec()) {
      database_.rollback();
      return false;
    }
  }
  return database_.commit();
}

bool HistoryStore::clear() {
  if (!available()) return false;
  QSqlQuery query(database_);
  return query.exec(QStringLiteral("DELETE FROM entries"));
}

bool HistoryStore::drop_older_than(int days) {
  if (!available()) return false;
  QSqlQuery query(database_);
  query.prepare(QStringLiteral("DELETE FROM entries WHERE at < ?"));
  // The cutoff is the same clock time `days` days ago; an entry exactly at it stays.
  query.addBindValue(QDateTime::currentDateTime().addDays(-days).toMSecsSinceEpoch());
  return query.exec();
}

bool HistoryStore::set_outcome(const QString& gid, HistoryOutcome outcome, const QString& reason,
                               const QString& path) {
  // Entries without a GID store an empty text, so an empty `gid` would match all of those still
  // without an outcome.
  if (!available() || gid.isEmpty()) return false;
  QSqlQuery query(database_);
  query.prepare(
      QStringLiteral("UPDATE entries SET outcome = ?, reason = ?, path = ? WHERE gid = ? AND outcome = ''"));
  for (const QString& value : {outcome_name(outcome), reason, path, gid})
    query.addBindValue(column_text(value));
  // True means the statement ran, even if no row matched; a row that already has an outcome keeps
  // it.
  return query.exec();
}

// Two waiting entries of one GID, with ids 4 and 9, come back as one with id 9; set_outcome() for
// that GID then fills in both.
std::vector<HistoryEntry> HistoryStore::waiting_for_outcome(int limit) const {
  std::vector<HistoryEntry> waiting;
  if (!available()) return waiting;
  QSqlQuery query(database_);
  // The other columns come from the newest entry of each GID.
  query.prepare(QStringLiteral(
      "SELECT MAX(id), at, link, address, file_name, place, gid, outcome, reason, path FROM entries "
      "WHERE place = 'aria2' AND gid <> '' AND outcome = '' GROUP BY gid ORDER BY MAX(id) DESC LIMIT ?"));
  query.addBindValue(limit);
  if (!query.exec()) return waiting;
  while (query.next()) waiting.push_back(entry_of(query));
  return waiting;
}

}  // namespace mirevo
