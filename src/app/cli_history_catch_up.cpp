/*
 * Asks aria2 how unfinished history entries ended and stores the answers. The secret is read
 * first, then one question goes out per entry, and a countdown of the answers calls `done`.
 */
#include "app/cli_history_catch_up.h"

#include <QTimer>

#include "app/aria2_secret.h"
#include "aria2/download_follower.h"

namespace mirevo::cli {
OutcomeCatchUp::OutcomeCatchUp(HistoryStore& store, QUrl rpc) : store_(store), rpc_address_(std::move(rpc)) {}

OutcomeCatchUp::~OutcomeCatchUp() = default;

void OutcomeCatchUp::start(std::function<void()> done) {
  done_ = std::move(done);
  // One entry is enough to know there is work. With none, neither the secret nor aria2 is touched.
  if (store_.waiting_for_outcome(1).empty()) return QTimer::singleShot(0, done_);
  secret_ = read_aria2_secret([this](const QString& secret) { ask(secret); });
}

void OutcomeCatchUp::ask(const QString& secret) {
  rpc_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{rpc_address_, secret});
  const std::vector<HistoryEntry> waiting = store_.waiting_for_outcome();
  // The full count is set before the first question, so an early answer cannot bring it to 0 too
  // soon.
  unanswered_ = static_cast<int>(waiting.size());
  for (const HistoryEntry& entry : waiting) {
    rpc_->tell_status(entry.gid, [this, gid = entry.gid](const Aria2Answer& answer) {
      const TaskStatus status = read_task_status(answer);
      if (status.state == TaskStatus::State::complete || status.state == TaskStatus::State::failed) {
        store_.set_outcome(
            gid,
            status.state == TaskStatus::State::complete ? HistoryOutcome::completed : HistoryOutcome::failed,
            status.error_message, status.path);
      }
      // Failed answers count too, or `done` would never run.
      if (--unanswered_ == 0) done_();
    });
  }
}

}  // namespace mirevo::cli
