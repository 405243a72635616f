#pragma once
// Runs one exchange on the test's event loop until it answers, as the
// programs do, bounded by a guard far above any time-out under test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/wait_until.h"
#include "web/http_request.h"

namespace mirevo::testing {

// The body; the request's out fields are filled in as the exchange left them.
inline Bytes run_request(HttpRequest& request) {
  struct Answer {
    HttpRequest request;
    std::optional<Bytes> body;
  };
  auto answer = std::make_shared<Answer>();
  send_http_request(request, [answer](HttpRequest& sent, Bytes body) {
    answer->request = std::move(sent);
    answer->body = std::move(body);
  });
  if (!wait_until([&answer] { return answer->body.has_value(); }, 60000)) {
    ADD_FAILURE() << "no answer from " << request.url;
    return {};
  }
  request = std::move(answer->request);
  return std::move(*answer->body);
}

}  // namespace mirevo::testing
