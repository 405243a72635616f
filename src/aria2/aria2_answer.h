#pragma once
// The answer to one call to aria2: its result, or why there is none, with the
// words that tell the user what to do about it.
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace mirevo {

enum class Aria2Failure {
  none,
  not_listening,     // nothing answered at the address in time
  unauthorized,      // aria2 refused the secret
  rpc_error,         // aria2 answered the call with an error of its own
  not_aria2,         // something answered, but not as aria2 does
  foreign_listener,  // another user of this machine listens at the address: nothing was sent
};

struct Aria2Answer {
  Aria2Failure failure = Aria2Failure::none;
  QJsonValue result;  // when failure is none
  QString message;    // aria2's own words for rpc_error; the port for foreign_listener

  bool ok() const { return failure == Aria2Failure::none; }
};

inline Aria2Answer failed_answer(Aria2Failure failure, QString message = {}) {
  return {failure, {}, std::move(message)};
}

// The answer to the call numbered `id` in the body its port sent. Whoever owns
// the port may send anything: only a JSON-RPC 2.0 answer to this very call,
// with a result or an error, is taken for aria2's.
Aria2Answer read_aria2_answer(const QByteArray& body, const QString& id);

// One answer per call of a system.multicall, in their order, from the answer
// to the multicall itself: a call that failed as a whole fails every one.
std::vector<Aria2Answer> read_multicall_answers(const Aria2Answer& answer, std::size_t calls);

// The cause and the fix, for the status bar and the settings dialog.
QString explain(const Aria2Answer& answer);

}  // namespace mirevo
