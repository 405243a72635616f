#pragma once
// A desktop notification (org.freedesktop.Notifications) when a download
// handed to aria2 ends: the file's name, for a failure aria2's reason too, and
// where the notification service offers actions, one that opens the file's
// folder; a completion replaces the one before it while that is still shown. Every call is asynchronous:
// without a session bus or a notification service nothing is shown and nothing waits.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <functional>
#include <map>

#include "aria2/download_follower.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace mirevo {

class DownloadNotifier : public QObject {
  Q_OBJECT

 public:
  // `wanted` is asked at each ended download, so that the settings' tick
  // counts from the next one on.
  DownloadNotifier(QDBusConnection bus, std::function<bool()> wanted, QObject* parent = nullptr);

  void completed(const EndedTask& task);
  void failed(const EndedTask& task);

 private Q_SLOTS:
  void take_action(uint id, const QString& action);
  void forget(uint id, uint reason);

 private:
  struct Notice {
    QString summary;
    QString body;
    QString folder;           // empty when aria2 did not say where the file is
    bool replaces_completed;  // takes the place of the last completion still shown
  };
  void notify(const Notice& notice);
  void send(const Notice& notice, const QStringList& capabilities);
  // Null when there is no connection to call over.
  QDBusPendingCallWatcher* call_service(const QDBusMessage& message);

  QDBusConnection bus_;
  std::function<bool()> wanted_;
  std::map<uint, QString> folders_;  // by notification id, while it is shown
  // A series of downloads ends one after another: each completion takes the
  // place of the one before while it is still shown, instead of a pile of
  // notifications. A failure stays on its own.
  uint completed_shown_ = 0;
};

}  // namespace mirevo
