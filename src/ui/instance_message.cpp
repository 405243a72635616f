/*
 * Writes and reads the hand-over message; the reader can be called again as bytes gather, since it
 * keeps no state between calls.
 */
#include "ui/instance_message.h"

#include <QtEndian>

namespace mirevo {
namespace {

constexpr qint64 length_size = sizeof(quint32);

QStringList decode(const QByteArray& payload) {
  QStringList fields;
  for (const QByteArray& field : payload.split('\0')) fields << QString::fromUtf8(field);
  fields.removeLast();  // split leaves an empty piece after the last zero byte
  return fields;
}

}  // namespace

// Token "t" and argument "ab" give a 5-byte payload and a 9-byte message. An empty token still
// writes its zero byte, so the arguments keep their places.
QByteArray encode_instance_message(const QStringList& arguments, const QString& activation_token) {
  QByteArray payload = activation_token.toUtf8() + '\0';
  for (const QString& argument : arguments) payload += argument.toUtf8() + '\0';
  QByteArray message(length_size, '\0');
  qToBigEndian(static_cast<quint32>(payload.size()), message.data());
  return message + payload;
}

InstanceMessage read_instance_message(const QByteArray& received) {
  InstanceMessage message;
  if (received.size() < length_size) return message;
  const quint32 size = qFromBigEndian<quint32>(received.constData());
  // Checked before the wait for the payload, so an oversized length is refused from its four bytes
  // alone.
  if (size > largest_instance_payload) {
    message.state = InstanceMessage::State::refused;
    return message;
  }
  if (received.size() < length_size + size) return message;
  message.state = InstanceMessage::State::complete;
  message.arguments = decode(received.mid(length_size, size));
  // A zero-length payload decodes to no fields, and takeFirst() needs one.
  if (!message.arguments.isEmpty()) message.activation_token = message.arguments.takeFirst();
  message.size = length_size + size;
  return message;
}

}  // namespace mirevo
