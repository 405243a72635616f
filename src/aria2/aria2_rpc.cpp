#include "aria2/aria2_rpc.h"

#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include "aria2/rpc_listener.h"
#include "download/settled_task.h"

namespace mirevo {
namespace {

// aria2's answers are small; anything larger is no answer of aria2's.
constexpr qint64 largest_answer = qint64{1} << 20;

constexpr qint64 listener_recheck_ms = 1000;

bool nothing_listening(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:  // the transfer time-out
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
      return true;
    default:
      return false;
  }
}

QString from_utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QJsonObject aria2_options(const DownloadTask& task) {
  QJsonObject options;
  if (!task.out.empty()) options.insert(QStringLiteral("out"), from_utf8(task.out));
  if (!task.referer.empty()) options.insert(QStringLiteral("referer"), from_utf8(task.referer));
  if (!task.user_agent.empty()) options.insert(QStringLiteral("user-agent"), from_utf8(task.user_agent));
  if (!task.headers.empty()) {
    QJsonArray headers;
    for (const std::string& header : task.headers) headers.append(from_utf8(header));
    options.insert(QStringLiteral("header"), headers);
  }
  return options;
}

Aria2Rpc::Aria2Rpc(Aria2Endpoint endpoint, QObject* parent)
    : QObject(parent),
      endpoint_(std::move(endpoint)),
      local_addresses_(local_addresses_without_lookup(endpoint_.rpc.host())) {
  // A local engine is reached directly, whatever proxy the desktop names.
  network_.setProxy(QNetworkProxy::NoProxy);
}

// A name (a host's own, one in /etc/hosts) may lead to this machine as
// surely as 127.0.0.1 does: it is looked up once, before the first call.
void Aria2Rpc::when_local_addresses_known(std::function<void()> then) {
  if (local_addresses_) return then();
  waiting_for_lookup_.push_back(std::move(then));
  if (waiting_for_lookup_.size() > 1) return;
  QHostInfo::lookupHost(endpoint_.rpc.host(), this, [this](const QHostInfo& found) {
    local_addresses_ = local_addresses_among(found.addresses());
    for (auto& waiting : std::exchange(waiting_for_lookup_, {})) waiting();
  });
}

// Reading the kernel's socket tables takes milliseconds, and the follower
// calls once a second for each task. A port held by the user's own listener
// cannot change hands while it listens, so it is looked at again only after a
// second; any other answer is looked at again at the next call, as the port
// may be taken between two of them.
bool Aria2Rpc::port_is_foreign() {
  if (own_listener_seen_.isValid() && !own_listener_seen_.hasExpired(listener_recheck_ms)) return false;
  const ListenerCheck check = check_listener(*local_addresses_, rpc_port(endpoint_.rpc));
  if (check == ListenerCheck::own) {
    own_listener_seen_.start();
  } else {
    own_listener_seen_.invalidate();
  }
  return check == ListenerCheck::foreign;
}

void Aria2Rpc::call(const QString& method, const QJsonArray& params, Done done) {
  when_local_addresses_known([this, method, params, done = std::move(done)]() mutable {
    send(method, with_secret(params), std::move(done));
  });
}

QJsonArray Aria2Rpc::with_secret(const QJsonArray& params) const {
  QJsonArray all_params;
  if (!endpoint_.secret.isEmpty()) all_params.append(QStringLiteral("token:") + endpoint_.secret);
  for (const auto& param : params) all_params.append(param);
  return all_params;
}

void Aria2Rpc::refuse_foreign_port(Done done) {
  const QString port = QString::number(rpc_port(endpoint_.rpc));
  QTimer::singleShot(
      0, this, [port, done = std::move(done)] { done(failed_answer(Aria2Failure::foreign_listener, port)); });
}

void Aria2Rpc::send(const QString& method, const QJsonArray& params, Done done) {
  if (port_is_foreign()) return refuse_foreign_port(std::move(done));
  const QString id = QStringLiteral("mirevo-%1").arg(++next_id_);
  const QJsonObject body{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                         {QStringLiteral("id"), id},
                         {QStringLiteral("method"), method},
                         {QStringLiteral("params"), params}};

  QNetworkRequest request(endpoint_.rpc);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setTransferTimeout(answer_timeout_ms);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = network_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
  auto too_large = std::make_shared<bool>(false);
  connect(reply, &QNetworkReply::readyRead, this, [reply, too_large] {
    if (reply->bytesAvailable() > largest_answer) {
      *too_large = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, this, [reply, id, too_large, done = std::move(done)] {
    reply->deleteLater();
    if (*too_large) return done(failed_answer(Aria2Failure::not_aria2));
    const QByteArray answer = reply->readAll();
    // aria2 answers an error with status 400 and its JSON: the body decides.
    if (answer.isEmpty() && nothing_listening(reply->error()))
      return done(failed_answer(Aria2Failure::not_listening));
    done(read_aria2_answer(answer, id));
  });
}

void Aria2Rpc::add_uri(const DownloadTask& task, Done done) {
  // aria2 sends a task's headers on to every address a redirect names: a task
  // with cookies goes as the address its redirects end at. Nobody is asked
  // where it leads while another user holds aria2's port.
  when_local_addresses_known([this, task, done = std::move(done)]() mutable {
    if (port_is_foreign()) return refuse_foreign_port(std::move(done));
    settle_redirects(
        task, [rpc = QPointer<Aria2Rpc>(this), done = std::move(done)](const DownloadTask& settled) {
          if (!rpc) return;
          rpc->call(QStringLiteral("aria2.addUri"),
                    {QJsonArray{QString::fromLatin1(settled.uri)}, aria2_options(settled)}, done);
        });
  });
}

void Aria2Rpc::add_uris(std::vector<DownloadTask> tasks, std::function<void(std::vector<Aria2Answer>)> done) {
  when_local_addresses_known([this, tasks = std::move(tasks), done = std::move(done)]() mutable {
    const std::size_t count = tasks.size();
    const auto answer_each = [count, done](const Aria2Answer& answer) {
      done(read_multicall_answers(answer, count));
    };
    if (port_is_foreign()) return refuse_foreign_port(answer_each);
    settle_redirects(std::move(tasks), [rpc = QPointer<Aria2Rpc>(this),
                                        answer_each](const std::vector<DownloadTask>& settled) {
      if (!rpc) return;
      // aria2 takes the secret in each call of a multicall, not in the multicall.
      QJsonArray calls;
      for (const DownloadTask& task : settled) {
        calls.append(QJsonObject{
            {QStringLiteral("methodName"), QStringLiteral("aria2.addUri")},
            {QStringLiteral("params"),
             rpc->with_secret({QJsonArray{QString::fromLatin1(task.uri)}, aria2_options(task)})}});
      }
      QJsonArray params;  // not {calls}: that would copy the array, not wrap it
      params.append(calls);
      rpc->send(QStringLiteral("system.multicall"), params, answer_each);
    });
  });
}

void Aria2Rpc::tell_status(const QString& gid, Done done) {
  static const QJsonArray keys{QStringLiteral("gid"),           QStringLiteral("status"),
                               QStringLiteral("totalLength"),   QStringLiteral("completedLength"),
                               QStringLiteral("downloadSpeed"), QStringLiteral("errorMessage"),
                               QStringLiteral("files")};
  call(QStringLiteral("aria2.tellStatus"), {gid, keys}, std::move(done));
}

void Aria2Rpc::remove(const QString& gid, Done done) {
  call(QStringLiteral("aria2.remove"), {gid}, std::move(done));
}

}  // namespace mirevo
