/*
 * Sends tasks to aria2 batch by batch, each answer's callback starting the next call. The shared
 * Batches object carries the queue and the growing report, and the callbacks keep it alive. The
 * Aria2Rpc is held only by reference, so it must outlive the last answer.
 */
#include "aria2/task_hand_over.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace mirevo {
namespace {

struct Batches {
  std::vector<DownloadTask> tasks;
  std::size_t per_call;
  std::size_t next = 0;
  TaskHandOver report;
  std::function<void(const TaskHandOver&)> done;
};

// aria2 is gone or will take nothing from us: trying the rest is no use.
bool ends_the_batches(Aria2Failure failure) {
  return failure == Aria2Failure::not_listening || failure == Aria2Failure::unauthorized ||
         failure == Aria2Failure::not_aria2 || failure == Aria2Failure::foreign_listener;
}

// A task went only when aria2 named its GID.
Aria2Answer answer_of_task(const Aria2Answer& answer) {
  if (answer.ok() && !answer.result.isString()) return failed_answer(Aria2Failure::not_aria2);
  return answer;
}

// With 250 tasks and 100 per call, the batches start at 0, 100 and 200; the next round finds 250
// and reports. An empty list reports at once, before hand_over_tasks returns.
void hand_next(Aria2Rpc& rpc, const std::shared_ptr<Batches>& batches) {
  const std::size_t first = batches->next;
  if (first == batches->tasks.size()) return batches->done(batches->report);
  const std::size_t end = std::min(first + batches->per_call, batches->tasks.size());
  batches->next = end;
  std::vector<DownloadTask> batch(batches->tasks.begin() + static_cast<std::ptrdiff_t>(first),
                                  batches->tasks.begin() + static_cast<std::ptrdiff_t>(end));
  rpc.add_uris(std::move(batch), [&rpc, batches, first](const std::vector<Aria2Answer>& answers) {
    TaskHandOver& report = batches->report;
    std::optional<Aria2Answer> ending;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      const Aria2Answer& answer = report.answers[first + i] = answer_of_task(answers[i]);
      if (answer.ok()) continue;
      if (report.not_handed++ == 0) report.failure = answer;
      // The loop goes on after an ending failure, so that the batch's other answers are still
      // recorded.
      if (!ending && ends_the_batches(answer.failure)) ending = answer;
    }
    if (!ending) return hand_next(rpc, batches);
    for (std::size_t i = batches->next; i < batches->tasks.size(); ++i) report.answers[i] = *ending;
    // If the first 100 of 250 are all unauthorized, the 150 untried bring this to 250.
    report.not_handed += batches->tasks.size() - batches->next;
    batches->done(report);
  });
}

}  // namespace

void hand_over_tasks(Aria2Rpc& rpc, std::vector<DownloadTask> tasks,
                     std::function<void(const TaskHandOver&)> done, std::size_t per_call) {
  auto batches = std::make_shared<Batches>();
  // Sized before the move below, which empties `tasks`.
  batches->report.answers.resize(tasks.size());
  batches->tasks = std::move(tasks);
  // Zero per call would never advance the queue.
  batches->per_call = std::max<std::size_t>(per_call, 1);
  batches->done = std::move(done);
  hand_next(rpc, batches);
}

}  // namespace mirevo
