#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/byte_scan.h"
#include "links/base64.h"
#include "links/base64_tables.h"
#include "links/output_buffer.h"

namespace mirevo {
namespace {

using namespace base64_detail;

// A block is 16 KiB of input (see decode_groups).
constexpr std::size_t groups_per_block = 4096;

const unsigned char* as_bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

void put_group(std::uint32_t value, char* out) {
  out[0] = static_cast<char>(value >> 16);
  out[1] = static_cast<char>(value >> 8);
  out[2] = static_cast<char>(value);
}

// Writes the three bytes with one four-byte store; the fourth byte lands where
// the next group goes, so the buffer needs one spare byte at its end.
void put_group_with_spare_byte(std::uint32_t value, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint32_t bytes_in_order = __builtin_bswap32(value << 8);
    std::memcpy(out, &bytes_in_order, 4);
  } else {
    put_group(value, out);
  }
}

// One group by the lenient rules: places beyond the end of the text count as
// "A"; a byte outside the alphabet ends the group, and it and the places after
// it count as zero. Returns the 1-based place where the group stopped, or 0
// when all four places were read.
int decode_lenient_group(const unsigned char* group, std::size_t available, char* out) {
  std::uint32_t value = 0;
  int stopped_at = 0;
  for (std::size_t place = 0; place < 4 && place < available; ++place) {
    const std::uint8_t sextet = sextet_of[group[place]];
    if (sextet == not_in_alphabet) {
      stopped_at = static_cast<int>(place) + 1;
      break;
    }
    value |= static_cast<std::uint32_t>(sextet) << (18 - 6 * place);
  }
  put_group(value, out);
  return stopped_at;
}

// A group of four alphabet characters takes the table path, any other the
// lenient one. Returns whether every group took the table path.
bool decode_whole_groups(const unsigned char* in, std::size_t groups, char* out) {
  std::uint32_t seen = 0;
  for (std::size_t i = 0; i < groups; ++i, in += 4, out += 3) {
    const std::uint32_t value =
        placed_sextet[0][in[0]] | placed_sextet[1][in[1]] | placed_sextet[2][in[2]] | placed_sextet[3][in[3]];
    seen |= value;
    if (value & outside_group) {
      decode_lenient_group(in, 4, out);
    } else {
      put_group_with_spare_byte(value, out);
    }
  }
  return (seen & outside_group) == 0;
}

// Whether the last group is characters of the alphabet, then padding only.
bool is_plain_last_group(std::string_view last) {
  std::size_t at = 0;
  while (at < last.size() && sextet_of[static_cast<unsigned char>(last[at])] != not_in_alphabet) ++at;
  return last.find_first_not_of('=', at) == std::string_view::npos;
}

// Spaces, the full-width space and CR LF pairs are removed before decoding, and
// so is a lone lead byte at the very end. Text without a space byte, a CR or
// any byte from 0x80 up has none of them, and nearly every link is such text.
bool needs_cleaning(std::string_view text) {
  constexpr std::uint64_t ones = ones_in_each_byte;
  return any_byte(
      text,
      [](std::uint64_t word) {
        // Once no byte is from 0x80 up, a byte equal to ' ' or CR is the one
        // whose XOR with it is zero, and the zero-byte test is exact.
        const std::uint64_t space = word ^ (' ' * ones);
        const std::uint64_t cr = word ^ ('\r' * ones);
        return ((word | ((space - ones) & ~space) | ((cr - ones) & ~cr)) & high_bit_of_each_byte) != 0;
      },
      [](unsigned char byte) { return byte == ' ' || byte == '\r' || byte >= 0x80; });
}

// What decoding gives up on: nothing; text that needs cleaning first (see
// needs_cleaning); or any text but plain Base64, padding only in its last group.
enum class GiveUp { never, unless_clean, unless_plain };

// Decodes block by block into a buffer that stays in the cache, then appends
// the block. Each block is checked while it is in the cache anyway; the first
// one that `give_up` refuses ends the attempt.
std::optional<Bytes> decode_groups(std::string_view text, GiveUp give_up) {
  const bool check_cleaning = give_up == GiveUp::unless_clean;
  const std::size_t groups = (text.size() + 3) / 4;
  if (groups == 0) return Bytes{};
  Bytes out = reserved_output(3 * groups);
  char block[3 * groups_per_block + 1];

  std::size_t at = 0;  // where the next group starts
  for (std::size_t leading = groups - 1; leading > 0;) {
    const std::size_t count = std::min(leading, groups_per_block);
    const std::string_view part = text.substr(at, 4 * count);
    if (check_cleaning && needs_cleaning(part)) return std::nullopt;
    const bool plain = decode_whole_groups(as_bytes(part), count, block);
    if (give_up == GiveUp::unless_plain && !plain) return std::nullopt;
    out.append(block, 3 * count);
    at += part.size();
    leading -= count;
  }

  const std::string_view last = text.substr(at);
  if (check_cleaning && needs_cleaning(last)) return std::nullopt;
  if (give_up == GiveUp::unless_plain && !is_plain_last_group(last)) return std::nullopt;
  const int stopped_at = decode_lenient_group(as_bytes(last), last.size(), block);
  // Stopped at place c, the last group carries c - 1 characters and keeps c - 2
  // bytes; stopped at its first place it keeps none, and takes no byte of the
  // group before with it.
  const std::size_t kept = stopped_at == 0 ? 3 : static_cast<std::size_t>(std::max(stopped_at - 2, 0));
  out.append(block, kept);
  return out;
}

}  // namespace

Bytes base64_decode_gathered(std::string_view text) { return *decode_groups(text, GiveUp::never); }

std::optional<Bytes> base64_decode_plain(std::string_view text) {
  return decode_groups(text, GiveUp::unless_plain);
}

Bytes base64_decode(std::string_view text) {
  if (auto decoded = decode_groups(text, GiveUp::unless_clean)) return *std::move(decoded);
  const Text cleaned = replace_every(remove_spaces(text), "\r\n");
  return *decode_groups(cleaned, GiveUp::never);
}

}  // namespace mirevo
