#pragma once
// A session bus of the test's own and, on it, a desktop notification service
// (org.freedesktop.Notifications) that records what it is sent and sends the
// user's answers back. The bus starts no service on demand, so a test without
// the recorder has none.
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace mirevo::testing {

class PrivateBus {
 public:
  // The bus's socket and configuration go in `folder`.
  explicit PrivateBus(const QString& folder) {
    QFile config(folder + "/bus.conf");
    config.open(QIODevice::WriteOnly);
    config.write(("<busconfig><type>session</type><listen>unix:path=" + folder +
                  "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                  "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                  "<allow own=\"*\"/></policy></busconfig>")
                     .toUtf8());
    config.close();
    daemon_.start("dbus-daemon", {"--nofork", "--print-address", "--config-file=" + config.fileName()});
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when dbus-daemon did not start.
  const QString& address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

struct Sent {
  QString summary;
  QString body;
  QStringList actions;
  uint replaces = 0;  // the id of the notification it takes the place of
};

class RecordingNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  explicit RecordingNotifications(QStringList capabilities) : capabilities_(std::move(capabilities)) {}

  std::vector<Sent> sent;  // a notification's id is its place here, counted from 1

  // What the user does with a shown notification.
  void invoke(uint id, const QString& action) { emit ActionInvoked(id, action); }
  void dismiss(uint id) { emit NotificationClosed(id, 2); }

 public Q_SLOTS:
  QStringList GetCapabilities() { return capabilities_; }
  // A replacing notification keeps the id of the one it replaces, as services do.
  uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap&, int) {
    sent.push_back({summary, body, actions, replaces});
    return replaces != 0 ? replaces : static_cast<uint>(sent.size());
  }
  void CloseNotification(uint id) { emit NotificationClosed(id, 3); }

 Q_SIGNALS:
  void ActionInvoked(uint id, const QString& action_key);
  void NotificationClosed(uint id, uint reason);

 private:
  QStringList capabilities_;
};

// The recorder, owning the service's name on the bus at `address` while it lives.
class NotificationService {
 public:
  NotificationService(const QString& address, const QStringList& capabilities) : recorder_(capabilities) {
    QDBusConnection connection = QDBusConnection::connectToBus(address, connection_name);
    connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder_,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    registered_ = connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
  }
  ~NotificationService() { QDBusConnection::disconnectFromBus(connection_name); }
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  bool registered() const { return registered_; }
  RecordingNotifications& recorder() { return recorder_; }

 private:
  static constexpr const char* connection_name = "notification-service";
  RecordingNotifications recorder_;
  bool registered_ = false;
};

inline const QStringList every_capability = {"actions", "body", "body-markup"};

}  // namespace mirevo::testing
