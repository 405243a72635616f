#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace mirevo {
namespace {

constexpr unsigned char fullwidth_lead = 0xA1;  // A1 A1 is the full-width space

bool matches_at(std::string_view text, std::size_t at, std::string_view sought, bool ignore_case) {
  if (!ignore_case) return text.compare(at, sought.size(), sought) == 0;
  return starts_with_ignoring_case(text.substr(at), sought);
}

std::size_t char_width(std::string_view text, std::size_t at) {
  return is_lead_byte(static_cast<unsigned char>(text[at])) ? 2 : 1;
}

bool is_space_at(std::string_view text, std::size_t at) {
  if (text[at] == ' ') return true;
  return static_cast<unsigned char>(text[at]) == fullwidth_lead && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) == fullwidth_lead;
}

// Whether a character starts at `at`, given that one starts at `known`.
// A byte below 0x80 always ends a character, alone or as a second byte, so
// only the run of lead-range bytes just before `at` decides: characters
// pair them off from its start. Walking there from `known` costs a byte at
// a time across the whole page.
bool starts_character(std::string_view text, std::size_t known, std::size_t at) {
  std::size_t run_start = at;
  while (run_start > known && is_lead_byte(static_cast<unsigned char>(text[run_start - 1]))) --run_start;
  return (at - run_start) % 2 == 0;
}

// The first byte from `at` on that is an ASCII space or a lead byte, eight
// bytes at a time: in long ASCII runs nothing else needs a look.
std::size_t next_space_or_lead(std::string_view text, std::size_t at) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high_bits = 0x8080808080808080;
  constexpr std::uint64_t spaces = 0x2020202020202020;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    const std::uint64_t spaces_zeroed = word ^ spaces;
    const std::uint64_t has_space = (spaces_zeroed - ones) & ~spaces_zeroed & high_bits;
    if ((has_space | (word & high_bits)) != 0) break;
  }
  while (at < text.size() && text[at] != ' ' && !is_lead_byte(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

template <char From, char To>
Text map_ascii_letters(std::string_view text) {
  Text out(text);
  for (std::size_t i = 0; i < out.size(); i += char_width(out, i)) {
    if (out[i] >= From && out[i] <= static_cast<char>(From + 25))
      out[i] = static_cast<char>(out[i] - From + To);
  }
  return out;
}

}  // namespace

int length_of(std::string_view text) { return static_cast<int>(text.size()); }

Text left_part(std::string_view text, int count) {
  if (count <= 0) return {};
  return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text mid_part(std::string_view text, int start, int count) {
  if (start < 1 || start > length_of(text) || count <= 0) return {};
  return Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

int find_in_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  std::size_t from = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  // A start on the second byte of a character: that byte is no hit of its own.
  if (from < text.size() && !starts_character(text, 0, from)) ++from;
  if (from >= text.size()) return -1;
  if (sought.empty()) return 1;
  if (ignore_case) {
    for (std::size_t at = from; at + sought.size() <= text.size();) {
      if (matches_at(text, at, sought, true)) return static_cast<int>(at + 1);
      at += char_width(text, at);
    }
    return -1;
  }
  // The library's search is many times faster on long pages; a hit that
  // starts inside a two-byte character is passed over, and the search goes
  // on from the next byte, where a character starts.
  for (std::size_t at = from;;) {
    const std::size_t hit = text.find(sought, at);
    if (hit == std::string_view::npos) return -1;
    if (starts_character(text, at, hit)) return static_cast<int>(hit + 1);
    at = hit + 1;
  }
}

Text ascii_upper(std::string_view text) { return map_ascii_letters<'a', 'A'>(text); }
Text ascii_lower(std::string_view text) { return map_ascii_letters<'A', 'a'>(text); }

Text trim_spaces(std::string_view text) {
  // Walk by characters: leading spaces, then the rest, remembering where the
  // last non-space character ends. A lone lead byte at the end is dropped.
  std::size_t at = 0;
  while (at < text.size() && is_space_at(text, at)) at += char_width(text, at);
  const std::size_t begin = at;
  std::size_t end = begin;
  while (at < text.size()) {
    const std::size_t width = char_width(text, at);
    if (at + width > text.size()) {
      end = at;  // a lone lead byte goes instead of the trailing spaces
      break;
    }
    const bool space = is_space_at(text, at);
    at += width;
    if (!space) end = at;
  }
  return Text(text.substr(begin, end - begin));
}

Text remove_spaces(std::string_view text) {
  // Runs of kept bytes are copied whole; a character is looked at alone only
  // where a space may be.
  Text out;
  out.reserve(text.size());
  std::size_t run_start = 0;
  std::size_t at = 0;
  while ((at = next_space_or_lead(text, at)) < text.size()) {
    if (text[at] == ' ') {
      out.append(text, run_start, at - run_start);
      run_start = ++at;
      continue;
    }
    if (at + 1 == text.size()) break;  // lone lead byte at the very end
    if (is_space_at(text, at)) {
      out.append(text, run_start, at - run_start);
      run_start = at + 2;
    }
    at += 2;
  }
  out.append(text, run_start, at - run_start);
  return out;
}

Text replace_every(std::string_view text, std::string_view sought, std::string_view replacement,
                   bool case_sensitive) {
  if (text.empty() || sought.empty()) return Text(text);
  Text out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at + sought.size() <= text.size()) {
    if (matches_at(text, at, sought, !case_sensitive)) {
      out.append(replacement);
      at += sought.size();
    } else {
      const std::size_t width = std::min(char_width(text, at), text.size() - at);
      out.append(text.substr(at, width));
      at += width;
    }
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

std::vector<Text> split_on(std::string_view text, std::string_view separator) {
  std::vector<Text> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {Text(text)};
  std::size_t piece_start = 0;
  std::size_t at = 0;
  while (at + separator.size() <= text.size()) {
    if (text.compare(at, separator.size(), separator) == 0) {
      pieces.emplace_back(text.substr(piece_start, at - piece_start));
      at += separator.size();
      piece_start = at;
    } else {
      at += char_width(text, at);
    }
  }
  if (piece_start < text.size()) pieces.emplace_back(text.substr(piece_start));
  return pieces;
}

std::int32_t to_integer(std::string_view text) {
  // Full-width forms first, as the platform's conversion does.
  Text narrow;
  narrow.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (!is_lead_byte(lead) || at + 1 >= text.size()) {
      narrow.push_back(text[at++]);
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[at + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      narrow.push_back(static_cast<char>(trail - 0xA1 + 0x21));
    } else if (lead == 0xA1 && trail == 0xA1) {
      narrow.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      narrow.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      narrow.push_back('*');
    } else {
      narrow.append(text.substr(at, 2));
    }
    at += 2;
  }
  std::size_t at = 0;
  while (at < narrow.size() && (narrow[at] == ' ' || (narrow[at] >= '\t' && narrow[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < narrow.size() && (narrow[at] == '+' || narrow[at] == '-')) negative = narrow[at++] == '-';
  std::uint32_t value = 0;  // wraps modulo 2^32 instead of failing
  for (; at < narrow.size() && narrow[at] >= '0' && narrow[at] <= '9'; ++at) {
    value = value * 10u + static_cast<std::uint32_t>(narrow[at] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

Text bytes_to_text(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

Bytes replace_bytes(std::string_view bytes, std::string_view sought, std::string_view replacement) {
  if (bytes.empty() || sought.empty()) return Bytes(bytes);
  Bytes out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  for (std::size_t hit; (hit = bytes.find(sought, at)) != std::string_view::npos; at = hit + sought.size()) {
    out.append(bytes.substr(at, hit - at));
    out.append(replacement);
  }
  out.append(bytes.substr(at));
  return out;
}

}  // namespace mirevo
