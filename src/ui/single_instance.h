#pragma once
// One window per user. A later start hands its arguments to the running window
// and exits; the running window takes them as if they were its own.
#include <QLocalServer>
#include <QStringList>
#include <functional>

namespace mirevo {

// Sends the arguments (possibly none) and the launcher's activation token (see
// activation_token.h) to the window listening at the path and waits for its
// receipt. False when no window of this user answers: the caller then becomes
// the window itself.
bool hand_over_to_running_window(const QString& socket_path, const QStringList& arguments,
                                 const QString& activation_token = {});

// The running window's end of the hand-over.
class InstanceServer {
 public:
  // Runs from the event loop once the sender has its receipt, so that a long
  // decode never keeps the second start waiting.
  using Receiver = std::function<void(const QStringList& arguments, const QString& activation_token)>;

  InstanceServer(QString socket_path, Receiver receiver);

  // A socket file of ours that nobody answers on was left by a crash and is
  // replaced. False when another window answers there, when the file belongs
  // to another user (it is left alone) or when listening fails: this window
  // then runs without taking hand-overs.
  bool listen();

 private:
  void take_connection();

  QLocalServer server_;
  QString socket_path_;
  Receiver receiver_;
};

}  // namespace mirevo
