#pragma once
// The window's side of share resolution: a share-page address in the input box
// becomes the file's facts in the status bar and its mirror addresses in the
// share slots and the result box. A page served to a guest leads through the
// login window to another try, as long as the user presses its button and
// attempts remain.
#include <filesystem>

#include "share/service_endpoints.h"
#include "window_logic/session.h"

namespace mirevo {

class ShareResolver {
 public:
  // The login window is offered while fewer login cycles than this have run.
  static constexpr int login_attempt_limit = 3;

  ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file);

  // True when the share was resolved and the telecom address is in the result
  // box; false when it stopped with a notice (network failure, expired or
  // missing share, no share page, no mirrors, a guest page without login).
  bool resolve_share_page(Session& session);

  // The hook for Session::resolve_share_page; the resolver must outlive it.
  std::function<bool(Session&)> hook();

  const ServiceEndpoints& endpoints() const { return endpoints_; }

 private:
  void log_in(Session& session);

  ServiceEndpoints endpoints_;
  std::filesystem::path cookie_file_;
};

}  // namespace mirevo
