#include "aria2/aria2_engine.h"

#include "aria2/private_files.h"
#include "aria2/task_hand_over.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

// The window opens its preferences here first: an older version's readable
// folder and file become the user's alone (the secret store makes the file
// 0600 before it writes a secret into it).
QString made_private(QString preferences) {
  keep_file_private(preferences);
  return preferences;
}

QString task_name(const DownloadTask& task) {
  return QString::fromUtf8(task.out.empty() ? task.uri.c_str() : task.out.c_str());
}

}  // namespace

Aria2Engine::Aria2Engine(FollowerEvents events, QString settings_path, PrivateAria2Places private_places)
    : events_(std::move(events)),
      preferences_path_(made_private(std::move(settings_path))),
      secrets_(preferences_path_),
      private_aria2_(std::move(private_places)),
      settings_(read_download_settings(preferences_path_)) {
  connect_to({settings_.rpc, secret_});
  if (chosen()) {
    when_secret_known([this] { start_private_aria2_if_needed(); });
  } else {
    become_ready();
  }
}

Aria2Engine::~Aria2Engine() {
  follower_.reset();
  private_aria2_.stop();
}

Text Aria2Engine::name() const { return "aria2"; }

void Aria2Engine::when_secret_known(std::function<void()> work) {
  if (secret_known_) return work();
  waiting_for_secret_.push_back(std::move(work));
  read_secret();
}

void Aria2Engine::read_secret() {
  if (reading_secret_) return;
  reading_secret_ = true;
  QString from_environment;
  if (environment_secret(from_environment)) return take_secret(from_environment, SecretPlace::environment);
  secrets_.read([this](const QString& secret, SecretPlace place) { take_secret(secret, place); });
}

void Aria2Engine::take_secret(const QString& secret, SecretPlace place) {
  secret_ = secret;
  secret_place_ = place;
  secret_known_ = true;
  connect_to({settings_.rpc, secret_});
  for (auto& work : std::exchange(waiting_for_secret_, {})) work();
}

void Aria2Engine::connect_to(const Aria2Endpoint& endpoint) {
  follower_.reset();
  rpc_ = std::make_unique<Aria2Rpc>(endpoint);
  follower_ = std::make_unique<DownloadFollower>(*rpc_, events_);
}

// Only for the address aria2 takes when started without options, and only
// when nothing answers there: an aria2 of the user's own is never replaced.
// The question carries no secret: whatever answers learns nothing from it.
void Aria2Engine::start_private_aria2_if_needed() {
  const Aria2Endpoint endpoint{settings_.rpc, secret_};
  if (!chosen() || !endpoint.is_default_address() || environment_names_aria2() ||
      !PrivateAria2::installed() || private_aria2_.running()) {
    return become_ready();
  }
  probe_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{settings_.rpc, {}});
  probe_->get_version([this](const Aria2Answer& answer) {
    if (answer.failure != Aria2Failure::not_listening) return become_ready();
    // A secret of Mirevo's own is fresh at each start: one that an earlier run
    // sent to whatever listened then is never trusted again. The user's own
    // (typed in the settings, or given by the environment) is theirs to keep.
    const bool users_own = secret_place_ == SecretPlace::environment ||
                           (!secret_.isEmpty() && secret_typed_by_user(preferences_path_));
    if (!users_own) {
      secret_ = PrivateAria2::new_secret();
      secrets_.write(secret_, [this](SecretPlace place) { secret_place_ = place; });
      remember_secret_typed_by_user(false, preferences_path_);
      connect_to({settings_.rpc, secret_});
    }
    private_aria2_.start(settings_.rpc.port(), secret_, [this](bool) { become_ready(); });
  });
}

void Aria2Engine::become_ready() {
  ready_ = true;
  for (auto& work : std::exchange(waiting_, {})) work();
}

void Aria2Engine::when_ready(std::function<void()> work) {
  if (ready_) return work();
  waiting_.push_back(std::move(work));
}

void Aria2Engine::apply(const DownloadSettings& settings, const QString& secret) {
  settings_ = settings;
  write_download_settings(settings_, preferences_path_);
  if (secret != secret_) {
    secret_ = secret;
    secrets_.write(secret_, [this](SecretPlace place) { secret_place_ = place; });
    remember_secret_typed_by_user(!secret_.isEmpty(), preferences_path_);
    // Its aria2 takes the new secret at its next start, which saves and
    // resumes what it was downloading.
    private_aria2_.stop();
  }
  ready_ = false;
  connect_to({settings_.rpc, secret_});
  start_private_aria2_if_needed();
}

void Aria2Engine::catch_up(const QString& gid, const QString& name,
                           std::function<void(const EndedTask&, bool completed)> ended) {
  when_ready([this, gid, name, ended = std::move(ended)] {
    rpc_->tell_status(gid, [this, gid, name, ended](const Aria2Answer& answer) {
      const TaskStatus status = read_task_status(answer);
      switch (status.state) {
        case TaskStatus::State::active:
          follower_->follow(gid, name);
          break;
        case TaskStatus::State::complete:
        case TaskStatus::State::failed:
          ended({gid, name, status.path, status.error_message}, status.state == TaskStatus::State::complete);
          break;
        case TaskStatus::State::gone:
          break;
      }
    });
  });
}

void Aria2Engine::hand_over(std::vector<DownloadTask> tasks, Done done) {
  when_ready([this, tasks = std::move(tasks), done = std::move(done)]() mutable {
    std::vector<QString> names;
    for (const DownloadTask& task : tasks) names.push_back(task_name(task));
    hand_over_tasks(*rpc_, std::move(tasks), [this, names, done](const TaskHandOver& report) {
      EngineHandOver answer;
      for (std::size_t i = 0; i < report.answers.size(); ++i) {
        const QString gid = report.gid(i);
        if (!gid.isEmpty()) follower_->follow(gid, names[i]);
        answer.ids.push_back(gid.toStdString());
      }
      if (report.not_handed > 0) answer.failure = to_program_text(explain(report.failure));
      done(answer);
    });
  });
}

}  // namespace mirevo
