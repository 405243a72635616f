#include "aria2/download_follower.h"

#include <QJsonObject>
#include <QLocale>

namespace mirevo {

DownloadFollower::DownloadFollower(Aria2Rpc& rpc, FollowerEvents events, QObject* parent)
    : QObject(parent), rpc_(rpc), events_(std::move(events)) {
  timer_.setInterval(interval_ms);
  connect(&timer_, &QTimer::timeout, this, &DownloadFollower::ask);
}

void DownloadFollower::follow(const QString& gid, const QString& name) {
  tasks_[gid] = Followed{name};
  if (!timer_.isActive()) timer_.start();
}

void DownloadFollower::ask() {
  // A slow aria2 is not asked again before it has answered.
  if (unanswered_ > 0) return;
  unanswered_ = static_cast<int>(tasks_.size());
  for (const auto& followed : tasks_) {
    const QString gid = followed.first;
    rpc_.tell_status(gid, [this, gid](const Aria2Answer& answer) { take_status(gid, answer); });
  }
}

void DownloadFollower::take_status(const QString& gid, const Aria2Answer& answer) {
  --unanswered_;
  if (answer.failure == Aria2Failure::not_listening || answer.failure == Aria2Failure::not_aria2 ||
      answer.failure == Aria2Failure::unauthorized) {
    if (tasks_.empty()) return;
    tasks_.clear();
    timer_.stop();
    if (events_.lost) events_.lost(answer);
    if (events_.idle) events_.idle();
    return;
  }
  const auto found = tasks_.find(gid);
  if (found == tasks_.end()) return;
  Followed& task = found->second;
  const QJsonObject status = answer.result.toObject();
  const QString state = status.value(QStringLiteral("status")).toString();
  if (!answer.ok() || state == QLatin1String("removed")) {
    tasks_.erase(found);  // removed by the user elsewhere, or forgotten by aria2
  } else if (state == QLatin1String("complete")) {
    const QString name = task.name;
    tasks_.erase(found);
    if (events_.completed) events_.completed(name);
  } else if (state == QLatin1String("error")) {
    const QString name = task.name;
    tasks_.erase(found);
    if (events_.failed) events_.failed(name, status.value(QStringLiteral("errorMessage")).toString());
  } else {
    task.done = status.value(QStringLiteral("completedLength")).toString().toLongLong();
    task.total = status.value(QStringLiteral("totalLength")).toString().toLongLong();
    task.speed = status.value(QStringLiteral("downloadSpeed")).toString().toLongLong();
  }
  if (unanswered_ == 0) report();
}

void DownloadFollower::report() {
  if (tasks_.empty()) {
    timer_.stop();
    if (events_.idle) events_.idle();
    return;
  }
  DownloadProgress progress;
  for (const auto& [gid, task] : tasks_) {
    progress.done += task.done;
    progress.total += task.total;
    progress.speed += task.speed;
    ++progress.active;
  }
  if (events_.progress) events_.progress(progress);
}

QString readable_size(qint64 bytes) {
  return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}

}  // namespace mirevo
