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
  finished_ = std::move(finished);
  // The first item goes once the event loop runs, so that every answer,
  // even one given at once, comes from the loop.
  QTimer::singleShot(0, [this] { hand_next(); });
}

void DownloadRun::hand_next() {
  if (next_ >= items_.size()) return follow_to_the_end();
  const NamedItem& item = items_[next_++];
  if (!item.error.empty()) {
    report(item, {"", item.error});
    return go_on();
  }
  task_for_item(item.text, options_.endpoints, options_.cookie_file,
                [this, &item](const ItemTask& made) { take_task(item, made); });
}

void DownloadRun::take_task(const NamedItem& item, const ItemTask& made) {
  if (!made.error.empty()) {
    report(item, {"", made.error});
    return go_on();
  }
  if (gone_) {
    report(item, {"", with_arguments(cli_text("download", "not handed over: %1"), {explanation(*gone_)})});
    return go_on();
  }
  with_rpc([this, &item, made] { hand_over(item, made.task, made.name); });
}

// The next item as an event of its own: a long run of items that fail at
// once is answered one after the other without nesting calls.
void DownloadRun::go_on() {
  QTimer::singleShot(0, [this] { hand_next(); });
}

void DownloadRun::with_rpc(std::function<void()> then) {
  if (rpc_) return then();
  secrets_ = read_aria2_secret([this, then = std::move(then)](const QString& secret) {
    rpc_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{options_.rpc, secret});
    then();
  });
}

void DownloadRun::hand_over(const NamedItem& item, const DownloadTask& task, const std::string& name) {
  rpc_->add_uri(task, [this, &item, name](const Aria2Answer& answer) {
    if (answer.ok()) {
      const QString gid = answer.result.toString();
      handed_.emplace_back(gid, QString::fromStdString(name));
      report(item, {gid.toStdString(), ""});
    } else {
      // aria2 refused this one task; any other failure means it takes nothing more.
      if (answer.failure != Aria2Failure::rpc_error) gone_ = answer;
      report(item, {"", explanation(answer)});
    }
    hand_next();
  });
}

void DownloadRun::report(const NamedItem& item, const ItemResult& result) {
  if (!report_item(item, result, out_, err_)) status_ = 1;
}

void DownloadRun::follow_to_the_end() {
  if (!options_.wait || handed_.empty()) return finish();
  auto report_to = std::make_shared<FollowReport>(err_, options_.draw_bar);
  auto* follower = new DownloadFollower(
      *rpc_,
      FollowerEvents{
          [report_to](const DownloadProgress& progress) { report_to->show(progress); },
          [report_to](const QString& name) {
            report_to->say(QString::fromStdString(cli_text("download", "completed: %1")).arg(name));
          },
          [this, report_to](const QString& name, const QString& reason) {
            status_ = 1;
            report_to->say(QString::fromStdString(cli_text("download", "failed: %1: %2")).arg(name, reason));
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
      return with_arguments(cli_text("download",
                                     "port %1 of %2 belongs to another user of this machine: nothing was "
                                     "sent to it; give aria2's address with --rpc or MIREVO_ARIA2_RPC"),
                            {answer.message.toStdString(), where});
  }
  return {};
}

}  // namespace mirevo::cli
