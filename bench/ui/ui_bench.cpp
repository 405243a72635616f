// Start-up time and idle memory of the window program beside a bare Qt window,
// pastes of growing size through the window's decode, and a clipboard of
// many links through the watcher. Everything runs on the offscreen platform.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "links/schemes.h"
#include "ui/desktop_app.h"
#include "window_logic/clipboard_watcher.h"
#include "window_logic/decode_dispatcher.h"
#include "window_logic/shown_boxes.h"

namespace {

// Runs the probe and returns the seconds until it printed "shown", plus the
// peak memory it reported (idle mode).
struct ProbeRun {
  double seconds_to_shown = 0;
  long vmhwm_kb = -1;
};

ProbeRun run_probe(const char* kind, bool idle) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(UI_STARTUP_PROBE, UI_STARTUP_PROBE, kind, idle ? "idle" : nullptr, nullptr);
    _exit(127);
  }
  close(out[1]);
  ProbeRun run;
  FILE* lines = fdopen(out[0], "r");
  char line[128];
  while (std::fgets(line, sizeof line, lines) != nullptr) {
    if (std::strncmp(line, "shown", 5) == 0)
      run.seconds_to_shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    else
      std::sscanf(line, "vmhwm_kb %ld", &run.vmhwm_kb);
  }
  std::fclose(lines);
  waitpid(child, nullptr, 0);
  return run;
}

void BM_StartupToShownWindow(benchmark::State& state, const char* kind) {
  for (auto _ : state) state.SetIterationTime(run_probe(kind, false).seconds_to_shown);
}
BENCHMARK_CAPTURE(BM_StartupToShownWindow, mirevo, "mirevo")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StartupToShownWindow, bare_qt_window, "bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_IdlePeakMemory(benchmark::State& state, const char* kind) {
  long kb = 0;
  for (auto _ : state) kb = run_probe(kind, true).vmhwm_kb;
  state.counters["VmHWM_MB"] = static_cast<double>(kb) / 1024.0;
}
BENCHMARK_CAPTURE(BM_IdlePeakMemory, mirevo, "mirevo")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_IdlePeakMemory, bare_qt_window, "bare")->Unit(benchmark::kMillisecond)->Iterations(1);

// A Thunder link of about `size` bytes, as a paste would bring it.
mirevo::Text thunder_link_of(std::size_t size) {
  std::string address = "http://example/";
  while (address.size() < size / 4 * 3) address += "abcdefghijklmnopqrstuvwxyz0123456789/";
  return mirevo::build_thunder_link(address);
}

// A paste through the window's whole path: the link written into the input
// box and laid out, then the decode button: the box read back, decoded (off
// the event loop when it is long), the result written into the result box
// and laid out.
void BM_PasteAndDecode(benchmark::State& state) {
  mirevo::DesktopApp app;
  app.show();
  app.window().controls().auto_copy->setChecked(false);
  app.state().current_scheme = mirevo::thunder_entry;
  const mirevo::Text link = thunder_link_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    mirevo::show_input(app.session(), link);
    mirevo::show_result(app.session(), {});
    QApplication::processEvents();  // let the input box lay itself out
    mirevo::decode_link(app.session());
    while (mirevo::result_of(app.session()).empty())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * link.size()));
}
BENCHMARK(BM_PasteAndDecode)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A clipboard of 300 Thunder links, one a line as a resource page lists a
// series, from the watcher's look to the addresses on the clipboard: read,
// decoded, shown in both boxes and copied.
void BM_ClipboardOf300Links(benchmark::State& state) {
  mirevo::DesktopApp app;
  app.show();
  app.window().controls().monitor->setChecked(true);
  app.window().controls().auto_copy->setChecked(true);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QString links;
  for (int i = 0; i < 300; ++i) {
    const std::string address = "http://example.cn/series/episode-" + std::to_string(i) + ".mkv";
    links += QString::fromStdString(mirevo::build_thunder_link(address)) + QLatin1Char('\n');
  }
  for (auto _ : state) {
    clipboard->setText(links);
    mirevo::check_clipboard(app.session(), mirevo::ClipboardCheck::if_monitoring);
    while (clipboard->text() == links) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}
BENCHMARK(BM_ClipboardOf300Links)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // also for the probes
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
