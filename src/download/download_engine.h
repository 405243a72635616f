#pragma once
// A download engine that "立即下载" hands addresses to when the user chose one
// over the desktop's programs: the tasks go to it in their order and its
// answer comes later. The window implements it over aria2.
#include <functional>
#include <vector>

#include "core/text.h"
#include "download/download_task.h"

namespace mirevo {

struct EngineHandOver {
  std::size_t handed = 0;      // the first `handed` tasks became downloads
  std::size_t not_handed = 0;  // the rest did not
  Text failure;                // why not, with the fix, as the status bar says it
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
