/*
 * Joins lines with LF and splits text back into its non-blank lines, keeping each line's own
 * spaces.
 */
#include "window_logic/text_lines.h"

namespace mirevo {

Text join_lines(const std::vector<Text>& lines) {
  Text out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::vector<Text> non_empty_lines(std::string_view text) {
  std::vector<Text> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!trim_spaces(line).empty()) lines.emplace_back(line);
    // Without a final LF, end is already the size and end + 1 would overrun it: "a\nb" drops 2
    // bytes, then 1.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

}  // namespace mirevo
