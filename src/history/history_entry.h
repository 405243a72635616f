#pragma once
// One thing Mirevo remembers: a link it decoded to an address, or an address
// it handed on, and how the download ended when it was followed.
#include <QString>
#include <QtGlobal>

namespace mirevo {

// Where the address went.
enum class HistoryPlace { window, clipboard, desktop, aria2 };

enum class HistoryOutcome { unknown, completed, failed };

struct HistoryEntry {
  qint64 id = 0;       // the store's number, 0 until stored
  qint64 when_ms = 0;  // milliseconds since the epoch
  QString link;        // as given; empty for an address given as it is
  QString address;
  QString file_name;
  HistoryPlace place = HistoryPlace::window;
  QString gid;  // aria2's, when handed to it
  HistoryOutcome outcome = HistoryOutcome::unknown;
  QString reason;  // aria2's words when the download failed
  QString path;    // the file aria2 wrote
};

QString place_name(HistoryPlace place);
HistoryPlace place_named(const QString& name);
QString outcome_name(HistoryOutcome outcome);
HistoryOutcome outcome_named(const QString& name);

}  // namespace mirevo
