#pragma once
// UTF-8 for the two-byte characters of the program's code page, asked of ICU
// one lead byte's row at a time the first time a row is met. Nearly every
// non-ASCII character of a link is one of these: a lookup is far cheaper than
// a converter call per text.
#include <array>
#include <cstdint>
#include <memory>

namespace mirevo {

struct TwoByteUtf8 {
  char bytes[7];
  std::uint8_t size;  // 0: not a mapped character on its own; ask the converter
};

class TwoByteRows {
 public:
  // The entry for the pair `lead`, `trail`; lead 0x81..0xFE, trail 0x40..0xFE.
  const TwoByteUtf8& entry(unsigned char lead, unsigned char trail) {
    auto& row = rows_[lead - first_lead];
    if (!row) row = build_row(lead);
    return (*row)[trail - first_trail];
  }

 private:
  static constexpr unsigned first_lead = 0x81;
  static constexpr unsigned first_trail = 0x40;
  using Row = std::array<TwoByteUtf8, 0xFE - first_trail + 1>;

  static std::unique_ptr<Row> build_row(unsigned char lead);

  std::array<std::unique_ptr<Row>, 0xFE - first_lead + 1> rows_;
};

// This thread's rows: ICU converters are not shared between threads either.
TwoByteRows& two_byte_rows();

}  // namespace mirevo
