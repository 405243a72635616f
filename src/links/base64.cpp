#include "links/base64.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#include "links/base64_tables.h"
#include "links/output_buffer.h"

namespace mirevo {
namespace {

using namespace base64_detail;

std::atomic<EventPump> installed_pump{nullptr};

// Events run once per block of groups rather than once per group: an indirect
// call every four characters would cost more than the decoding itself, and a
// block (about 16 KiB of input) still takes only microseconds.
constexpr std::size_t groups_per_pump = 4096;

void pump_events() {
  if (const EventPump pump = installed_pump.load(std::memory_order_relaxed)) pump();
}

void put_group(std::uint32_t value, char* out) {
  out[0] = static_cast<char>(value >> 16);
  out[1] = static_cast<char>(value >> 8);
  out[2] = static_cast<char>(value);
}

// Writes the three bytes with one four-byte store; the fourth byte lands on the
// next group's place, so only groups that have one may use it.
void put_group_with_spare_byte(std::uint32_t value, char* out) {
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint32_t bytes_in_order = __builtin_bswap32(value << 8);
    std::memcpy(out, &bytes_in_order, 4);
  } else {
    put_group(value, out);
  }
}

// Decodes one group by the lenient rules: places beyond the end of the text
// count as "A"; a byte outside the alphabet ends the group, and it and the
// places after it count as zero. Returns the 1-based place where the group
// stopped, or 0 when all four places were read.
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

// A group of four alphabet characters takes the table path, any other the lenient one.
void decode_whole_groups(const unsigned char* in, std::size_t groups, char* out) {
  for (std::size_t i = 0; i < groups; ++i, in += 4, out += 3) {
    const std::uint32_t value = placed_sextet[0][in[0]] | placed_sextet[1][in[1]] |
                                placed_sextet[2][in[2]] | placed_sextet[3][in[3]];
    if (value & outside_group) {
      decode_lenient_group(in, 4, out);
    } else {
      put_group_with_spare_byte(value, out);
    }
  }
}

// The groups before the last one, with the events pumped after every full block.
void decode_leading_groups(const unsigned char* in, std::size_t groups, char* out) {
  while (groups > 0) {
    const std::size_t block = std::min(groups, groups_per_pump);
    decode_whole_groups(in, block, out);
    in += 4 * block;
    out += 3 * block;
    groups -= block;
    if (block == groups_per_pump) pump_events();
  }
}

// Spaces, the full-width space and CR LF pairs are removed before decoding;
// so is a lone lead byte at the very end. Text without a space byte, a CR or
// any byte from 0x80 up has none of them, and most links are such text.
bool needs_cleaning(std::string_view text) {
  constexpr std::size_t chunk = 4096;
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    const std::string_view part = text.substr(at, chunk);
    unsigned found = 0;
    for (const char c : part) {
      const auto byte = static_cast<unsigned char>(c);
      found |= static_cast<unsigned>(byte == ' ') | static_cast<unsigned>(byte == '\r') |
               static_cast<unsigned>(byte >= 0x80);
    }
    if (found) return true;
  }
  return false;
}

Bytes decode_clean_text(std::string_view text) {
  const std::size_t groups = (text.size() + 3) / 4;
  if (groups == 0) return {};
  Bytes out = output_buffer(groups * 3);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  decode_leading_groups(in, groups - 1, out.data());

  const std::size_t last = groups - 1;
  const int stopped_at = decode_lenient_group(in + 4 * last, text.size() - 4 * last, &out[3 * last]);
  pump_events();
  // A group stopped at place c carries c - 1 characters and keeps c - 2 bytes;
  // stopped at its first place it carries nothing and drops its own three bytes
  // only, never one of the group before.
  const std::size_t dropped = stopped_at == 0 ? 0 : stopped_at == 1 ? 3 : static_cast<std::size_t>(5 - stopped_at);
  out.erase(out.size() - dropped);
  return out;
}

}  // namespace

void set_event_pump(EventPump pump) { installed_pump.store(pump, std::memory_order_relaxed); }

Text base64_encode(std::string_view bytes) {
  const std::size_t triples = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  Text out = output_buffer(4 * ((bytes.size() + 2) / 3));
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* to = out.data();
  for (std::size_t i = 0; i < triples; ++i, in += 3, to += 4) {
    const std::uint32_t value = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    std::memcpy(to, pair_of[value >> 12].data(), 2);
    std::memcpy(to + 2, pair_of[value & 0xFFF].data(), 2);
  }
  if (rest > 0) {
    const std::uint32_t value = (std::uint32_t{in[0]} << 16) | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
    to[0] = alphabet[value >> 18];
    to[1] = alphabet[(value >> 12) & 63];
    to[2] = rest == 2 ? alphabet[(value >> 6) & 63] : '=';
    to[3] = '=';
  }
  return out;
}

Bytes base64_decode(std::string_view text) {
  if (!needs_cleaning(text)) return decode_clean_text(text);
  const Text cleaned = replace_every(remove_spaces(text), "\r\n");
  return decode_clean_text(cleaned);
}

}  // namespace mirevo
