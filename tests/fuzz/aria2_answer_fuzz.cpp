// aria2's answers over any bytes whoever owns its port could send, one answer
// per piece of the input between zero bytes: reading an answer, the status of
// a task in it and the progress of them all never faults, and gives only what
// holds for any input: an answer taken for aria2's reads back the same, counts
// are never negative and never past the largest, a count written in plain
// digits is read as written, and the progress knows a total only when every
// task knows its size, never smaller than the bytes done unless a task said so.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "aria2/aria2_answer.h"
#include "aria2/download_follower.h"
#include "fuzz_check.h"

using namespace mirevo;

namespace {

const QString call_id = QStringLiteral("mirevo-7");

bool is_count(qint64 count) { return count >= 0 && count <= largest_byte_count; }

// The value of a count written as up to 15 decimal digits (below the largest
// count), else none.
std::optional<qint64> plain_count(const QJsonValue& value) {
  const QString text = value.toString();
  if (text.isEmpty() || text.size() > 15) return std::nullopt;
  qint64 count = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    count = count * 10 + (c.unicode() - '0');
  }
  return count;
}

void require_read_as_written(const QJsonValue& written, qint64 read) {
  if (const auto count = plain_count(written)) FUZZ_REQUIRE(*count == read);
}

void require_answer_holds(const Aria2Answer& answer) {
  // Only the network says nothing listened.
  FUZZ_REQUIRE(answer.failure != Aria2Failure::not_listening);
  FUZZ_REQUIRE(answer.ok() == explain(answer).isEmpty());
  if (answer.failure != Aria2Failure::rpc_error) FUZZ_REQUIRE(answer.message.isEmpty());
  if (!answer.ok()) return;
  FUZZ_REQUIRE(!answer.result.isUndefined());
  // What was taken for aria2's reads the same when aria2 sends it.
  const QJsonObject again{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                          {QStringLiteral("id"), call_id},
                          {QStringLiteral("result"), answer.result}};
  const Aria2Answer read_again = read_aria2_answer(QJsonDocument(again).toJson(), call_id);
  FUZZ_REQUIRE(read_again.ok() && read_again.result == answer.result);
}

void require_status_holds(const Aria2Answer& answer, const TaskStatus& task) {
  FUZZ_REQUIRE(is_count(task.done) && is_count(task.total) && is_count(task.speed));
  if (task.state != TaskStatus::State::failed) FUZZ_REQUIRE(task.error_message.isEmpty());
  if (task.state != TaskStatus::State::active) {
    FUZZ_REQUIRE(task.done == 0 && task.total == 0 && task.speed == 0);
    return;
  }
  FUZZ_REQUIRE(answer.ok());
  const QJsonObject status = answer.result.toObject();
  require_read_as_written(status.value(QStringLiteral("completedLength")), task.done);
  require_read_as_written(status.value(QStringLiteral("totalLength")), task.total);
  require_read_as_written(status.value(QStringLiteral("downloadSpeed")), task.speed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  DownloadProgress progress;
  bool every_size_known = true;
  bool none_past_its_size = true;
  for (const QByteArray& body : input.split('\0')) {
    const Aria2Answer answer = read_aria2_answer(body, call_id);
    require_answer_holds(answer);
    const TaskStatus task = read_task_status(answer);
    require_status_holds(answer, task);
    if (task.state != TaskStatus::State::active) continue;
    every_size_known &= task.total > 0;
    none_past_its_size &= task.done <= task.total;
    count_in(progress, task);
  }
  FUZZ_REQUIRE(is_count(progress.done) && is_count(progress.total) && is_count(progress.speed));
  FUZZ_REQUIRE(every_size_known == (progress.total > 0) || progress.active == 0);
  if (progress.total > 0 && none_past_its_size) FUZZ_REQUIRE(progress.done <= progress.total);
  return 0;
}
