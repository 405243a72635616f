#pragma once
// resolve_share_page: a share-page address in the input box becomes the file's
// facts in the status bar and its mirror addresses in share_slots; a page
// served to a guest leads through the login window to a second try.
#include <filesystem>

#include "share/regex_matcher.h"
#include "share/service_endpoints.h"
#include "window_logic/session.h"

namespace mirevo {

class ShareResolver {
 public:
  // The login window is offered while fewer login cycles than this have run.
  static constexpr int login_attempt_limit = 3;

  ShareResolver(ServiceEndpoints endpoints, std::filesystem::path cookie_file);

  // True when it ran to its end and wrote the telecom address into the result
  // box; false when it stopped early (network failure, expired or missing
  // share, guest page), in which case any second try has already run.
  bool resolve_share_page(Session& session);

  // The hook for Session::resolve_share_page; the resolver must outlive it.
  std::function<bool(Session&)> hook();

  const ServiceEndpoints& endpoints() const { return endpoints_; }

 private:
  Text cookie_text_for(const Text& address) const;
  void take_mirror_addresses(AppState& state, const Text& response);
  void take_guest_path(Session& session);

  ServiceEndpoints endpoints_;
  std::filesystem::path cookie_file_;
  RegexMatcher link_regex_;
};

}  // namespace mirevo
