// The running window's reader of hand-over messages, over any bytes a local
// process could send: it never takes more than was received, and a token and
// arguments made from the input come back unchanged through the message form.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "ui/instance_message.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray received(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const InstanceMessage message = read_instance_message(received);
  if (message.state == InstanceMessage::State::complete) {
    FUZZ_REQUIRE(message.size >= 4 && message.size <= received.size());
    FUZZ_REQUIRE(message.arguments.size() <= received.count('\0'));
  } else {
    FUZZ_REQUIRE(message.arguments.isEmpty());
  }

  // The input as a token and arguments, one per zero byte: what a start sends
  // is what the window gets.
  QStringList arguments;
  for (const QByteArray& piece : received.split('\0')) arguments << QString::fromUtf8(piece);
  const QString token = arguments.takeFirst();
  const QByteArray sent = encode_instance_message(arguments, token);
  const InstanceMessage read_back = read_instance_message(sent);
  if (sent.size() - 4 > static_cast<qsizetype>(largest_instance_payload)) {
    FUZZ_REQUIRE(read_back.state == InstanceMessage::State::refused);
    return 0;
  }
  FUZZ_REQUIRE(read_back.state == InstanceMessage::State::complete);
  FUZZ_REQUIRE(read_back.size == sent.size());
  FUZZ_REQUIRE(read_back.arguments == arguments);
  FUZZ_REQUIRE(read_back.activation_token == token);
  // Cut short anywhere, it is still on its way.
  if (sent.size() > 0) {
    const InstanceMessage partial = read_instance_message(sent.left(sent.size() - 1));
    FUZZ_REQUIRE(partial.state == InstanceMessage::State::incomplete);
  }
  return 0;
}
