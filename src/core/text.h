#pragma once
// Program texts are byte strings in code page 936: a byte from 0x80 up starts a
// two-byte character. Positions are 1-based byte positions and a failed search
// gives -1. Searches, replacements, case maps and splits step over two-byte
// characters, so the second byte of a Chinese character is never taken for ASCII.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo {

// A text holds no zero byte; a byte string may. Both are plain std::string.
using Text = std::string;
using Bytes = std::string;

constexpr bool is_lead_byte(unsigned char c) { return c >= 0x80; }

// For looking at eight bytes at a time: 1 and 0x80 in every byte of a word.
inline constexpr std::uint64_t ones_in_each_byte = 0x0101010101010101u;
inline constexpr std::uint64_t high_bit_of_each_byte = 0x80 * ones_in_each_byte;

// Sixteen bytes side by side: the compiler's vector extension, SSE2 or NEON
// instructions. A comparison gives each lane all ones or zero.
using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));

inline SixteenBytes sixteen_bytes_at(std::string_view text, std::size_t at) {
  SixteenBytes lanes;
  std::memcpy(&lanes, text.data() + at, sizeof lanes);
  return lanes;
}

// Whether any lane of a comparison's result is true.
template <typename Lanes>
bool any_lane(const Lanes& mask) {
  static_assert(sizeof mask == 16);
  std::uint64_t halves[2];
  std::memcpy(halves, &mask, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Whether any byte of the text passes `byte_test`; `word_test` answers the
// same for eight bytes read as one word, so most of the text is looked at
// eight bytes at a time.
template <typename WordTest, typename ByteTest>
bool any_byte(std::string_view text, WordTest word_test, ByteTest byte_test) {
  std::size_t i = 0;
  for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
    std::memcpy(&word, text.data() + i, sizeof word);
    if (word_test(word)) return true;
  }
  for (; i < text.size(); ++i) {
    if (byte_test(static_cast<unsigned char>(text[i]))) return true;
  }
  return false;
}

// How many bytes of a word read from memory come before the first one from
// 0x80 up: 8 when none is.
inline std::size_t ascii_bytes_in_word(std::uint64_t word) {
  const std::uint64_t high = word & high_bit_of_each_byte;
  if (high == 0) return sizeof word;
  // The first byte in memory is the lowest one on a little-endian machine.
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(high)) / 8;
  return static_cast<std::size_t>(std::countl_zero(high)) / 8;
}

// Where the run of ASCII bytes that starts at `from` ends: the position of the
// next byte from 0x80 up, or the text's size. Reads eight bytes at a time.
inline std::size_t ascii_run_end(std::string_view text, std::size_t from = 0) {
  std::size_t i = from;
  for (std::uint64_t word = 0; i + sizeof word <= text.size(); i += sizeof word) {
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::size_t ascii = ascii_bytes_in_word(word);
    if (ascii < sizeof word) return i + ascii;
  }
  while (i < text.size() && !is_lead_byte(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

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
