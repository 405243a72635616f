// From the aria2.addUri call to aria2's answer on the event loop, against a
// real aria2 on loopback: what "立即下载" and mirevo-cli download wait for
// before a task is aria2's. Each repetition is one call; the median of 20 is
// the figure.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>

#include "aria2/aria2_daemon.h"
#include "aria2/aria2_rpc.h"
#include "support/closed_port.h"

namespace mirevo {
namespace {

void add_uri_answered(benchmark::State& state) {
  static testing::Aria2Daemon aria2;
  static Aria2Rpc rpc(
      {QUrl(QString::fromStdString(aria2.rpc_url())), QString::fromStdString(aria2.secret())});
  // Nothing listens there: aria2 gives up on the download at once, on loopback.
  static const testing::ClosedPort nowhere;
  DownloadTask task;
  task.uri = nowhere.root() + "/a.bin";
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

}  // namespace
}  // namespace mirevo
