#pragma once
// Tasks handed to aria2 in batches, one system.multicall each, each batch once
// the one before has been answered. A task aria2 refuses is counted and the
// rest go on; when aria2 stops answering, or refuses the secret, the rest is
// not tried.
#include <QString>
#include <functional>
#include <vector>

#include "aria2/aria2_rpc.h"

namespace mirevo {

// Tasks per multicall: a few hundred kilobytes at most, well under the 2 MiB
// aria2 takes in one request by default.
inline constexpr std::size_t tasks_per_call = 100;

struct TaskHandOver {
  // One per task given, in their order: its GID as the result, or why it did
  // not go (for a task never tried, why the batches ended).
  std::vector<Aria2Answer> answers;
  std::size_t not_handed = 0;
  Aria2Answer failure;  // the first reason a task did not go

  // Empty for a task that did not go.
  QString gid(std::size_t task) const {
    return answers[task].ok() ? answers[task].result.toString() : QString();
  }
};

void hand_over_tasks(Aria2Rpc& rpc, std::vector<DownloadTask> tasks,
                     std::function<void(const TaskHandOver&)> done, std::size_t per_call = tasks_per_call);

}  // namespace mirevo
