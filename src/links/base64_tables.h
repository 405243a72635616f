#pragma once
// Lookup tables for the Base64 codec, built at compile time from the alphabet.
#include <array>
#include <cstdint>
#include <string_view>

namespace mirevo::base64_detail {

inline constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

inline constexpr std::uint8_t not_in_alphabet = 0xFF;

// Value of each byte, or not_in_alphabet ("=" and every byte from 0x80 up included).
inline constexpr std::array<std::uint8_t, 256> sextet_of = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(not_in_alphabet);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

// The four characters of a group, each already moved to where its six bits land
// in the 24-bit group value; a byte outside the alphabet sets bit 24, which no
// valid character touches, so one OR over the four tells a clean group.
inline constexpr std::uint32_t outside_group = 1u << 24;

inline constexpr std::array<std::array<std::uint32_t, 256>, 4> placed_sextet = [] {
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  for (std::size_t place = 0; place < 4; ++place) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const std::uint8_t value = sextet_of[byte];
      tables[place][byte] =
          value == not_in_alphabet ? outside_group : static_cast<std::uint32_t>(value) << (18 - 6 * place);
    }
  }
  return tables;
}();

// Two characters for every 12-bit value, so the encoder writes a group in two stores.
inline constexpr std::array<std::array<char, 2>, 4096> pair_of = [] {
  std::array<std::array<char, 2>, 4096> table{};
  for (std::size_t v = 0; v < 4096; ++v) table[v] = {alphabet[v >> 6], alphabet[v & 63]};
  return table;
}();

}  // namespace mirevo::base64_detail
