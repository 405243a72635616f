// The history file as the window and mirevo-cli meet it: what is kept and
// found, a file readable by this user alone, and a file that is broken, out
// of reach or of an older schema.
#include "history/history_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <fstream>

#include "support/files.h"

namespace mirevo {
namespace {

// Reads the literals as UTF-8, so Chinese names arrive whole. Fields not named here keep
// HistoryEntry's defaults, and a test sets place, gid or time itself where they matter.
HistoryEntry entry(const char* address, const char* file_name = "", const char* link = "") {
  HistoryEntry made;
  made.address = QString::fromUtf8(address);
  made.file_name = QString::fromUtf8(file_name);
  made.link = QString::fromUtf8(link);
  return made;
}

// Keeps the order of the entries, so comparing the result with a QStringList checks the sorting as
// well as the contents.
QStringList addresses_of(const std::vector<HistoryEntry>& entries) {
  QStringList addresses;
  for (const HistoryEntry& each : entries) addresses.append(each.address);
  return addresses;
}

QStringList gids_of(const std::vector<HistoryEntry>& entries) {
  QStringList gids;
  for (const HistoryEntry& each : entries) gids.append(each.gid);
  return gids;
}

// The database path lies in a subfolder "mirevo" that the fixture does not create. A test either
// leaves it to the store to make, or puts an obstacle or an older file there before it opens the
// store.
class HistoryStoreTest : public ::testing::Test {
 protected:
  QString path() const { return QString::fromStdString((folder / "mirevo" / "history.sqlite").string()); }

  testing::TempFolder folder{"mirevo-history"};
};

// The inner block closes the first store before the second opens, so what is read back has come
// from the file and not from memory.
TEST_F(HistoryStoreTest, KeepsEveryFieldAndListsNewestFirst) {
  {
    HistoryStore store(path());
    ASSERT_TRUE(store.available()) << store.trouble().toStdString();
    HistoryEntry handed = entry("http://x/电影.rar", "电影.rar", "thunder://QUFodHRw");
    handed.place = HistoryPlace::aria2;
    handed.gid = QStringLiteral("2089b05ecca3d829");
    // A time in milliseconds that does not fit in 32 bits, so a narrower column or conversion
    // would show up in the comparison below.
    handed.when_ms = 1'700'000'000'000;
    std::vector<HistoryEntry> entries{handed, entry("http://x/2.zip")};
    ASSERT_TRUE(store.add(entries));
    // add() writes the new numbers back into the vector it was given, rising in the vector's
    // order. Other tests use those numbers for removing and paging.
    EXPECT_LT(entries[0].id, entries[1].id);
  }
  HistoryStore again(path());
  const std::vector<HistoryEntry> found = again.find({}, 10);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].address, QStringLiteral("http://x/2.zip"));
  const HistoryEntry& kept = found[1];
  EXPECT_EQ(kept.address, QStringLiteral(u"http://x/电影.rar"));
  EXPECT_EQ(kept.file_name, QStringLiteral(u"电影.rar"));
  EXPECT_EQ(kept.link, QStringLiteral("thunder://QUFodHRw"));
  EXPECT_EQ(kept.place, HistoryPlace::aria2);
  EXPECT_EQ(kept.gid, QStringLiteral("2089b05ecca3d829"));
  EXPECT_EQ(kept.when_ms, 1'700'000'000'000);
  // No outcome was set on the entry, and it must read back as unknown rather than as some result.
  EXPECT_EQ(kept.outcome, HistoryOutcome::unknown);
}

TEST_F(HistoryStoreTest, FindsTextInTheAddressTheFileNameOrTheLinkAndTakesWildcardsLiterally) {
  HistoryStore store(path());
  std::vector<HistoryEntry> entries{entry("http://a/Report.PDF"), entry("http://b/x", "年报.pdf"),
                                    entry("http://c/y", "", "thunder://report"), entry("http://d/100%_done"),
                                    entry("http://e/100x-done")};
  ASSERT_TRUE(store.add(entries));
  EXPECT_EQ(addresses_of(store.find(QStringLiteral("report"), 10)),
            QStringList({"http://c/y", "http://a/Report.PDF"}));
  EXPECT_EQ(addresses_of(store.find(QStringLiteral(u"年报"), 10)), QStringList{"http://b/x"});
  // As SQL wildcards "%_" would match any text of at least one character, and so all five entries.
  // Taken literally it is found only in "100%_done".
  EXPECT_EQ(addresses_of(store.find(QStringLiteral("%_"), 10)), QStringList{"http://d/100%_done"});
  // The third argument pages backwards: only entries numbered below it are given. Starting from
  // the fifth entry with a limit of 2 gives the fourth and the third, without the fifth itself.
  EXPECT_EQ(addresses_of(store.find({}, 2, entries[4].id)),
            QStringList({"http://d/100%_done", "http://c/y"}));
}

TEST_F(HistoryStoreTest, RemovesClearsAndDropsWhatIsTooOld) {
  HistoryStore store(path());
  HistoryEntry old = entry("http://old/");
  // One day past the limit of 90 used below, so this entry alone must go. The other three are
  // given no time here and must survive.
  old.when_ms = QDateTime::currentDateTime().addDays(-91).toMSecsSinceEpoch();
  std::vector<HistoryEntry> entries{old, entry("http://a/"), entry("http://b/"), entry("http://c/")};
  ASSERT_TRUE(store.add(entries));
  ASSERT_TRUE(store.drop_older_than(90));
  EXPECT_EQ(addresses_of(store.find({}, 10)), QStringList({"http://c/", "http://b/", "http://a/"}));
  ASSERT_TRUE(store.remove({entries[1].id, entries[3].id}));
  EXPECT_EQ(addresses_of(store.find({}, 10)), QStringList{"http://b/"});
  ASSERT_TRUE(store.clear());
  EXPECT_TRUE(store.find({}, 10).empty());
}

// A task is found by its gid, and its outcome can change only while it is still unknown. The third
// entry has no gid and was not handed to aria2, so it never counts as waiting.
TEST_F(HistoryStoreTest, AnOutcomeIsWrittenOnceForTheTasksWaitingForIt) {
  HistoryStore store(path());
  HistoryEntry first = entry("http://a/", "a.zip");
  first.place = HistoryPlace::aria2;
  first.gid = QStringLiteral("aaaa");
  HistoryEntry second = first;
  second.gid = QStringLiteral("bbbb");
  std::vector<HistoryEntry> entries{first, second, entry("http://copied/")};
  ASSERT_TRUE(store.add(entries));
  EXPECT_EQ(gids_of(store.waiting_for_outcome(10)), QStringList({"bbbb", "aaaa"}));

  ASSERT_TRUE(
      store.set_outcome(QStringLiteral("aaaa"), HistoryOutcome::completed, {}, QStringLiteral("/d/a.zip")));
  // A second outcome for the same gid is no error: the call still succeeds, but the stored
  // "completed" must not turn into "failed".
  ASSERT_TRUE(store.set_outcome(QStringLiteral("aaaa"), HistoryOutcome::failed, QStringLiteral("late"), {}));
  EXPECT_EQ(gids_of(store.waiting_for_outcome(10)), QStringList{"bbbb"});
  // Both tasks have the file name "a.zip", and find() lists the newest first, so back() is the one
  // added first, with gid "aaaa".
  const HistoryEntry done = store.find(QStringLiteral("a.zip"), 10).back();
  EXPECT_EQ(done.outcome, HistoryOutcome::completed) << "an outcome once known stays";
  EXPECT_EQ(done.path, QStringLiteral("/d/a.zip"));
}

TEST_F(HistoryStoreTest, TheFileAndItsLogAreThisUsersAlone) {
  HistoryStore store(path());
  std::vector<HistoryEntry> entries{entry("http://a/")};
  ASSERT_TRUE(store.add(entries));
  // SQLite keeps the "-wal" and "-shm" files beside the database while it is open in write-ahead
  // mode, and they hold entries too. The store must stay open during this loop, since closing the
  // last connection normally deletes both.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat info_of_file {};
    ASSERT_EQ(::stat((path() + QString::fromLatin1(suffix)).toLocal8Bit().constData(), &info_of_file), 0)
        << suffix;
    // The mask drops the file type bits from st_mode and leaves only the permissions.
    EXPECT_EQ(info_of_file.st_mode & 0777, 0600u) << suffix;
  }
  struct stat info_of_folder {};
  ASSERT_EQ(::stat((folder / "mirevo").c_str(), &info_of_folder), 0);
  // A folder needs the execute bit to be entered, hence 0700 here against 0600 for the files.
  EXPECT_EQ(info_of_folder.st_mode & 0777, 0700u);
}

TEST_F(HistoryStoreTest, ABrokenFileIsSetAsideAndANewOneBegins) {
  std::filesystem::create_directories(folder / "mirevo");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the store opens the file.
  std::ofstream(path().toStdString()) << "this is no database, but the user's bytes all the same";
  HistoryStore store(path());
  ASSERT_TRUE(store.available()) << store.trouble().toStdString();
  // A store can be available and still report trouble: here the text tells the user under which
  // name the old file was kept.
  EXPECT_TRUE(store.trouble().contains(QStringLiteral("history.sqlite.broken-")))
      << store.trouble().toStdString();
  std::vector<HistoryEntry> entries{entry("http://a/")};
  EXPECT_TRUE(store.add(entries));
  int set_aside = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder / "mirevo")) {
    // rfind with position 0 tests for a prefix. What follows "broken-" is left open, so the test
    // does not depend on how the name is completed.
    if (file.path().filename().string().rfind("history.sqlite.broken-", 0) != 0) continue;
    ++set_aside;
    EXPECT_EQ(testing::read_whole_file(file.path()),
              "this is no database, but the user's bytes all the same");
  }
  EXPECT_EQ(set_aside, 1);
}

// What a store must do when its file cannot be used: say why, refuse to add and find nothing, all
// without failing harder. The caller sets up the obstacle first.
void expect_without_history(const QString& path) {
  HistoryStore store(path);
  EXPECT_FALSE(store.available());
  EXPECT_FALSE(store.trouble().isEmpty());
  std::vector<HistoryEntry> entries{entry("http://a/")};
  EXPECT_FALSE(store.add(entries));
  EXPECT_TRUE(store.find({}, 10).empty());
}

TEST_F(HistoryStoreTest, AFileThatCannotBeMadeLeavesTheProgramWithoutHistory) {
  // A plain file now has the folder's name, so neither the folder nor anything below it can be
  // created.
  std::ofstream(folder / "mirevo") << "a file where the folder belongs";
  expect_without_history(path());
}

TEST_F(HistoryStoreTest, AFolderThatCannotBeWrittenLeavesTheProgramWithoutHistory) {
  // Permission bits do not hold root back, so the store would open and the expectations would fail
  // for no fault of its own.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  std::filesystem::create_directories(folder / "mirevo");
  // Read and execute without write: the folder can be entered and listed, but no file can be
  // created in it.
  std::filesystem::permissions(folder / "mirevo",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  expect_without_history(path());
  // Gives the owner full rights again before the fixture's temporary folder goes away.
  std::filesystem::permissions(folder / "mirevo", std::filesystem::perms::owner_all);
}

// Builds a version 1 file by hand, with no columns for the reason and the path. Opening it must
// add them without losing the row already there.
TEST_F(HistoryStoreTest, AFileOfTheFirstSchemaKeepsItsEntriesAndGainsTheNewColumns) {
  std::filesystem::create_directories(folder / "mirevo");
  {
    // The handle and its query live in this block only, because Qt wants every object using a
    // connection gone before removeDatabase() is called on its name.
    QSqlDatabase first = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first-schema"));
    first.setDatabaseName(path());
    ASSERT_TRUE(first.open());
    QSqlQuery query(first);
    for (const char* statement :
         {"CREATE TABLE entries (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, link TEXT NOT NULL, address "
          "TEXT NOT "
          "NULL, file_name TEXT NOT NULL, place TEXT NOT NULL, gid TEXT NOT NULL, outcome TEXT NOT NULL)",
          "CREATE INDEX entries_at ON entries (at)",
          "INSERT INTO entries VALUES (7, 1700000000000, 'flashget://x', 'http://x/a.zip', 'a.zip', 'aria2', "
          "'cccc', '')",
          "PRAGMA user_version = 1"})
      ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
    first.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("first-schema"));

  HistoryStore store(path());
  ASSERT_TRUE(store.available()) << store.trouble().toStdString();
  // Writing a reason to the old row works only if the new column exists, so this checks the
  // upgrade and not just the opening.
  ASSERT_TRUE(
      store.set_outcome(QStringLiteral("cccc"), HistoryOutcome::failed, QStringLiteral("Not Found"), {}));
  const std::vector<HistoryEntry> found = store.find({}, 10);
  ASSERT_EQ(found.size(), 1u);
  // The old row keeps its number 7, rather than being copied under a new one.
  EXPECT_EQ(found[0].id, 7);
  EXPECT_EQ(found[0].link, QStringLiteral("flashget://x"));
  EXPECT_EQ(found[0].reason, QStringLiteral("Not Found"));
}

TEST_F(HistoryStoreTest, AFileOfANewerVersionIsLeftAsItIs) {
  std::filesystem::create_directories(folder / "mirevo");
  {
    QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
    newer.setDatabaseName(path());
    ASSERT_TRUE(newer.open());
    // Setting the version makes SQLite write the file's header, so there is a real database of
    // version 99 on disk and not an empty file.
    QSqlQuery(newer).exec(QStringLiteral("PRAGMA user_version = 99"));
    newer.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("newer"));
  const auto size_before = std::filesystem::file_size(path().toStdString());
  HistoryStore store(path());
  // A version above the store's own counts as unusable, not as broken: the file stays under its
  // name and keeps its size.
  EXPECT_FALSE(store.available());
  EXPECT_EQ(std::filesystem::file_size(path().toStdString()), size_before);
}

}  // namespace
}  // namespace mirevo
