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
  qint64 total = 0;  // 0 while aria2 does not know the size yet
  qint64 speed = 0;  // bytes a second
  int active = 0;
};

struct FollowerEvents {
  std::function<void(const DownloadProgress&)> progress;
  std::function<void(const QString& name)> completed;
  std::function<void(const QString& name, const QString& reason)> failed;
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
    qint64 done = 0, total = 0, speed = 0;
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
