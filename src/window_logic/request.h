#pragma once
// The result box and the clipboard show the newest request's result. A long
// text is read off the event loop, and a click, an activation or a hand-over
// may start a newer request before its answer comes; the older answer is then
// dropped instead of being written over the newer.
#include <cstdint>

#include "window_logic/window_state.h"

namespace mirevo {

class Request {
 public:
  // Takes the next number: every request started earlier is now superseded.
  explicit Request(WindowState& state) : state_(&state), number_(++state.newest_request) {}

  // True once a later request has started.
  bool superseded() const { return state_->newest_request != number_; }

 private:
  WindowState* state_;
  std::uint64_t number_;
};

}  // namespace mirevo
