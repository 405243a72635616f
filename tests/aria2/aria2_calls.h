#pragma once
// aria2's answers and the follower's reports, waited for on the event loop.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "aria2/aria2_rpc.h"
#include "aria2/download_follower.h"
#include "aria2/task_hand_over.h"
#include "support/wait_until.h"

namespace mirevo::testing {

// The answer to the call `start` makes with the callback it is given.
template <typename Start>
Aria2Answer answer_to(Start start) {
  std::optional<Aria2Answer> answer;
  start([&answer](const Aria2Answer& got) { answer = got; });
  EXPECT_TRUE(wait_until([&] { return answer.has_value(); }));
  return answer.value_or(Aria2Answer{Aria2Failure::not_listening, {}, {}});
}

inline TaskHandOver hand_over(Aria2Rpc& rpc, std::vector<DownloadTask> tasks,
                              std::size_t per_call = tasks_per_call) {
  std::optional<TaskHandOver> report;
  hand_over_tasks(
      rpc, std::move(tasks), [&report](const TaskHandOver& got) { report = got; }, per_call);
  EXPECT_TRUE(wait_until([&] { return report.has_value(); }));
  return report.value_or(TaskHandOver{});
}

// What a follower reported, by task name.
struct FollowedEnds {
  QStringList completed;
  QStringList paths;                          // of the completed tasks' files
  QList<std::pair<QString, QString>> failed;  // name, aria2's reason
  std::optional<Aria2Answer> lost;
  bool idle = false;  // the follower follows nothing any more

  std::size_t count() const { return static_cast<std::size_t>(completed.size() + failed.size()); }
};

class Following {
 public:
  explicit Following(Aria2Rpc& rpc)
      : follower_(rpc, FollowerEvents{
                           nullptr,
                           [this](const EndedTask& task) {
                             ends_.completed.append(task.name);
                             ends_.paths.append(task.path);
                           },
                           [this](const EndedTask& task) {
                             ends_.failed.append({task.name, task.reason});
                           },
                           [this](const Aria2Answer& answer) { ends_.lost = answer; },
                           [this] { ends_.idle = true; },
                       }) {}

  void follow(const QString& gid, const QString& name) { follower_.follow(gid, name); }
  bool idle() const { return ends_.idle; }

  // Waits until `count` tasks have ended, or the follower lost aria2.
  const FollowedEnds& ends_of(std::size_t count) {
    EXPECT_TRUE(wait_until([&] { return ends_.count() >= count || ends_.lost.has_value(); }, 20000));
    return ends_;
  }

 private:
  FollowedEnds ends_;
  DownloadFollower follower_;
};

}  // namespace mirevo::testing
