#pragma once
// A download engine that "立即下载" hands addresses to when the user chose one
// over the desktop's programs: every task of a press goes to it at once, and
// its answer, one outcome per task, comes later. The window implements it over aria2.
#include <algorithm>
#include <functional>
#include <vector>

#include "core/text.h"
#include "download/download_task.h"

namespace mirevo {

struct EngineHandOver {
  // One per task, in their order: the engine's id of the download it became,
  // empty for a task that did not go.
  std::vector<Text> ids;
  Text failure;  // why some did not, with the fix, as the status bar says it

  std::size_t handed() const {
    return static_cast<std::size_t>(
        std::count_if(ids.begin(), ids.end(), [](const Text& id) { return !id.empty(); }));
  }
  std::size_t not_handed() const { return ids.size() - handed(); }
};

class DownloadEngine {
 public:
  using Done = std::function<void(const EngineHandOver&)>;

  virtual ~DownloadEngine() = default;

  // Whether the user chose the engine; otherwise the desktop opens the addresses.
  virtual bool chosen() const = 0;
  // The engine's name as the status bar says it.
  virtual Text name() const = 0;
  virtual void hand_over(std::vector<DownloadTask> tasks, Done done) = 0;
};

}  // namespace mirevo
