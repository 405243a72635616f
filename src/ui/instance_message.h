#pragma once
// The hand-over message between two starts of the window program: a
// big-endian payload length, then the later start's activation token and each
// of its arguments, in UTF-8, each ended by a zero byte (neither can hold one).
#include <QByteArray>
#include <QStringList>

namespace mirevo {

// More than a Linux command line can hold (2 MiB at most), so every start's
// arguments fit; anything larger is not a hand-over of ours.
inline constexpr quint32 largest_instance_payload = 4 * 1024 * 1024;

QByteArray encode_instance_message(const QStringList& arguments, const QString& activation_token);

struct InstanceMessage {
  enum class State {
    incomplete,  // the rest is on its way
    refused,     // no message of ours: the connection is dropped
    complete,
  };
  State state = State::incomplete;
  QStringList arguments;     // when complete
  QString activation_token;  // when complete; empty when the start had none
  qint64 size = 0;           // bytes the message took, when complete
};

// Reads the message at the start of what a connection has received so far.
InstanceMessage read_instance_message(const QByteArray& received);

}  // namespace mirevo
