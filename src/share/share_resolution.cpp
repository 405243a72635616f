#include "share/share_resolution.h"

#include "share/mirror_list.h"
#include "share/regex_matcher.h"
#include "share/share_notices.h"
#include "share/share_page.h"
#include "web/http_request.h"
#include "web/response_text.h"
#include "web/url.h"

namespace mirevo {
namespace {

// The login cookies go to the service alone, never to an address that names
// another host (an input edited by hand, a query address written to leave it).
Text cookies_for(std::string_view address, std::string_view saved_cookies,
                 const ServiceEndpoints& endpoints) {
  if (url_host(address, true) != endpoints.web_host()) return {};
  return Text(saved_cookies);
}

// One GET to the service; `then` gets the body, empty when there was none.
void fetch(const Text& address, const Text& saved_cookies, const ServiceEndpoints& endpoints,
           std::function<void(const Bytes& body)> then) {
  HttpRequest request;
  request.url = address;
  request.cookies = cookies_for(address, saved_cookies, endpoints);
  send_http_request(std::move(request),
                    [then = std::move(then)](HttpRequest&, const Bytes& body) { then(body); });
}

ShareMirrors read_mirrors(std::string_view answer) {
  // Compiled once: the pattern never changes, and compiling it cost more than matching.
  static thread_local RegexMatcher link_regex = [] {
    RegexMatcher matcher;
    matcher.compile(Text(mirror_pattern));
    return matcher;
  }();
  return read_mirror_list(link_regex, answer);
}

bool lists_no_mirror(const ShareMirrors& mirrors) {
  return mirrors.telecom.empty() && mirrors.unicom.empty() && mirrors.backup.empty();
}

// What the page alone tells; a served page's mirrors are still to be asked for.
ShareOutcome outcome_of_page(const SharePage& page) {
  ShareOutcome outcome;
  switch (page.state) {
    case ShareState::expired:
      outcome.result = ShareResult::expired;
      return outcome;
    case ShareState::missing:
      outcome.result = ShareResult::missing;
      return outcome;
    case ShareState::not_share_page:
      outcome.result = ShareResult::not_share_page;
      return outcome;
    case ShareState::guest:
      outcome.result = ShareResult::guest;
      break;
    case ShareState::served:
      break;
  }
  outcome.facts = {page.file_name, page.file_size, page.upload_time};
  return outcome;
}

}  // namespace

void resolve_share(const Text& address, const Text& saved_cookies, const ServiceEndpoints& endpoints,
                   ShareAnswered answered) {
  fetch(address, saved_cookies, endpoints,
        [saved_cookies, endpoints, answered = std::move(answered)](const Bytes& body) {
          // No page at all is a network failure, not a guest page.
          if (body.empty()) return answered(ShareOutcome{});
          const SharePage page = read_share_page(program_text_of_page(body));
          ShareOutcome outcome = outcome_of_page(page);
          if (page.state != ShareState::served) return answered(outcome);
          fetch(endpoints.web_root + page.query_address, saved_cookies, endpoints,
                [outcome, answered](const Bytes& answer) mutable {
                  outcome.mirrors = read_mirrors(answer);
                  outcome.result =
                      lists_no_mirror(outcome.mirrors) ? ShareResult::no_mirrors : ShareResult::resolved;
                  answered(outcome);
                });
        });
}

Text notice_for(ShareResult result) {
  const ShareNotices notices = share_notices();
  switch (result) {
    case ShareResult::resolved:
      return {};
    case ShareResult::guest:
      return notices.guest;
    case ShareResult::expired:
      return notices.expired;
    case ShareResult::missing:
      return notices.missing;
    case ShareResult::not_share_page:
      return notices.not_share_page;
    case ShareResult::no_mirrors:
      return notices.no_mirrors;
    case ShareResult::network_failure:
      return notices.network_failure;
  }
  return {};
}

}  // namespace mirevo
