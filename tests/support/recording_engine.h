#pragma once
// A download engine that records each press's tasks and answers when the
// test says so.
#include <string>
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
  // Every task of the last press becomes a download, numbered from 1.
  void take_all() {
    EngineHandOver answer;
    for (std::size_t i = 1; i <= presses.back().size(); ++i) answer.ids.push_back("gid" + std::to_string(i));
    answer_later(answer);
  }
};

}  // namespace mirevo::testing
