#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "links/base64.h"
#include "links/base64_tables.h"
#include "links/output_buffer.h"

namespace mirevo {
namespace {

using namespace base64_detail;

// Encoded block by block in a buffer that stays in the cache, then appended.
constexpr std::size_t triples_per_block = 4096;

void put_quad(std::uint32_t triple, char* out) {
  std::memcpy(out, pair_of[triple >> 12].data(), 2);
  std::memcpy(out + 2, pair_of[triple & 0xFFF].data(), 2);
}

// Reads each triple with one four-byte load, so the last triple of the run,
// which may end the input, is read byte by byte.
void encode_triples(const unsigned char* in, std::size_t triples, char* out) {
  for (std::size_t i = 1; i < triples; ++i, in += 3, out += 4) {
    std::uint32_t word;
    std::memcpy(&word, in, 4);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
    put_quad(word >> 8, out);
  }
  put_quad((std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2], out);
}

}  // namespace

Text base64_encode(std::string_view bytes) {
  Text out = reserved_output(4 * ((bytes.size() + 2) / 3));
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char block[4 * triples_per_block];
  for (std::size_t triples = bytes.size() / 3; triples > 0;) {
    const std::size_t count = std::min(triples, triples_per_block);
    encode_triples(in, count, block);
    out.append(block, 4 * count);
    in += 3 * count;
    triples -= count;
  }
  const std::size_t rest = bytes.size() % 3;
  if (rest > 0) {
    const std::uint32_t value = (std::uint32_t{in[0]} << 16) | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
    out += alphabet[value >> 18];
    out += alphabet[(value >> 12) & 63];
    out += rest == 2 ? alphabet[(value >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace mirevo
