#pragma once
// An engine in front of another: the tasks that carry the service's login
// are settled (download/settled_task.h) before the other engine gets them,
// the rest go as they are. The window wraps its engine in one for each press
// of "立即下载"; it holds nothing a pending settling needs.
#include "window_logic/download_engine.h"

namespace mirevo {

class LoginSettlingEngine final : public DownloadEngine {
 public:
  // Takes the engine's service and cookie file; `engine` must outlive the hand-over.
  explicit LoginSettlingEngine(DownloadEngine& engine);

  bool chosen() const override { return engine_.chosen(); }
  Text name() const override { return engine_.name(); }
  void hand_over(std::vector<DownloadTask> tasks, Done done) override;

 private:
  DownloadEngine& engine_;
};

}  // namespace mirevo
