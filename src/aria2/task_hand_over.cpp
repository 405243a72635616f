#include "aria2/task_hand_over.h"

#include <memory>

namespace mirevo {
namespace {

struct Batch {
  std::vector<DownloadTask> tasks;
  std::size_t next = 0;
  TaskHandOver report;
  std::function<void(const TaskHandOver&)> done;
};

// aria2 is gone or will take nothing from us: trying the rest is no use.
bool ends_the_batch(Aria2Failure failure) {
  return failure == Aria2Failure::not_listening || failure == Aria2Failure::unauthorized ||
         failure == Aria2Failure::not_aria2;
}

void hand_next(Aria2Rpc& rpc, const std::shared_ptr<Batch>& batch) {
  if (batch->next == batch->tasks.size()) return batch->done(batch->report);
  const std::size_t index = batch->next++;
  rpc.add_uri(batch->tasks[index], [&rpc, batch, index](const Aria2Answer& answer) {
    TaskHandOver& report = batch->report;
    if (answer.ok()) {
      report.gids.append(answer.result.toString());
      report.taken.push_back(index);
      return hand_next(rpc, batch);
    }
    if (report.not_handed == 0) report.failure = answer;
    if (!ends_the_batch(answer.failure)) {
      ++report.not_handed;
      return hand_next(rpc, batch);
    }
    report.not_handed += batch->tasks.size() - index;
    batch->done(report);
  });
}

}  // namespace

void hand_over_tasks(Aria2Rpc& rpc, std::vector<DownloadTask> tasks,
                     std::function<void(const TaskHandOver&)> done) {
  auto batch = std::make_shared<Batch>();
  batch->tasks = std::move(tasks);
  batch->done = std::move(done);
  hand_next(rpc, batch);
}

}  // namespace mirevo
