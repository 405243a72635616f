#pragma once
// The lines of a text, plainly, for the fuzz targets of mirevo-cli's input:
// each CR LF, CR or LF ends one; a last unended line counts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::string> reference_lines(std::string_view input) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < input.size() && input[i + 1] == '\n') ++i;
      continue;
    }
    current.push_back(c);
    pending = true;
  }
  if (pending) lines.push_back(current);
  return lines;
}
