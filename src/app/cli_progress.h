#pragma once
// What mirevo-cli download --wait writes on standard error while it follows
// its tasks: a line for each task that ends and, on a terminal, a progress bar
// redrawn in place below them.
#include <QString>
#include <ostream>

#include "aria2/download_follower.h"

namespace mirevo::cli {

// "[#######             ]  35%  1.2 MB of 3.4 MB  512.0 KB/s  2 active"
std::string progress_text(const DownloadProgress& progress);

class FollowReport {
 public:
  FollowReport(std::ostream& err, bool draw_bar) : err_(err), draw_bar_(draw_bar) {}
  ~FollowReport() { clear_bar(); }
  FollowReport(const FollowReport&) = delete;
  FollowReport& operator=(const FollowReport&) = delete;

  void show(const DownloadProgress& progress);
  // A message line of its own, above the bar.
  void say(const QString& message);

 private:
  void clear_bar();

  std::ostream& err_;
  bool draw_bar_;
  bool bar_drawn_ = false;
};

}  // namespace mirevo::cli
