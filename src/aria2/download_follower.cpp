/*
 * A timer drives rounds of status questions to aria2, one per followed task, and each answer
 * either updates that task's entry or ends it. Once a round's last answer is in, the remaining
 * entries are summed into one progress report, or the timer stops and idle is told. Counts are
 * capped as they are parsed and summed, so the totals stay within range.
 */
#include "aria2/download_follower.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

namespace mirevo {
namespace {

// A count as aria2 writes it: decimal digits in a string.
qint64 byte_count(const QJsonValue& value) {
  // A JSON number, unlike a string of digits, gives empty text here and so reads as 0, as does
  // "12a". Capping at each digit keeps the next count * 10 + 9 below about 9.1e16, well inside
  // qint64, however long the string is.
  const QString text = value.toString();
  qint64 count = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    count = std::min(count * 10 + (c.unicode() - '0'), largest_byte_count);
  }
  return count;
}

qint64 capped_sum(qint64 a, qint64 b) { return std::min(a + b, largest_byte_count); }

}  // namespace

TaskStatus read_task_status(const Aria2Answer& answer) {
  TaskStatus task;
  if (!answer.ok()) return task;
  const QJsonObject status = answer.result.toObject();
  const QString state = status.value(QStringLiteral("status")).toString();
  if (state == QLatin1String("removed")) return task;
  // An empty or missing list yields undefined values down this chain, so the path ends up empty.
  task.path = status.value(QStringLiteral("files"))
                  .toArray()
                  .first()
                  .toObject()
                  .value(QStringLiteral("path"))
                  .toString();
  if (state == QLatin1String("complete")) {
    task.state = TaskStatus::State::complete;
  } else if (state == QLatin1String("error")) {
    task.state = TaskStatus::State::failed;
    task.error_message = status.value(QStringLiteral("errorMessage")).toString();
  } else {
    // Every other state, such as waiting or paused, counts as active, so the task goes on being
    // asked about.
    task.state = TaskStatus::State::active;
    task.done = byte_count(status.value(QStringLiteral("completedLength")));
    task.total = byte_count(status.value(QStringLiteral("totalLength")));
    task.speed = byte_count(status.value(QStringLiteral("downloadSpeed")));
  }
  return task;
}

void count_in(DownloadProgress& progress, const TaskStatus& task) {
  // One task of unknown size leaves the size of them all unknown: a total of
  // the others would be less than the bytes done.
  const bool size_known = progress.active == 0 || progress.total > 0;
  // Zero is sticky once a task is counted: sizes 100, 0 and 50 give totals 100, 0 and 0.
  progress.total = size_known && task.total > 0 ? capped_sum(progress.total, task.total) : 0;
  progress.done = capped_sum(progress.done, task.done);
  progress.speed = capped_sum(progress.speed, task.speed);
  ++progress.active;
}

DownloadFollower::DownloadFollower(Aria2Rpc& rpc, FollowerEvents events, QObject* parent)
    : QObject(parent), rpc_(rpc), events_(std::move(events)) {
  timer_.setInterval(interval_ms);
  connect(&timer_, &QTimer::timeout, this, &DownloadFollower::ask);
}

void DownloadFollower::follow(const QString& gid, const QString& name) {
  // Following a known gid again replaces its entry. Until the first answer its size is 0, which
  // makes the reported total unknown.
  tasks_[gid] = Followed{name, {}};
  if (!timer_.isActive()) timer_.start();
}

void DownloadFollower::ask() {
  // A slow aria2 is not asked again before it has answered.
  if (unanswered_ > 0) return;
  // Set before the calls, whose answers come later from the event loop, so the map does not change
  // during this loop.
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
    // Later answers of the same failed round stop here, so lost and idle are told once.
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
  const TaskStatus status = read_task_status(answer);
  switch (status.state) {
    case TaskStatus::State::gone:
      tasks_.erase(found);
      break;
    case TaskStatus::State::complete: {
      // Copied before the erase, which leaves `task` dangling; the event then sees the task
      // already gone.
      const EndedTask ended{gid, task.name, status.path, {}};
      tasks_.erase(found);
      if (events_.completed) events_.completed(ended);
      break;
    }
    case TaskStatus::State::failed: {
      const EndedTask ended{gid, task.name, status.path, status.error_message};
      tasks_.erase(found);
      if (events_.failed) events_.failed(ended);
      break;
    }
    case TaskStatus::State::active:
      task.status = status;
      break;
  }
  // Only the round's last answer reports, so progress is told once per round.
  if (unanswered_ == 0) report();
}

void DownloadFollower::report() {
  if (tasks_.empty()) {
    timer_.stop();
    if (events_.idle) events_.idle();
    return;
  }
  DownloadProgress progress;
  for (const auto& followed : tasks_) count_in(progress, followed.second.status);
  if (events_.progress) events_.progress(progress);
}

// Units are powers of 1024 in the C locale, whatever the user's: 1536 gives "1.5 KiB".
QString readable_size(qint64 bytes) {
  return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat);
}

}  // namespace mirevo
