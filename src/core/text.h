#pragma once
// Program texts are byte strings in code page 936: a byte from 0x80 up starts a
// two-byte character. Positions are 1-based byte positions and a failed search
// gives -1. Searches, replacements, case maps and splits step over two-byte
// characters, so the second byte of a Chinese character is never taken for ASCII.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo {

// A text holds no zero byte; a byte string may. Both are plain std::string.
using Text = std::string;
using Bytes = std::string;

constexpr bool is_lead_byte(unsigned char c) { return c >= 0x80; }

constexpr char ascii_lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the text starts with `start`, ASCII letters in either case.
inline bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (ascii_lower_char(text[i]) != ascii_lower_char(start[i])) return false;
  }
  return true;
}

inline bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_ignoring_case(a, b);
}

int length_of(std::string_view text);
Text left_part(std::string_view text, int count);
Text mid_part(std::string_view text, int start, int count);

int find_in_text(std::string_view text, std::string_view sought, int start = 1, bool ignore_case = false);

Text ascii_upper(std::string_view text);
Text ascii_lower(std::string_view text);
Text trim_spaces(std::string_view text);
Text remove_spaces(std::string_view text);

Text replace_every(std::string_view text, std::string_view sought, std::string_view replacement = {},
                   bool case_sensitive = true);
std::vector<Text> split_on(std::string_view text, std::string_view separator);

std::int32_t to_integer(std::string_view text);

Text bytes_to_text(std::string_view bytes);
Bytes replace_bytes(std::string_view bytes, std::string_view sought, std::string_view replacement = {});

}  // namespace mirevo
