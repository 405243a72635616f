#pragma once
// Follows the tasks handed to aria2 while any of them is active: asks for
// their status about once a second and reports the bytes done, the total and
// the speed of them all, and each task that completes or fails. Nothing is
// asked while no task is followed; destroying the follower stops the asking,
// not the downloads.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

#include "aria2/aria2_rpc.h"

namespace mirevo {

struct DownloadProgress {
  qint64 done = 0;
  qint64 total = 0;  // 0 while aria2 does not know the size of every task yet
  qint64 speed = 0;  // bytes a second
  int active = 0;
};

// Byte counts stop here (8 PiB, more than any download): a hundred times one
// still fits, for a percentage, and so does any sum of them.
inline constexpr qint64 largest_byte_count = qint64{1} << 53;

// What aria2's answer to tellStatus says of one task. Whoever owns aria2's
// port may answer anything: a count that is no decimal number within
// largest_byte_count reads as 0 (or that largest count).
struct TaskStatus {
  enum class State { active, complete, failed, gone };
  State state = State::gone;  // gone: removed elsewhere, or forgotten by aria2
  QString error_message;      // when failed
  QString path;               // where aria2 writes the (first) file, once it knows
  qint64 done = 0, total = 0, speed = 0;
};
TaskStatus read_task_status(const Aria2Answer& answer);

// Counts one more active task in the progress.
void count_in(DownloadProgress& progress, const TaskStatus& task);

// A task that completed or failed.
struct EndedTask {
  QString gid;
  QString name;    // as it was handed to the follower
  QString path;    // the file aria2 wrote, when it said so
  QString reason;  // aria2's words, when it failed
};

struct FollowerEvents {
  std::function<void(const DownloadProgress&)> progress;
  std::function<void(const EndedTask&)> completed;
  std::function<void(const EndedTask&)> failed;
  // aria2 stopped answering: the tasks are no longer followed.
  std::function<void(const Aria2Answer&)> lost;
  // No task is followed any more, however the last one ended (also when it
  // was removed elsewhere, which reports nothing else).
  std::function<void()> idle;
};

class DownloadFollower : public QObject {
 public:
  static constexpr int interval_ms = 1000;

  DownloadFollower(Aria2Rpc& rpc, FollowerEvents events, QObject* parent = nullptr);

  void follow(const QString& gid, const QString& name);
  bool following() const { return !tasks_.empty(); }

 private:
  struct Followed {
    QString name;
    TaskStatus status;
  };
  void ask();
  void take_status(const QString& gid, const Aria2Answer& answer);
  void report();

  Aria2Rpc& rpc_;
  FollowerEvents events_;
  QTimer timer_;
  std::map<QString, Followed> tasks_;
  int unanswered_ = 0;
};

// "12.3 MB": sizes and speeds as people read them.
QString readable_size(qint64 bytes);

}  // namespace mirevo
