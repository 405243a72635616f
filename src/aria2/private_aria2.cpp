/*
 * Runs aria2c as a child process and reports once its RPC answers. Starting prepares the session's
 * folder and a temporary configuration file with the secret, launches the program, then polls it
 * from the event loop until it answers, exits or runs out of time. The poll timer, the RPC client
 * and the secret file last only for that wait; the process stays until it is stopped.
 */
#include "aria2/private_aria2.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include "aria2/aria2_rpc.h"
#include "aria2/child_environment.h"
#include "aria2/private_files.h"

namespace mirevo {
namespace {

constexpr int answer_poll_ms = 100;
// With a poll every 100 ms, the wait counter reaches 5000 on the 50th tick, and the 51st gives up,
// after about 5.1 seconds.
constexpr int start_limit_ms = 5000;
constexpr int stop_limit_ms = 5000;

QString state_folder() {
  const QString state_home = qEnvironmentVariable("XDG_STATE_HOME");
  // An unset variable gives an empty string, which is not absolute, so it falls back to the home
  // folder just as a relative path does.
  const QString base =
      QDir::isAbsolutePath(state_home) ? state_home : QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/mirevo");
}

}  // namespace

PrivateAria2Places PrivateAria2Places::for_user() {
  return {QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
          state_folder() + QStringLiteral("/aria2.session")};
}

PrivateAria2::PrivateAria2(PrivateAria2Places places, QObject* parent)
    : QObject(parent), places_(std::move(places)) {
  process_.setStandardOutputFile(QProcess::nullDevice());
  process_.setStandardErrorFile(QProcess::nullDevice());
  process_.setProcessEnvironment(child_environment());
  // aria2 writes its session (cookies, referers, addresses) with the modes
  // the umask leaves: the user's alone.
  process_.setChildProcessModifier([] { ::umask(077); });
}

// The process must be stopped here, while process_ still exists: QProcess's own destructor kills a
// running child, which leaves aria2 no time to save.
PrivateAria2::~PrivateAria2() { stop(); }

bool PrivateAria2::installed() { return !QStandardPaths::findExecutable(QStringLiteral("aria2c")).isEmpty(); }

QString PrivateAria2::new_secret() {
  QString secret;
  // Each round adds 32 bits as eight digits, padded with zeros: 0x1f becomes 0000001f. Without the
  // padding the length would vary.
  for (int i = 0; i < 4; ++i)
    secret += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
  return secret;
}

// When the folder or the secret file fails, `started` is called before this returns; otherwise it
// is called later, from the event loop.
void PrivateAria2::start(int port, const QString& secret, const std::function<void(bool started)>& started) {
  // An older version left the folder and the session readable by others.
  if (!keep_file_private(places_.session)) return started(false);
  QDir().mkpath(places_.downloads);
  // QTemporaryFile makes its file readable by the user alone.
  secret_file_ = std::make_unique<QTemporaryFile>(QFileInfo(places_.session).absolutePath() +
                                                  QStringLiteral("/aria2-XXXXXX.conf"));
  if (!secret_file_->open()) return started(false);
  secret_file_->write(QStringLiteral("rpc-secret=%1\n").arg(secret).toUtf8());
  // aria2c opens the file by name while this object still holds it open, so text left in the
  // buffer would be missing from what it reads.
  secret_file_->flush();

  QStringList arguments{
      QStringLiteral("--conf-path=") + secret_file_->fileName(), QStringLiteral("--enable-rpc=true"),
      QStringLiteral("--rpc-listen-all=false"), QStringLiteral("--rpc-listen-port=%1").arg(port),
      QStringLiteral("--dir=") + places_.downloads, QStringLiteral("--save-session=") + places_.session,
      QStringLiteral("--save-session-interval=60"), QStringLiteral("--continue=true"),
      // Should the window die, its aria2 does not stay behind.
      QStringLiteral("--stop-with-process=%1").arg(QCoreApplication::applicationPid()),
      QStringLiteral("--quiet=true")};
  // A first start has no session yet, and aria2c refuses an input file that does not exist.
  if (QFileInfo::exists(places_.session)) arguments << QStringLiteral("--input-file=") + places_.session;
  process_.start(QStringLiteral("aria2c"), arguments);

  // Started once it answers on its port with the secret.
  auto* rpc = new Aria2Rpc({QUrl(QStringLiteral("http://127.0.0.1:%1/jsonrpc").arg(port)), secret}, this);
  auto* poll = new QTimer(this);
  auto waited = std::make_shared<int>(0);
  auto finish = [this, rpc, poll, started](bool ok) {
    // Runs inside a signal of the timer or a callback of the client, so both are deleted only
    // after control has returned to the event loop.
    poll->deleteLater();
    rpc->deleteLater();
    // Destroying the QTemporaryFile deletes the file from disk.
    secret_file_.reset();
    started(ok);
  };
  connect(poll, &QTimer::timeout, this, [this, rpc, poll, waited, finish] {
    // A child that exits early, or could not be launched, ends the wait without using up the
    // limit.
    if (!running() || *waited >= start_limit_ms) {
      poll->stop();
      return finish(false);
    }
    *waited += answer_poll_ms;
    rpc->get_version([poll, finish](const Aria2Answer& answer) {
      // Ticks do not wait for earlier calls, so several may be pending. A failed answer just
      // leaves the next tick to try again, and the stopped timer keeps later answers from
      // finishing twice.
      if (!answer.ok() || !poll->isActive()) return;
      poll->stop();
      finish(true);
    });
  });
  poll->start(answer_poll_ms);
}

void PrivateAria2::stop() {
  if (!running()) return;
  // aria2 takes SIGTERM as a request to stop cleanly, saving its session.
  process_.terminate();
  // Blocks the calling thread for up to five seconds. After a kill, the session is whatever aria2
  // last saved at its interval.
  if (!process_.waitForFinished(stop_limit_ms)) process_.kill();
}

}  // namespace mirevo
