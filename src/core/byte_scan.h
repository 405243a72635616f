#pragma once
// Scanning bytes many at a time: eight as one word, or sixteen side by side.
// The readers of long texts (pages, pasted lists of links) spend their time
// here; nothing in it knows what the bytes mean beyond ASCII.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mirevo {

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
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

}  // namespace mirevo
