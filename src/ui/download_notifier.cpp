/*
 * Each ended download goes through two chained D-Bus calls: notify() asks the service what it can
 * do, and the reply hands those capabilities to send(), which shows the notification. The id in
 * send()'s reply is the key for everything after it: folders_ remembers which folder belongs to
 * which id, and completed_shown_ which completion may be replaced. The service's signals then come
 * back with that id, to take_action() when the button is pressed and to forget() when the
 * notification closes.
 */
#include "ui/download_notifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>
#include <utility>

#include "ui/desktop_opener.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString object_path = QStringLiteral("/org/freedesktop/Notifications");
// The service sends this key back when the button is pressed, whatever language the label beside
// it is in.
const QString open_folder_action = QStringLiteral("open-folder");

QDBusMessage call(const QString& method) {
  return QDBusMessage::createMethodCall(service, object_path, service, method);
}

// An empty path stays empty, which send() takes as no folder to offer; "/home/u/a.iso" gives
// "/home/u".
QString folder_of(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).absolutePath(); }

}  // namespace

DownloadNotifier::DownloadNotifier(QDBusConnection bus, std::function<bool()> wanted, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), wanted_(std::move(wanted)) {
  // Signals count only from the program that owns the service's name.
  bus_.connect(service, object_path, service, QStringLiteral("ActionInvoked"), this,
               SLOT(take_action(uint, QString)));
  // SLOT() names are matched as text at run time: renaming a slot or changing its parameters still
  // compiles, but the signal no longer arrives.
  bus_.connect(service, object_path, service, QStringLiteral("NotificationClosed"), this,
               SLOT(forget(uint, uint)));
}

void DownloadNotifier::completed(const EndedTask& task) {
  notify({QCoreApplication::translate("Notices", "下载完成"), task.name, folder_of(task.path), true});
}

void DownloadNotifier::failed(const EndedTask& task) {
  // Both values go into one arg() call, so a "%2" inside a file name is left as it is instead of
  // being filled with the reason.
  notify({QCoreApplication::translate("Notices", "下载失败"),
          QCoreApplication::translate("Notices", "%1\naria2：%2").arg(task.name, task.reason),
          folder_of(task.path), false});
}

// The capabilities are asked each time: the service may have been replaced
// since the last download.
void DownloadNotifier::notify(const Notice& notice) {
  if (!wanted_()) return;
  QDBusPendingCallWatcher* asked = call_service(call(QStringLiteral("GetCapabilities")));
  if (asked == nullptr) return;
  // The notice is captured by copy because the caller's is gone when the reply comes; with `this`
  // as context no reply reaches a destroyed notifier.
  connect(asked, &QDBusPendingCallWatcher::finished, this, [this, notice](QDBusPendingCallWatcher* answer) {
    answer->deleteLater();
    const QDBusPendingReply<QStringList> capabilities = *answer;
    if (!capabilities.isError()) send(notice, capabilities.value());
  });
}

void DownloadNotifier::send(const Notice& notice, const QStringList& capabilities) {
  // Actions travel as a flat list of pairs, key then label.
  QStringList actions;
  if (!notice.folder.isEmpty() && capabilities.contains(QStringLiteral("actions")))
    actions << open_folder_action << QCoreApplication::translate("Notices", "打开所在文件夹");
  // A file name may hold '<' or '&', which a service that reads markup would take for it.
  const QString body =
      capabilities.contains(QStringLiteral("body-markup")) ? notice.body.toHtmlEscaped() : notice.body;
  QDBusMessage message = call(QStringLiteral("Notify"));
  // 0 asks for a new notification. With completion 7 still shown, the next completion sends 7 and
  // takes its place, while a failure sends 0.
  const uint replaces = notice.replaces_completed ? completed_shown_ : 0U;
  // Notify fixes the order and the D-Bus types of these arguments, so `replaces` has to stay
  // unsigned; -1 leaves the display time to the service.
  message << QStringLiteral("Mirevo") << replaces << QStringLiteral("mirevo") << notice.summary << body
          << actions << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("mirevo")}} << -1;
  QDBusPendingCallWatcher* sent = call_service(message);
  if (sent == nullptr) return;
  connect(sent, &QDBusPendingCallWatcher::finished, this,
          [this, folder = actions.isEmpty() ? QString() : notice.folder, replaces,
           completed = notice.replaces_completed](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            const QDBusPendingReply<uint> id = *answer;
            if (id.isError()) return;
            // The replaced notification's folder goes first: the new one may have the same id but
            // no folder, and would otherwise open the old one.
            folders_.erase(replaces);
            if (!folder.isEmpty()) folders_[id.value()] = folder;
            if (completed) completed_shown_ = id.value();
          });
}

// Without a connection Qt's pending call never finishes, not even with an error.
QDBusPendingCallWatcher* DownloadNotifier::call_service(const QDBusMessage& message) {
  if (!bus_.isConnected()) return nullptr;
  return new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
}

void DownloadNotifier::take_action(uint id, const QString& action) {
  const auto shown = folders_.find(id);
  // An id not in folders_ is a notification without a folder button, or one that is not ours.
  if (shown == folders_.end() || action != open_folder_action) return;
  // Encoded, so that the opener gets one plain address whatever the folder's name.
  const QString address = QUrl::fromLocalFile(shown->second).toString(QUrl::FullyEncoded);
  // Nobody waits for the outcome, and open_with_desktop() skips an empty one.
  open_with_desktop(to_program_text(address), nullptr, *this);
}

void DownloadNotifier::forget(uint id, uint /*reason*/) {
  folders_.erase(id);
  // Once closed there is nothing to replace, so the next completion starts a new notification.
  if (id == completed_shown_) completed_shown_ = 0;
}

}  // namespace mirevo
