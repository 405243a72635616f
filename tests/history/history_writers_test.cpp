// Several programs writing the history file at once, and a writer killed at
// any moment: the file always opens and keeps every entry committed.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include "history/history_store.h"
#include "support/files.h"

namespace mirevo {
namespace {

// Runs the writer program as separate processes on one file, then compares the numbers they
// printed with those found in the file. A number is printed only after its add() succeeded, so
// each one stands for a committed entry.
class HistoryWriters : public ::testing::Test {
 protected:
  QString path() const { return QString::fromStdString((folder / "history.sqlite").string()); }

  void start(QProcess& writer, int count) const {
    writer.start(QStringLiteral(MIREVO_HISTORY_WRITER), {path(), QString::number(count)});
    ASSERT_TRUE(writer.waitForStarted());
  }

  // The numbers a writer said it committed.
  static QSet<qint64> committed(QProcess& writer) {
    // Call this once the writer has ended, so that its whole output is there. The output ends in a
    // newline, which gives an empty last piece to skip.
    QSet<qint64> ids;
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
      if (!line.isEmpty()) ids.insert(line.toLongLong());
    return ids;
  }

  // Opens a store of its own, so it sees what is in the file itself, including after a writer was
  // killed.
  QSet<qint64> stored() const {
    HistoryStore store(path());
    EXPECT_TRUE(store.available()) << store.trouble().toStdString();
    QSet<qint64> ids;
    for (const HistoryEntry& entry : store.find({}, 1'000'000)) ids.insert(entry.id);
    return ids;
  }

  testing::TempFolder folder{"mirevo-history"};
};

TEST_F(HistoryWriters, TwoWritingAtOnceBothKeepEveryEntry) {
  QProcess window, cli;
  start(window, 300);
  start(cli, 300);
  ASSERT_TRUE(window.waitForFinished(60000));
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(window.exitCode(), 0);
  EXPECT_EQ(cli.exitCode(), 0);
  const QSet<qint64> written = committed(window) + committed(cli);
  // The set would merge equal numbers, so 600 also proves that the two writers never got the same
  // one.
  EXPECT_EQ(written.size(), 600);
  EXPECT_EQ(stored(), written);
}

TEST_F(HistoryWriters, AWriterKilledAtAnyMomentLosesNoCommittedEntry) {
  QSet<qint64> written;
  for (int round = 0; round < 25; ++round) {
    QProcess writer;
    start(writer, 100000);
    // Waits 5 to 79 ms, as the upper bound is excluded. The count of 100000 is there to keep the
    // writer busy when the signal comes.
    QThread::msleep(QRandomGenerator::global()->bounded(5, 80));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(10000));
    written += committed(writer);
  }
  // An empty set is contained in any other, so without this check the test could pass with nothing
  // written.
  ASSERT_FALSE(written.isEmpty());
  const QSet<qint64> kept = stored();
  // Containment, not equality: a kill between the commit and the print leaves an entry in the file
  // whose number was never reported.
  EXPECT_TRUE(kept.contains(written)) << kept.size() << " kept of " << written.size() << " committed";
}

}  // namespace
}  // namespace mirevo
