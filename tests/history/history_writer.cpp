// Writes entries to a history file one at a time, each in a write of its own,
// and prints each entry's number once it is committed: what a window or a
// mirevo-cli that may be killed at any moment does.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "history/history_store.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 3) return 2;
  mirevo::HistoryStore store(QString::fromLocal8Bit(argv[1]));
  if (!store.available()) {
    std::fprintf(stderr, "%s\n", qPrintable(store.trouble()));
    return 1;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  for (long i = 0; i < count; ++i) {
    std::vector<mirevo::HistoryEntry> entries(1);
    entries[0].address = QStringLiteral("http://x/%1-%2.zip").arg(QCoreApplication::applicationPid()).arg(i);
    if (!store.add(entries)) return 1;
    std::printf("%lld\n", static_cast<long long>(entries[0].id));
    std::fflush(stdout);
  }
  return 0;
}
