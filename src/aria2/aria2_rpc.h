#pragma once
// JSON-RPC 2.0 calls to aria2 over HTTP POST, on the event loop: each call
// returns at once and its answer comes later through the callback. The secret
// goes only into the call's body ("token:<secret>" first), never into a log,
// and no call at all goes to a local port that another user listens on.
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

#include "aria2/aria2_answer.h"
#include "aria2/aria2_endpoint.h"
#include "download/download_task.h"

namespace mirevo {

class Aria2Rpc : public QObject {
 public:
  using Done = std::function<void(const Aria2Answer&)>;

  // A call without an answer within this time finds nothing listening.
  static constexpr int answer_timeout_ms = 3000;

  explicit Aria2Rpc(Aria2Endpoint endpoint, QObject* parent = nullptr);

  const Aria2Endpoint& endpoint() const { return endpoint_; }

  // The callback runs on the event loop, never inside the call; none runs
  // once this object is gone.
  void call(const QString& method, const QJsonArray& params, Done done);

  void get_version(Done done) { call(QStringLiteral("aria2.getVersion"), {}, std::move(done)); }
  // The answer's result is the new task's id (GID). A task with cookies is
  // settled first (download/settled_task.h): aria2 would send them on to
  // wherever the address redirects.
  void add_uri(const DownloadTask& task, Done done);
  // Several tasks in one exchange (system.multicall), each settled first as
  // add_uri's is: one answer per task, in their order.
  void add_uris(std::vector<DownloadTask> tasks, std::function<void(std::vector<Aria2Answer>)> done);
  void tell_status(const QString& gid, Done done);
  void remove(const QString& gid, Done done);
  // Saves the session and stops aria2.
  void shutdown(Done done) { call(QStringLiteral("aria2.shutdown"), {}, std::move(done)); }

 private:
  void when_local_addresses_known(std::function<void()> then);
  bool port_is_foreign();
  void refuse_foreign_port(Done done);
  // The call's parameters after the secret, which aria2 wants first.
  QJsonArray with_secret(const QJsonArray& params) const;
  // `params` with the secret in place already.
  void send(const QString& method, const QJsonArray& params, Done done);

  Aria2Endpoint endpoint_;
  QNetworkAccessManager network_;
  quint64 next_id_ = 0;
  // The addresses of this machine the RPC address reaches, once known (a
  // name's, after its lookup); calls made meanwhile wait for them.
  std::optional<std::vector<QHostAddress>> local_addresses_;
  std::vector<std::function<void()>> waiting_for_lookup_;
  QElapsedTimer own_listener_seen_;  // when the port was last seen held by the user's own
};

// aria2's options for a task: its file name and the headers it needs.
QJsonObject aria2_options(const DownloadTask& task);

}  // namespace mirevo
