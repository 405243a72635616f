#pragma once
// The result box and the clipboard show the newest request's result. The
// Base64 decoder runs pending events while it works, and with them a click, an
// activation or a hand-over can start a newer decode inside a long one; the
// older one must then drop its result instead of writing it over the newer.
#include <cstdint>

#include "core/app_state.h"

namespace mirevo {

class Request {
 public:
  // Takes the next number: every request started earlier is now superseded.
  explicit Request(AppState& state) : state_(state), number_(++state.newest_request) {}

  // True once a later request has started.
  bool superseded() const { return state_.newest_request != number_; }

  // A decode this request started itself (an encode button taking its address
  // from the clipboard) is part of it, as long as nothing newer came meanwhile.
  void adopt_own_decode() {
    if (state_.newest_request == number_ + 1) number_ = state_.newest_request;
  }

 private:
  AppState& state_;
  std::uint64_t number_;
};

}  // namespace mirevo
