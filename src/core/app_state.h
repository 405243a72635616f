#pragma once
// The program-wide state that the event handlers share. There is exactly one
// instance for the whole run; nothing of it is saved between runs.
#include <array>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace mirevo {

struct AppState {
  std::vector<Text> scheme_prefixes;  // filled once by the main window's creation handler
  Text current_scheme;                // the prefix the last successful search found
  Text last_seen_text;                // what the program itself last put on the clipboard
  std::array<Text, 8> share_slots;    // slot n lives at share_slots[n - 1]
  std::int32_t login_attempts = 0;    // only ever grows within a run
  Text login_url;
  Text login_body;
  Text login_account;
  Text login_password;
  Text login_response;

  Text& slot(int n) { return share_slots.at(static_cast<std::size_t>(n - 1)); }
};

}  // namespace mirevo
