#pragma once
// Programs on a desktop a test started: run with the desktop's environment, as
// the user the desktop runs as, each in a session of its own so that stopping
// it stops everything it started.
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <memory>
#include <vector>

#include "support/wait_until.h"

namespace mirevo::testing {

// A desktop starts in well under a second; a machine busy building may take
// many times that.
inline constexpr int desktop_start_wait_ms = 30000;

class DesktopProcesses {
 public:
  DesktopProcesses(const DesktopProcesses&) = delete;
  DesktopProcesses& operator=(const DesktopProcesses&) = delete;

  QProcessEnvironment environment() const { return environment_; }

  struct Outcome {
    bool ok = false;  // ran and exited with 0
    QString out;
  };
  // Runs a tool on this desktop and waits for it.
  Outcome run(const QString& program, const QStringList& arguments, int timeout_ms = 5000) const {
    QProcess process;
    launch(process, environment_, program, arguments);
    if (!process.waitForFinished(timeout_ms)) {
      stop(process);
      return {};
    }
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput())};
  }

  // Starts a program that keeps running on this desktop; stopped with it.
  QProcess& start(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra = {},
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = environment_;
    for (const QString& key : extra.keys()) environment.insert(key, extra.value(key));
    process->setProcessChannelMode(channels);
    launch(*process, environment, program, arguments);
    started_.push_back(std::move(process));
    return *started_.back();
  }

 protected:
  // `user`: the user the desktop's programs run as (runuser), or empty for this one.
  explicit DesktopProcesses(QProcessEnvironment environment, QString user = {})
      : environment_(std::move(environment)), user_(std::move(user)) {}
  ~DesktopProcesses() { stop_started(); }

  void launch(QProcess& process, const QProcessEnvironment& environment, const QString& program,
              const QStringList& arguments) const {
    process.setChildProcessModifier([] { setsid(); });
    if (user_.isEmpty()) {
      process.setProcessEnvironment(environment);
      process.start(program, arguments);
    } else {
      QStringList command{"-u", user_, "--", "env", "-i"};
      command << environment.toStringList() << program << arguments;
      process.start("runuser", command);
    }
    process.waitForStarted(5000);
  }
  static void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(5000);
  }
  void stop_started() {
    for (auto& process : started_) stop(*process);
  }

  QProcessEnvironment environment_;

 private:
  QString user_;
  std::vector<std::unique_ptr<QProcess>> started_;
};

}  // namespace mirevo::testing
