#pragma once
// Starts a job that answers through a callback on the event loop, and runs
// the loop until the answer comes, as a program would, bounded by a guard far
// above any time-out under test. For tests and benchmarks.
#include <memory>
#include <optional>
#include <utility>

#include "support/wait_until.h"

namespace mirevo::testing {

// `start` gets the callback to hand the job; empty when the guard ran out.
template <typename Answer, typename Start>
std::optional<Answer> run_until_answered(Start start, int guard_ms = 60000) {
  auto answer = std::make_shared<std::optional<Answer>>();
  start([answer](Answer given) { *answer = std::move(given); });
  wait_until([&answer] { return answer->has_value(); }, guard_ms);
  return std::move(*answer);
}

}  // namespace mirevo::testing
