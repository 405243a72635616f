#include "ui/desktop_opener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <utility>

#include "aria2/child_environment.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

// gio and xdg-open return within moments when a handler exists.
constexpr int opener_wait_ms = 5000;

// The text goes as one argument, never through a shell, and never through
// QUrl, which would take a Base64 payload for a host name and lower-case it,
// refuse one ending in '=', and cannot hold an ed2k:// address.
void start_opener(QProcess& opener, const QString& text) {
  // gio hands the text on unchanged and finds the handler whatever the
  // scheme's letter case; it also goes through the desktop portal in a sandbox.
  if (!QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) {
    opener.start(QStringLiteral("gio"), {QStringLiteral("open"), text});
    return;
  }
  // xdg-open looks handlers up by the scheme's exact name, which schemes
  // ignore, so only the scheme is lower-cased. (Without a known desktop it
  // takes a scheme with a digit, fs2you, for a file name.)
  const qsizetype colon = text.indexOf(':');
  opener.start(QStringLiteral("xdg-open"), {text.left(colon).toLower() + text.mid(colon)});
}

}  // namespace

void open_with_desktop(const Text& address, OpenOutcome outcome, QObject& owner) {
  auto* opener = new QProcess(&owner);
  opener->setProcessChannelMode(QProcess::ForwardedChannels);
  opener->setProcessEnvironment(child_environment());
  // Only the first answer counts: a stopped opener still says it finished.
  const auto report = [pending = std::make_shared<OpenOutcome>(std::move(outcome))](bool taken) {
    if (const OpenOutcome told = std::exchange(*pending, nullptr)) told(taken);
  };
  // Both return once the handler is started; their status tells whether the
  // desktop had a program for the address at all. With the owner as context
  // nothing is reported once the owner goes, and the opener goes with it.
  QObject::connect(opener, &QProcess::finished, &owner,
                   [opener, report](int code, QProcess::ExitStatus status) {
                     report(status == QProcess::NormalExit && code == 0);
                     opener->deleteLater();
                   });
  QObject::connect(opener, &QProcess::errorOccurred, &owner, [opener, report](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // a crash or a stop also ends in finished
    report(false);
    opener->deleteLater();
  });
  // Still handing over: assume it took the address.
  QTimer::singleShot(opener_wait_ms, opener, [opener, report] {
    report(true);
    opener->kill();
  });
  start_opener(*opener, to_qstring(address));
}

}  // namespace mirevo
