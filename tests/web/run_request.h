#pragma once
// One exchange run on the test's event loop until it answers.
#include <gtest/gtest.h>

#include <utility>

#include "support/run_until_answered.h"
#include "web/http_request.h"

namespace mirevo::testing {

// The body; the request's out fields are filled in as the exchange left them.
inline Bytes run_request(HttpRequest& request) {
  using Answer = std::pair<HttpRequest, Bytes>;
  auto answer = run_until_answered<Answer>([&request](auto answered) {
    send_http_request(request, [answered](HttpRequest& sent, Bytes body) {
      answered(Answer{std::move(sent), std::move(body)});
    });
  });
  if (!answer) {
    ADD_FAILURE() << "no answer from " << request.url;
    return {};
  }
  request = std::move(answer->first);
  return std::move(answer->second);
}

}  // namespace mirevo::testing
