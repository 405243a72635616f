// From the hand-over to aria2's answer on the event loop, against a real
// aria2 on loopback: what "立即下载" and mirevo-cli download wait for before
// the tasks are aria2's. One task alone, and a series of 300 as resource sites
// list them, handed in batches. Each repetition is one hand-over; the median
// of 20 is the figure.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include "aria2/aria2_daemon.h"
#include "aria2/aria2_rpc.h"
#include "aria2/task_hand_over.h"
#include "support/closed_port.h"

namespace mirevo {
namespace {

Aria2Rpc& aria2_rpc() {
  static testing::Aria2Daemon aria2;
  static Aria2Rpc rpc(
      {QUrl(QString::fromStdString(aria2.rpc_url())), QString::fromStdString(aria2.secret())});
  return rpc;
}

// Nothing listens there: aria2 gives up on the download at once, on loopback.
DownloadTask task_nowhere(int number) {
  static const testing::ClosedPort nowhere;
  DownloadTask task;
  task.uri = nowhere.root() + "/" + std::to_string(number) + ".bin";
  return task;
}

void add_uri_answered(benchmark::State& state) {
  Aria2Rpc& rpc = aria2_rpc();
  const DownloadTask task = task_nowhere(1);
  for (auto _ : state) {
    QEventLoop loop;
    bool taken = false;
    QElapsedTimer clock;
    clock.start();
    rpc.add_uri(task, [&](const Aria2Answer& answer) {
      taken = answer.ok();
      loop.quit();
    });
    loop.exec();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (!taken) state.SkipWithError("aria2 did not take the task");
  }
}
BENCHMARK(add_uri_answered)->UseManualTime()->Iterations(1)->Repetitions(20)->Unit(benchmark::kMillisecond);

void series_of_300_handed(benchmark::State& state) {
  Aria2Rpc& rpc = aria2_rpc();
  std::vector<DownloadTask> tasks;
  for (int i = 1; i <= 300; ++i) tasks.push_back(task_nowhere(i));
  for (auto _ : state) {
    QEventLoop loop;
    std::size_t not_handed = 0;
    QElapsedTimer clock;
    clock.start();
    hand_over_tasks(rpc, tasks, [&](const TaskHandOver& report) {
      not_handed = report.not_handed;
      loop.quit();
    });
    loop.exec();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (not_handed > 0) state.SkipWithError("aria2 did not take every task");
  }
}
BENCHMARK(series_of_300_handed)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirevo
