#pragma once
// A share page of the service turned into what the user is shown: the file's
// facts and its mirror addresses, or the reason there are none. Two exchanges
// with the service (the page, then the address query), each an answer on the
// event loop, and nothing else: no window, no login, no state. The window and
// the command line each show the outcome in their own way.
#include <functional>

#include "core/text.h"
#include "share/service_endpoints.h"

namespace mirevo {

enum class ShareResult {
  resolved,         // file facts and at least one mirror
  guest,            // a share page served to a visitor: file facts, no query
  expired,          // the share ran out
  missing,          // no such share, or its owner deleted the file
  not_share_page,   // an answer that is none of the above
  no_mirrors,       // file facts, but the query got no answer or one listing no mirror
  network_failure,  // no page at all
};

struct ShareFacts {
  Text file_name;
  Text file_size;
  Text upload_time;
};

struct ShareMirrors {
  Text telecom;
  Text unicom;
  Text backup;
};

struct ShareOutcome {
  ShareResult result = ShareResult::network_failure;
  ShareFacts facts;      // the page's file facts for resolved, guest and no_mirrors
  ShareMirrors mirrors;  // for resolved; a mirror the answer does not list is empty

  bool has_facts() const {
    return result == ShareResult::resolved || result == ShareResult::guest ||
           result == ShareResult::no_mirrors;
  }
};

// Told once, from the event loop, how the resolution ended.
using ShareAnswered = std::function<void(const ShareOutcome& outcome)>;

// Fetches the share page at `address` and, when the page has the query, the
// mirror addresses, one exchange after the other on the event loop; returns
// at once. The saved cookie text goes with every request to the service's web
// host (page and query) and never to another host.
void resolve_share(const Text& address, const Text& saved_cookies, const ServiceEndpoints& endpoints,
                   ShareAnswered answered);

// The status-bar message of an outcome; empty for a resolved share.
Text notice_for(ShareResult result);

}  // namespace mirevo
