/*
 * Builds the set of callbacks through which the download follower reaches the user: running totals
 * go to the status bar, ends and lost contact become notices in the window, and ends also go to
 * the notifier. The callbacks hold references, so the window, the status bar and the notifier must
 * outlive whoever keeps the returned events.
 */
#include "ui/download_progress.h"

#include <QCoreApplication>

#include "ui/download_notifier.h"
#include "ui/status_bar.h"
#include "web/program_text.h"
#include "window_logic/window_port.h"

namespace mirevo {
namespace {

Text notice(const QString& text) {
  return to_program_text(QCoreApplication::translate("Notices", " 提示：%1。").arg(text));
}

void show_progress(StatusBar& status_bar, const DownloadProgress& progress) {
  QString text = readable_size(progress.done);
  // A total of 0 leaves out the " / total" part, so only the amount done and the speed are shown.
  if (progress.total > 0) text += QStringLiteral(" / ") + readable_size(progress.total);
  text += QStringLiteral("  ") + readable_size(progress.speed) + QStringLiteral("/s");
  status_bar.show_progress(progress.done, progress.total, text);
}

}  // namespace

FollowerEvents progress_in_window(WindowPort& window, StatusBar& status_bar, DownloadNotifier& notifier) {
  FollowerEvents events;
  events.progress = [&status_bar](const DownloadProgress& progress) { show_progress(status_bar, progress); };
  events.completed = [&window, &notifier](const EndedTask& task) {
    window.show_notice(notice(QCoreApplication::translate("Notices", "下载完成：%1").arg(task.name)));
    notifier.completed(task);
  };
  events.failed = [&window, &notifier](const EndedTask& task) {
    window.show_notice(notice(
        QCoreApplication::translate("Notices", "下载失败：%1（aria2：%2）").arg(task.name, task.reason)));
    // The window's notice appears in any case; the notifier decides for itself whether the desktop
    // is told.
    notifier.failed(task);
  };
  events.lost = [&window](const Aria2Answer& answer) { window.show_notice(notice(explain(answer))); };
  events.idle = [&status_bar] { status_bar.hide_progress(); };
  return events;
}

}  // namespace mirevo
