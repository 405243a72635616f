#include "ui/single_instance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include "ui/instance_socket.h"

namespace mirevo {
namespace {

constexpr int connect_timeout_ms = 1000;
constexpr int receipt_timeout_ms = 5000;
// More than a Linux command line can hold (2 MiB at most), so every start's
// arguments fit; anything larger is not a hand-over of ours.
constexpr quint32 largest_payload = 4 * 1024 * 1024;
constexpr qint64 length_size = sizeof(quint32);
constexpr char receipt = 'k';

// A big-endian payload length, then each argument in UTF-8 ended by a zero byte
// (a command line cannot hold one).
QByteArray encode(const QStringList& arguments) {
  QByteArray payload;
  for (const QString& argument : arguments) payload += argument.toUtf8() + '\0';
  QByteArray message(length_size, '\0');
  qToBigEndian(static_cast<quint32>(payload.size()), message.data());
  return message + payload;
}

QStringList decode(const QByteArray& payload) {
  QStringList arguments;
  for (const QByteArray& argument : payload.split('\0')) arguments << QString::fromUtf8(argument);
  arguments.removeLast();  // split leaves an empty piece after the last zero byte
  return arguments;
}

bool window_answers(const QString& socket_path) {
  QLocalSocket probe;
  probe.connectToServer(socket_path);
  return probe.waitForConnected(connect_timeout_ms);
}

}  // namespace

bool hand_over_to_running_window(const QString& socket_path, const QStringList& arguments) {
  if (!socket_file_is_ours(socket_path)) return false;
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(connect_timeout_ms)) return false;
  if (!peer_is_same_user(socket.socketDescriptor())) return false;
  socket.write(encode(arguments));
  if (!socket.waitForBytesWritten(receipt_timeout_ms)) return false;
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(receipt_timeout_ms)) return false;
  }
  return socket.read(1) == QByteArray(1, receipt);
}

InstanceServer::InstanceServer(QString socket_path, Receiver receiver)
    : socket_path_(std::move(socket_path)), receiver_(std::move(receiver)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, [this] { take_connection(); });
}

bool InstanceServer::listen() {
  if (QFileInfo::exists(socket_path_) || QFileInfo(socket_path_).isSymLink()) {
    if (!socket_file_is_ours(socket_path_) || window_answers(socket_path_)) return false;
    QLocalServer::removeServer(socket_path_);
  }
  return server_.listen(socket_path_);
}

void InstanceServer::take_connection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peer_is_same_user(socket->socketDescriptor())) {
      socket->abort();
      continue;
    }
    auto read_message = [this, socket] {
      if (socket->bytesAvailable() < length_size) return;
      const quint32 size = qFromBigEndian<quint32>(socket->peek(length_size).constData());
      if (size > largest_payload) {
        socket->abort();
        return;
      }
      if (socket->bytesAvailable() < length_size + size) return;  // the rest is on its way
      socket->skip(length_size);
      const QStringList arguments = decode(socket->read(size));
      socket->write(QByteArray(1, receipt));
      socket->flush();
      socket->disconnectFromServer();
      QTimer::singleShot(0, &server_, [this, arguments] { receiver_(arguments); });
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, read_message);
    if (socket->bytesAvailable() > 0) read_message();
  }
}

}  // namespace mirevo
