#include "app/cli_download.h"

#include <QEventLoop>

#include "app/cli_download_task.h"
#include "app/cli_progress.h"
#include "aria2/download_follower.h"
#include "aria2/download_settings.h"
#include "aria2/secret_store.h"

namespace mirevo::cli {
namespace {

// Runs the event loop until the call that `start` makes has answered
// through the callback it is given.
template <typename Answer, typename Start>
Answer wait_for(Start start) {
  QEventLoop loop;
  std::optional<Answer> answer;
  start([&](Answer got) {
    answer = std::move(got);
    loop.quit();
  });
  if (!answer) loop.exec();
  return *answer;
}

QString configured_secret() {
  QString secret;
  if (environment_secret(secret)) return secret;
  SecretStore store(preferences_path());
  return wait_for<QString>(
      [&store](auto done) { store.read([done](const QString& kept, SecretPlace) { done(kept); }); });
}

}  // namespace

QUrl aria2_address(const std::string& rpc_option) {
  if (rpc_option.empty()) return read_download_settings().rpc;
  return QUrl(QString::fromStdString(rpc_option));
}

Aria2Downloads::Aria2Downloads(QUrl rpc, ServiceEndpoints endpoints, std::filesystem::path cookie_file)
    : rpc_url_(std::move(rpc)), endpoints_(std::move(endpoints)), cookie_file_(std::move(cookie_file)) {}

Aria2Downloads::~Aria2Downloads() = default;

Aria2Rpc& Aria2Downloads::rpc() {
  if (!rpc_) rpc_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{rpc_url_, configured_secret()});
  return *rpc_;
}

std::string Aria2Downloads::explanation(const Aria2Answer& answer) const {
  // An address may hold a user name and password: they are not shown.
  const std::string where = rpc_url_.toDisplayString(QUrl::RemoveUserInfo).toStdString();
  switch (answer.failure) {
    case Aria2Failure::none:
      break;
    case Aria2Failure::not_listening:
      return "aria2 does not answer at " + where +
             ": start it with --enable-rpc, or give its address with --rpc or MIREVO_ARIA2_RPC";
    case Aria2Failure::unauthorized:
      return "aria2 at " + where +
             " refuses the secret: set MIREVO_ARIA2_SECRET, or the secret in the window's download settings";
    case Aria2Failure::rpc_error:
      return "aria2 refused the task: " + answer.message.toStdString();
    case Aria2Failure::not_aria2:
      return "what answers at " + where + " is not aria2: check the address (--rpc or MIREVO_ARIA2_RPC)";
  }
  return {};
}

ItemResult Aria2Downloads::hand_over(std::string_view utf8_item) {
  const ItemTask made = task_for_item(utf8_item, endpoints_, cookie_file_);
  if (!made.error.empty()) return {"", made.error};
  if (gone_) return {"", "not handed over: " + explanation(*gone_)};
  const Aria2Answer answer = wait_for<Aria2Answer>([&](auto done) { rpc().add_uri(made.task, done); });
  if (!answer.ok()) {
    // aria2 refused this one task; any other failure means it takes nothing more.
    if (answer.failure != Aria2Failure::rpc_error) gone_ = answer;
    return {"", explanation(answer)};
  }
  const QString gid = answer.result.toString();
  handed_.emplace_back(gid, QString::fromStdString(made.name));
  return {gid.toStdString(), ""};
}

int Aria2Downloads::follow_to_the_end(std::ostream& err, bool draw_bar) {
  if (handed_.empty()) return 0;
  int status = 0;
  FollowReport report(err, draw_bar);
  QEventLoop loop;
  DownloadFollower follower(
      rpc(), FollowerEvents{
                 [&report](const DownloadProgress& progress) { report.show(progress); },
                 [&report](const QString& name) { report.say(QStringLiteral("completed: ") + name); },
                 [&](const QString& name, const QString& reason) {
                   status = 1;
                   report.say(QStringLiteral("failed: ") + name + QStringLiteral(": ") + reason);
                 },
                 [&](const Aria2Answer& answer) {
                   status = 1;
                   report.say(QString::fromStdString(explanation(answer)));
                 },
                 [&loop] { loop.quit(); },
             });
  for (const auto& [gid, name] : handed_) follower.follow(gid, name);
  loop.exec();
  return status;
}

}  // namespace mirevo::cli
