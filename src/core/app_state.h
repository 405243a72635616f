#pragma once
// The program-wide state that the event handlers share. There is exactly one
// instance for the whole run; nothing of it is saved between runs.
#include <array>
#include <cstdint>
#include <vector>

#include "core/text.h"

namespace mirevo {

// What the share resolver keeps in each slot; slots 4 and 8 stay unused.
enum class ShareSlot : std::size_t {
  telecom = 1,  // the three mirror addresses the radio buttons switch between
  unicom = 2,
  backup = 3,
  file_name = 5,  // the file facts the status bar shows
  file_size = 6,
  upload_time = 7,
};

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
  // Numbers each decode and encode as it starts (see window_logic/request.h).
  std::uint64_t newest_request = 0;

  Text& slot(ShareSlot s) { return share_slots.at(static_cast<std::size_t>(s) - 1); }
  const Text& slot(ShareSlot s) const { return share_slots.at(static_cast<std::size_t>(s) - 1); }
  // The prefix of a 1-based entry of the list (see PrefixEntry in links/recognised_link.h).
  const Text& prefix(std::size_t entry) const { return scheme_prefixes.at(entry - 1); }
};

}  // namespace mirevo
