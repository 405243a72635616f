#pragma once
// Readable names for rows of test tables that have no name of their own.
#include <cctype>
#include <string>
#include <string_view>

namespace mirevo::testing {

// The text's letters and digits, each run of anything else as one "_":
// "HTTP://Srv.Lan:8080/A/b" gives "HTTP_Srv_Lan_8080_A_b"; "Empty" for "".
inline std::string name_from_text(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  for (const char c : text) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (kept) {
      name += c;
    } else if (name.empty() || name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

}  // namespace mirevo::testing
