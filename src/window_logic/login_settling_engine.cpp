/*
 * Passes tasks through settle_login_tasks before the wrapped engine gets them; the callback
 * captures that engine and done, not this object, so the wrapper may be gone by then.
 */
#include "window_logic/login_settling_engine.h"

#include <utility>

#include "download/settled_task.h"

namespace mirevo {

LoginSettlingEngine::LoginSettlingEngine(DownloadEngine& engine) : engine_(engine) {
  service = engine.service;
  cookie_file = engine.cookie_file;
}

void LoginSettlingEngine::hand_over(std::vector<DownloadTask> tasks, Done done) {
  settle_login_tasks(std::move(tasks), service,
                     [&engine = engine_, done = std::move(done)](std::vector<DownloadTask> settled) {
                       engine.hand_over(std::move(settled), done);
                     });
}

}  // namespace mirevo
