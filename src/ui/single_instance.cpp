/*
 * Passes a later start's arguments to the window already running, over a local socket. The sender
 * checks the socket file and the peer's user before it writes, then waits for a one-byte receipt.
 * The server collects the whole message, sends the receipt, closes the connection and only then
 * calls the receiver from the event loop.
 */
#include "ui/single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>

#include "ui/instance_message.h"
#include "ui/instance_socket.h"

namespace mirevo {
namespace {

// A sender waits up to 1 s to connect, 5 s to write and 5 s for the receipt, about 11 s at worst.
constexpr int connect_timeout_ms = 1000;
constexpr int receipt_timeout_ms = 5000;
constexpr char receipt = 'k';

bool window_answers(const QString& socket_path) {
  QLocalSocket probe;
  probe.connectToServer(socket_path);
  return probe.waitForConnected(connect_timeout_ms);
}

}  // namespace

bool hand_over_to_running_window(const QString& socket_path, const QStringList& arguments,
                                 const QString& activation_token) {
  if (!socket_file_is_ours(socket_path)) return false;
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(connect_timeout_ms)) return false;
  if (!peer_is_same_user(socket.socketDescriptor())) return false;
  socket.write(encode_instance_message(arguments, activation_token));
  if (!socket.waitForBytesWritten(receipt_timeout_ms)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(receipt_timeout_ms)) return false;
  }
  return socket.read(1) == QByteArray(1, receipt);
}

InstanceServer::InstanceServer(QString socket_path, Receiver receiver)
    : socket_path_(std::move(socket_path)), receiver_(std::move(receiver)) {
  // Takes effect only if set before listen().
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, [this] { take_connection(); });
}

bool InstanceServer::listen() {
  // exists() follows links and is false for a dangling one, hence the separate test for a link.
  if (QFileInfo::exists(socket_path_) || QFileInfo(socket_path_).isSymLink()) {
    if (!socket_file_is_ours(socket_path_) || window_answers(socket_path_)) return false;
    QLocalServer::removeServer(socket_path_);
  }
  return server_.listen(socket_path_);
}

void InstanceServer::take_connection() {
  // One newConnection signal may stand for several waiting connections, so the loop takes them
  // until none is left.
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peer_is_same_user(socket->socketDescriptor())) {
      socket->abort();
      continue;
    }
    auto read_message = [this, socket] {
      // Peeking leaves a partial message in the buffer, so the next readyRead parses it again from
      // its first byte.
      const InstanceMessage message = read_instance_message(socket->peek(socket->bytesAvailable()));
      if (message.state == InstanceMessage::State::incomplete) return;
      if (message.state == InstanceMessage::State::refused) {
        socket->abort();
        return;
      }
      socket->skip(message.size);
      socket->write(QByteArray(1, receipt));
      socket->flush();
      socket->disconnectFromServer();
      QTimer::singleShot(0, &server_,
                         [this, message] { receiver_(message.arguments, message.activation_token); });
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, read_message);
    // Bytes that came before the connect above give no further signal and would otherwise wait
    // unread.
    if (socket->bytesAvailable() > 0) read_message();
  }
}

}  // namespace mirevo
