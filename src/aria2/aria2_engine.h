#pragma once
// aria2 as the window's download engine: the user's settings and secret, a
// private aria2 started when the user chose aria2 at its default address and
// none answers there, the hand-over of a press's tasks, and the following of
// those tasks, told to the events the window gives. Destroying the engine
// stops the following (and a private aria2, which saves its session), never a
// download of the user's own aria2.
#include <QObject>
#include <memory>
#include <vector>

#include "aria2/download_follower.h"
#include "aria2/download_settings.h"
#include "aria2/private_aria2.h"
#include "aria2/secret_store.h"
#include "download/download_engine.h"

namespace mirevo {

class Aria2Engine : public QObject, public DownloadEngine {
 public:
  explicit Aria2Engine(FollowerEvents events, QString settings_path = mirevo::preferences_path(),
                       PrivateAria2Places private_places = PrivateAria2Places::for_user());
  ~Aria2Engine() override;

  bool chosen() const override { return settings_.downloader == Downloader::aria2; }
  Text name() const override;
  void hand_over(std::vector<DownloadTask> tasks, Done done) override;

  const DownloadSettings& settings() const { return settings_; }
  const QString& secret() const { return secret_; }
  SecretPlace secret_place() const { return secret_place_; }
  // The settings dialog's answer: kept, and used from the next press on.
  void apply(const DownloadSettings& settings, const QString& secret);
  // Runs `work` once the secret is read and, where one is needed, the private
  // aria2 answers.
  void when_ready(std::function<void()> work);
  // Runs `work` once the secret is read: it is read only when aria2 is chosen
  // or its settings are opened, so that a window that hands addresses to the
  // desktop never asks the secret store.
  void when_secret_known(std::function<void()> work);
  // Asks aria2 how task `gid` is doing: `ended` hears of it when it completed
  // (true) or failed; one still running is followed under `name`. Nothing is
  // told when aria2 does not answer or has forgotten the task.
  void catch_up(const QString& gid, const QString& name,
                std::function<void(const EndedTask&, bool completed)> ended);

 private:
  void read_secret();
  void take_secret(const QString& secret, SecretPlace place);
  void start_private_aria2_if_needed();
  void connect_to(const Aria2Endpoint& endpoint);
  void become_ready();

  FollowerEvents events_;
  QString preferences_path_;
  SecretStore secrets_;
  PrivateAria2 private_aria2_;
  DownloadSettings settings_;
  QString secret_;
  SecretPlace secret_place_ = SecretPlace::secret_service;
  std::unique_ptr<Aria2Rpc> rpc_;
  std::unique_ptr<Aria2Rpc> probe_;  // asks, without the secret, whether an aria2 runs
  std::unique_ptr<DownloadFollower> follower_;
  bool ready_ = false;
  bool secret_known_ = false;
  bool reading_secret_ = false;
  std::vector<std::function<void()>> waiting_;
  std::vector<std::function<void()>> waiting_for_secret_;
};

}  // namespace mirevo
