#include "core/two_byte_rows.h"

#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include "core/icu_converter.h"

namespace mirevo {

// Each pair is converted alone with the stop callback: a pair that ICU
// would substitute, or read only together with the next bytes, is left to
// the converter.
std::unique_ptr<TwoByteRows::Row> TwoByteRows::build_row(unsigned char lead) {
  const Converter converter = open_converter(program_code_page);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

  auto row = std::make_unique<Row>();
  for (unsigned trail = first_trail; trail <= 0xFE; ++trail) {
    TwoByteUtf8& entry = (*row)[trail - first_trail];
    entry = {};
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const char* source = pair;
    UChar units[4];
    UChar* target = units;
    status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter.get());
    ucnv_toUnicode(converter.get(), &target, units + 4, &source, pair + 2, nullptr, true, &status);
    if (U_FAILURE(status) || source != pair + 2 || target == units) continue;
    int32_t size = 0;
    u_strToUTF8(entry.bytes, sizeof entry.bytes, &size, units, static_cast<int32_t>(target - units), &status);
    if (U_SUCCESS(status) && size <= static_cast<int32_t>(sizeof entry.bytes))
      entry.size = static_cast<std::uint8_t>(size);
  }
  return row;
}

TwoByteRows& two_byte_rows() {
  thread_local TwoByteRows rows;
  return rows;
}

}  // namespace mirevo
