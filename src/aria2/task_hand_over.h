#pragma once
// Several tasks handed to aria2 one after the other, each once the one before
// has been answered. A task aria2 refuses is counted and the next goes on;
// when aria2 stops answering, or refuses the secret, the rest is not tried.
#include <QStringList>
#include <functional>
#include <vector>

#include "aria2/aria2_rpc.h"

namespace mirevo {

struct TaskHandOver {
  QStringList gids;                // of the tasks aria2 took, in their order
  std::vector<std::size_t> taken;  // their indexes among the tasks given
  std::size_t not_handed = 0;
  Aria2Answer failure;  // the first reason a task did not go
};

void hand_over_tasks(Aria2Rpc& rpc, std::vector<DownloadTask> tasks,
                     std::function<void(const TaskHandOver&)> done);

}  // namespace mirevo
