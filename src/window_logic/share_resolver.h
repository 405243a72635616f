#pragma once
// The window's side of share resolution: a share-page address in the input box
// becomes the file's facts in the status bar and its mirror addresses in the
// window state and the result box. A page served to a guest leads through the
// login window to another try, as long as the user presses its button and
// attempts remain. Each exchange runs off the event loop, with a notice that
// says what the window waits for, and the resolution goes on from its answer;
// an answer that comes after a newer request started ends it.
#include <filesystem>
#include <memory>
#include <optional>

#include "share/service_endpoints.h"
#include "window_logic/session.h"

namespace mirevo {

struct ShareOutcome;

class ShareResolver {
 public:
  // The login window is offered while fewer login cycles than this have run.
  static constexpr int login_attempt_limit = 3;

  ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file);

  // Starts the resolution and returns; `done` is told how it ended (see ShareResolved).
  void resolve_share_page(Session& session, const Request& request, ShareResolved done);

  // The hook for Session::resolve_share_page; the resolver must outlive it.
  ShareResolverHook hook();

  const ServiceEndpoints& endpoints() const { return endpoints_; }

 private:
  struct Resolution;
  using Run = std::shared_ptr<Resolution>;

  void fetch_page(const Run& run);
  void take_outcome(const Run& run, const ShareOutcome& outcome);
  void take_login_answer(const Run& run, std::optional<LoginEntry> entry);
  void log_in(const Run& run);

  ServiceEndpoints endpoints_;
  std::filesystem::path cookie_file_;
  bool login_window_open_ = false;
};

}  // namespace mirevo
