#include "app/cli_progress.h"

#include "app/cli_translation.h"

namespace mirevo::cli {
namespace {

constexpr int bar_width = 20;

}  // namespace

std::string progress_text(const DownloadProgress& progress) {
  // The total stays 0 until aria2 has learnt the size.
  const qint64 percent = progress.total > 0 ? progress.done * 100 / progress.total : 0;
  const auto filled = static_cast<int>(percent * bar_width / 100);
  const QString total = progress.total > 0 ? readable_size(progress.total) : QStringLiteral("?");
  return QString::fromStdString(cli_text("download", "[%1%2] %3%  %4 of %5  %6/s  %7 active"))
      .arg(QString(filled, QLatin1Char('#')), QString(bar_width - filled, QLatin1Char(' ')))
      .arg(percent, 3)
      .arg(readable_size(progress.done), total, readable_size(progress.speed))
      .arg(progress.active)
      .toStdString();
}

void FollowReport::show(const DownloadProgress& progress) {
  if (!draw_bar_) return;
  // Back to the line's start, the bar, and the rest of any longer bar before it erased.
  err_ << '\r' << progress_text(progress) << "\033[K" << std::flush;
  bar_drawn_ = true;
}

void FollowReport::say(const QString& message) {
  clear_bar();
  err_ << "mirevo-cli: " << message.toStdString() << '\n' << std::flush;
}

void FollowReport::clear_bar() {
  if (!bar_drawn_) return;
  err_ << "\r\033[K" << std::flush;
  bar_drawn_ = false;
}

}  // namespace mirevo::cli
