/*
 * Turns the body of a JSON-RPC reply into an Aria2Answer, splits the reply to a multicall into one
 * answer per call, and words a failure for the user. read_aria2_answer comes first, and
 * read_multicall_answers works on its result. Failures travel as values, and the meaning of their
 * message depends on the kind: explain shows it as aria2's own text for rpc_error and as a port
 * for foreign_listener.
 */
#include "aria2/aria2_answer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mirevo {

namespace {

// Told apart by the exact message text; the error's code is not looked at. An error without a
// message becomes an rpc_error with an empty text.
Aria2Answer failed_call(const QJsonObject& error) {
  const QString message = error.value(QStringLiteral("message")).toString();
  if (message == QStringLiteral("Unauthorized")) return failed_answer(Aria2Failure::unauthorized);
  return failed_answer(Aria2Failure::rpc_error, message);
}

}  // namespace

Aria2Answer read_aria2_answer(const QByteArray& body, const QString& id) {
  QJsonParseError parse_error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &parse_error);
  if (parse_error.error != QJsonParseError::NoError || !document.isObject())
    return failed_answer(Aria2Failure::not_aria2);
  const QJsonObject answer = document.object();
  // The id has to come back as a string: toString makes a number 7 an empty text, which does not
  // match "7".
  if (answer.value(QStringLiteral("jsonrpc")).toString() != QStringLiteral("2.0") ||
      answer.value(QStringLiteral("id")).toString() != id) {
    return failed_answer(Aria2Failure::not_aria2);
  }
  // Looked at before the result, so a reply holding both counts as failed.
  if (answer.contains(QStringLiteral("error"))) {
    return failed_call(answer.value(QStringLiteral("error")).toObject());
  }
  // Asks whether the key is there, so a null result is still a success.
  if (!answer.contains(QStringLiteral("result"))) return failed_answer(Aria2Failure::not_aria2);
  return {Aria2Failure::none, answer.value(QStringLiteral("result")), {}};
}

std::vector<Aria2Answer> read_multicall_answers(const Aria2Answer& answer, std::size_t calls) {
  // A failure of the whole request is repeated for each call, so the caller can pair answers with
  // calls by index in this case too.
  if (!answer.ok()) return std::vector<Aria2Answer>(calls, answer);
  const QJsonArray results = answer.result.toArray();
  // The isArray test matters when calls is 0, as toArray turns another type into an empty array
  // whose size would match.
  if (!answer.result.isArray() || static_cast<std::size_t>(results.size()) != calls)
    return std::vector<Aria2Answer>(calls, failed_answer(Aria2Failure::not_aria2));
  // Each call's answer is its result in an array of one, or its error.
  std::vector<Aria2Answer> answers;
  answers.reserve(calls);
  for (const QJsonValue result : results) {
    // For two calls, [["a"], {"message": "Unauthorized"}] gives a success holding "a" and then an
    // unauthorized failure; one failed call leaves the others as they are.
    if (result.isArray() && result.toArray().size() == 1) {
      answers.push_back({Aria2Failure::none, result.toArray().first(), {}});
    } else if (result.isObject()) {
      answers.push_back(failed_call(result.toObject()));
    } else {
      answers.push_back(failed_answer(Aria2Failure::not_aria2));
    }
  }
  return answers;
}

QString explain(const Aria2Answer& answer) {
  // Without a default case, a compiler can warn when a new failure kind has no text here.
  switch (answer.failure) {
    case Aria2Failure::none:
      return {};
    case Aria2Failure::not_listening:
      return QCoreApplication::translate("Aria2",
                                         "aria2 没有应答：请启动 aria2，或在“设置”里检查它的 RPC 地址");
    case Aria2Failure::unauthorized:
      return QCoreApplication::translate("Aria2", "aria2 不接受这个密钥：请在“设置”里检查 aria2 的密钥");
    case Aria2Failure::rpc_error:
      return QCoreApplication::translate("Aria2", "aria2 拒绝了任务：%1").arg(answer.message);
    case Aria2Failure::not_aria2:
      return QCoreApplication::translate("Aria2", "这个 RPC 地址上的不是 aria2：请在“设置”里检查地址");
    case Aria2Failure::foreign_listener:
      return QCoreApplication::translate("Aria2",
                                         "端口 %1 属于本机的另一个用户：没有向它发送任何内容，"
                                         "请在“设置”里换一个 RPC 地址")
          .arg(answer.message);
  }
  return {};
}

}  // namespace mirevo
