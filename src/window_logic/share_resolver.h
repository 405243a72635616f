#pragma once
// The window's side of share resolution: a share-page address in the input box
// becomes the file's facts in the status bar and its mirror addresses in the
// window state and the result box. A page served to a guest leads through the
// login window to another try, as long as the user presses its button and
// attempts remain. Each exchange is started and its answer arrives later on
// the event loop, a notice saying meanwhile what the window waits for; the
// resolution goes on from the answer, and an answer that comes after a newer
// request started ends it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "share/service_endpoints.h"
#include "share/service_login.h"
#include "share/share_resolution.h"
#include "window_logic/session.h"

namespace mirevo {

// The service's two exchanges as the resolver starts them; the program uses
// the share library's, and tests may stand between them and their answers.
struct ServiceExchanges {
  std::function<void(Text address, Text cookies, ServiceEndpoints endpoints, ShareAnswered answered)>
      resolve_share = mirevo::resolve_share;
  std::function<void(Text form_body, ServiceEndpoints endpoints, LoginPosted answered)> post_login =
      mirevo::post_login;
};

class ShareResolver {
 public:
  // The login window is offered while fewer login cycles than this have run.
  static constexpr int login_attempt_limit = 3;

  ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file,
                ServiceExchanges exchanges = {});

  // Starts resolving `page` and returns; `done` is told how it ended (see ShareResolved).
  void resolve_share_page(Session& session, const Request& request, Text page, ShareResolved done);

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
  ServiceExchanges exchanges_;
  bool login_window_open_ = false;
};

}  // namespace mirevo
