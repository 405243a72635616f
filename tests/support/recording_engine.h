#pragma once
// A download engine that records each press's tasks and answers when the
// test says so.
#include <vector>

#include "download/download_engine.h"

namespace mirevo::testing {

class RecordingEngine : public DownloadEngine {
 public:
  bool is_chosen = true;
  std::vector<std::vector<DownloadTask>> presses;
  Done answer_later;

  bool chosen() const override { return is_chosen; }
  Text name() const override { return "aria2"; }
  void hand_over(std::vector<DownloadTask> tasks, Done done) override {
    presses.push_back(std::move(tasks));
    answer_later = std::move(done);
  }
  void take_all() { answer_later({presses.back().size(), 0, {}}); }
};

}  // namespace mirevo::testing
