// The history window with 100,000 entries, on the offscreen platform: from
// the press of "历史" to the first page shown, a search as typed, and the file's
// size per thousand entries. The history file is made once, in a folder of
// the run's own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include "ui/desktop_app.h"
#include "ui/history_model.h"
#include "ui/history_window.h"

namespace {

using namespace mirevo;

constexpr int entries_kept = 100'000;

// A run's history file of `entries_kept` entries, each as a decode of the
// window would leave it.
const QString& filled_history() {
  static QTemporaryDir data_home;
  static const QString file = [] {
    qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
    HistoryStore store;
    std::vector<HistoryEntry> entries(entries_kept);
    for (int i = 0; i < entries_kept; ++i) {
      HistoryEntry& entry = entries[static_cast<std::size_t>(i)];
      entry.address = QStringLiteral("http://files.example.com/series/episode-%1.mkv").arg(i);
      entry.file_name = QStringLiteral("episode-%1.mkv").arg(i);
      entry.link =
          QStringLiteral("thunder://QUFodHRwOi8vZmlsZXMuZXhhbXBsZS5jb20vc2VyaWVzL2VwaXNvZGUtMS5ta3ZaWg==");
      entry.place = i % 2 == 0 ? HistoryPlace::clipboard : HistoryPlace::aria2;
      entry.gid = entry.place == HistoryPlace::aria2 ? QStringLiteral("%1").arg(i, 16, 16, QLatin1Char('0'))
                                                     : QString();
    }
    store.add(entries);
    return history_path();
  }();
  return file;
}

void history_window_opens(benchmark::State& state) {
  filled_history();
  for (auto _ : state) {
    DesktopApp app;
    QElapsedTimer clock;
    clock.start();
    app.window().controls().history->click();
    auto* window = app.window().findChild<HistoryWindow*>();
    QApplication::processEvents();
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    if (window == nullptr || window->model().rowCount() != HistoryModel::page)
      state.SkipWithError("no page shown");
  }
}
BENCHMARK(history_window_opens)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

// A word the user types that few entries hold (every entry is read), and one
// that many hold (a page is found at once).
void history_search(benchmark::State& state, const char* text, int expected_rows) {
  filled_history();
  HistoryStore store;
  HistoryModel model(store);
  for (auto _ : state) {
    model.search(QString::fromUtf8(text));
    if (model.rowCount() != expected_rows) state.SkipWithError("unexpected rows");
  }
}
BENCHMARK_CAPTURE(history_search, rare, "episode-99999.", 1)->Repetitions(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(history_search, common, "episode-1", HistoryModel::page)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

void history_file_size(benchmark::State& state) {
  const QString& file = filled_history();
  for (auto _ : state) benchmark::DoNotOptimize(file);
  const double bytes =
      static_cast<double>(QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size());
  state.counters["bytes_per_1000_entries"] = bytes / (entries_kept / 1000.0);
}
BENCHMARK(history_file_size)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
