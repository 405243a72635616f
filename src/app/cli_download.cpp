/*
 * Takes a list of items through aria2 in stages: tasks are made one item at a time, handed over in
 * one go, answered in item order and, when asked, followed until they end. Each stage starts the
 * next from a callback that holds `this`, so the object has to live until the finish callback has
 * run. results_ runs parallel to items_, while tasks_ and task_items_ run parallel to each other
 * and hold just the items that gave a task. Nothing is reset between runs, so an object serves one
 * call of start. status_ begins at 0 and can only rise to 1.
 */
#include "app/cli_download.h"

#include <QTimer>
#include <memory>
#include <ostream>

#include "app/aria2_secret.h"
#include "app/cli_download_task.h"
#include "app/cli_progress.h"
#include "app/cli_translation.h"
#include "aria2/download_follower.h"
#include "aria2/download_settings.h"
#include "aria2/task_hand_over.h"
#include "core/shown_text.h"

namespace mirevo::cli {

QUrl aria2_address(const std::string& rpc_option) {
  if (rpc_option.empty()) return read_download_settings().rpc;
  return QUrl(QString::fromStdString(rpc_option));
}

DownloadRun::DownloadRun(DownloadOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

DownloadRun::~DownloadRun() = default;

void DownloadRun::start(std::vector<NamedItem> items, Finished finished) {
  items_ = std::move(items);
  // Every item gets its empty result now, so that later stages can fill the slots by index in
  // whatever order they come to them.
  results_.resize(items_.size());
  finished_ = std::move(finished);
  // The first item is read once the event loop runs, so that every answer,
  // even one given at once, comes from the loop.
  QTimer::singleShot(0, [this] { make_next_task(); });
}

void DownloadRun::make_next_task() {
  // An empty list arrives here at once and runs through to finish with status 0.
  if (next_ >= items_.size()) return hand_over_all();
  const std::size_t index = next_++;
  const NamedItem& item = items_[index];
  // An item may come with its error already set, as a line over the length limit does. It makes no
  // task but keeps its place in the output.
  if (!item.error.empty()) {
    results_[index] = {"", item.error};
    return go_on();
  }
  // The index is captured by value because next_ has already moved on to the following item.
  task_for_item(item.text, options_.endpoints, options_.cookie_file,
                [this, index](const ItemTask& made) { take_task(index, made); });
}

void DownloadRun::take_task(std::size_t index, const ItemTask& made) {
  if (made.error.empty()) {
    // Both lists grow together, so position i means the same task in each. With items 0, 1 and 2
    // where item 1 fails, task_items_ holds the indexes 0 and 2, and the answer at position 1
    // belongs to item 2.
    tasks_.push_back(made.task);
    task_items_.emplace_back(index, made.name);
  } else {
    results_[index] = {"", made.error};
  }
  go_on();
}

// The next item as an event of its own: a long run of items answered at once
// is read one after the other without nesting calls.
void DownloadRun::go_on() {
  QTimer::singleShot(0, [this] { make_next_task(); });
}

void DownloadRun::hand_over_all() {
  // Without tasks rpc_ stays null. That is fine further on, since handed_ is then empty too and
  // follow_to_the_end finishes before it uses rpc_.
  if (tasks_.empty()) return report_all();
  with_rpc([this] {
    hand_over_tasks(*rpc_, tasks_, [this](const TaskHandOver& report) {
      // The history is written first because take_report can run all the way to the finish
      // callback.
      remember(report);
      take_report(report);
    });
  });
}

void DownloadRun::remember(const TaskHandOver& report) {
  if (options_.history == nullptr) return;
  std::vector<HistoryEntry> entries;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    if (report.gid(i).isEmpty()) continue;
    HistoryEntry entry;
    const std::string& given = items_[task_items_[i].first].text;
    entry.address = QString::fromStdString(tasks_[i].uri);
    // The link is noted only when the user gave something other than the address aria2 received,
    // such as a special link or a share page.
    if (given != tasks_[i].uri) entry.link = QString::fromStdString(given);
    entry.file_name = QString::fromStdString(tasks_[i].out);
    entry.place = HistoryPlace::aria2;
    entry.gid = report.gid(i);
    entries.push_back(std::move(entry));
  }
  options_.history->add(entries);
}

void DownloadRun::with_rpc(std::function<void()> then) {
  // rpc_ comes into being inside this callback, so code that needs it belongs in `then`.
  secrets_ = read_aria2_secret([this, then = std::move(then)](const QString& secret) {
    rpc_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{options_.rpc, secret});
    then();
  });
}

void DownloadRun::take_report(const TaskHandOver& report) {
  // Once aria2 takes nothing more, the tasks after the one that met it were
  // not handed over for the same reason.
  std::optional<Aria2Answer> gone;
  for (std::size_t i = 0; i < task_items_.size(); ++i) {
    const auto& [index, name] = task_items_[i];
    // The GID is tested before `gone`, so a task that aria2 did take counts as taken whatever
    // happened to those before it.
    if (const QString gid = report.gid(i); !gid.isEmpty()) {
      handed_.emplace_back(gid, QString::fromStdString(name));
      results_[index] = {gid.toStdString(), ""};
    } else if (gone) {
      results_[index] = {"",
                         with_arguments(cli_text("download", "not handed over: %1"), {explanation(*gone)})};
    } else {
      // An rpc_error concerns this one task, and the next is judged by its own answer. Any other
      // failure concerns aria2 as a whole: if the first of three tasks meets not_listening and
      // none has a GID, the first gets the full explanation and the other two get "not handed
      // over" with the same cause.
      if (report.answers[i].failure != Aria2Failure::rpc_error) gone = report.answers[i];
      results_[index] = {"", explanation(report.answers[i])};
    }
  }
  report_all();
}

void DownloadRun::report_all() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!report_item(items_[i], results_[i], out_, err_)) status_ = 1;
  }
  follow_to_the_end();
}

void DownloadRun::follow_to_the_end() {
  if (!options_.wait || handed_.empty()) return finish();
  // The callbacks share one report, which lives as long as the last of them.
  auto report_to = std::make_shared<FollowReport>(err_, options_.draw_bar);
  auto* follower = new DownloadFollower(
      *rpc_,
      FollowerEvents{
          [report_to](const DownloadProgress& progress) { report_to->show(progress); },
          [report_to](const EndedTask& task) {
            report_to->say(QString::fromStdString(cli_text("download", "completed: %1")).arg(task.name));
          },
          [this, report_to](const EndedTask& task) {
            status_ = 1;
            report_to->say(
                QString::fromStdString(cli_text("download", "failed: %1: %2")).arg(task.name, task.reason));
          },
          [this, report_to](const Aria2Answer& answer) {
            status_ = 1;
            report_to->say(QString::fromStdString(explanation(answer)));
          },
          [this] { finish(); },
      });
  follower_.reset(follower);
  for (const auto& [gid, name] : handed_) follower->follow(gid, name);
}

void DownloadRun::finish() {
  // The callback is taken out of the member before it is called, so a second finish does nothing.
  if (finished_) std::exchange(finished_, nullptr)(status_);
}

std::string DownloadRun::explanation(const Aria2Answer& answer) const {
  // An address may hold a user name and password: they are not shown.
  const std::string where = options_.rpc.toDisplayString(QUrl::RemoveUserInfo).toStdString();
  switch (answer.failure) {
    case Aria2Failure::none:
      break;
    case Aria2Failure::not_listening:
      return with_arguments(cli_text("download",
                                     "aria2 does not answer at %1: start it with --enable-rpc, or give "
                                     "its address with --rpc or MIREVO_ARIA2_RPC"),
                            {where});
    case Aria2Failure::unauthorized:
      return with_arguments(cli_text("download",
                                     "aria2 at %1 refuses the secret: set MIREVO_ARIA2_SECRET, or the "
                                     "secret in the window's download settings"),
                            {where});
    case Aria2Failure::rpc_error:
      return with_arguments(cli_text("download", "aria2 refused the task: %1"),
                            {answer.message.toStdString()});
    case Aria2Failure::not_aria2:
      return with_arguments(
          cli_text("download",
                   "what answers at %1 is not aria2: check the address (--rpc or MIREVO_ARIA2_RPC)"),
          {where});
    case Aria2Failure::foreign_listener:
      // For this failure the answer's message fills the place of the port, and the address moves
      // to %2.
      return with_arguments(cli_text("download",
                                     "port %1 of %2 belongs to another user of this machine: nothing was "
                                     "sent to it; give aria2's address with --rpc or MIREVO_ARIA2_RPC"),
                            {answer.message.toStdString(), where});
  }
  return {};
}

}  // namespace mirevo::cli
