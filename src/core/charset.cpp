#include "core/charset.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/byte_scan.h"
#include "core/icu_converter.h"
#include "core/two_byte_rows.h"

namespace mirevo {
namespace {

// Opening a converter costs far more than a short conversion: keep one per thread.
UConverter* program_converter() {
  thread_local Converter converter(open_converter(program_code_page));
  return converter.get();
}

UConverter* utf8_converter() {
  thread_local Converter converter(open_converter("UTF-8"));
  return converter.get();
}

// Runs `convert(target, limit, status)` until it has no more to write.
// Converting through a small buffer into reserved space touches only the
// bytes the text needs: zero-filling a worst-case buffer cost more than the
// conversion itself on large pages.
template <typename Convert>
void collect_output(std::string& out, Convert convert) {
  char chunk[16384];
  UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
  while (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    char* target = chunk;
    convert(&target, chunk + sizeof chunk, &status);
    out.append(chunk, static_cast<std::size_t>(target - chunk));
  }
}

// One converter's bytes into another's through ICU's pivot, with no UTF-16
// copy of the whole text in between.
void convert_between(UConverter* to, UConverter* from, std::string_view source, std::string& out) {
  const char* next = source.data();
  const char* const end = source.data() + source.size();
  UChar pivot[1024];
  UChar* pivot_source = pivot;
  UChar* pivot_target = pivot;
  bool reset = true;
  collect_output(out, [&](char** target, char* limit, UErrorCode* status) {
    ucnv_convertEx(to, from, target, limit, &next, end, pivot, &pivot_source, &pivot_target,
                   pivot + std::size(pivot), reset, true, status);
    reset = false;
  });
}

}  // namespace

Text gb18030_from_utf16(std::u16string_view utf16) {
  utf16 = utf16.substr(0, utf16.find(u'\0'));
  if (utf16.empty()) return {};
  UConverter* converter = program_converter();
  ucnv_resetFromUnicode(converter);
  const UChar* next = utf16.data();
  const UChar* const end = utf16.data() + utf16.size();
  Text out;
  out.reserve(utf16.size() * 2);
  collect_output(out, [&](char** target, char* limit, UErrorCode* status) {
    ucnv_fromUnicode(converter, target, limit, &next, end, nullptr, true, status);
  });
  return out;
}

Text gb18030_from_utf8(Utf8View text) {
  const std::string_view utf8 = text.bytes().substr(0, text.bytes().find('\0'));
  Text out;
  out.reserve(utf8.size());
  convert_between(program_converter(), utf8_converter(), utf8, out);
  return out;
}

std::u16string utf16_from_gb18030(std::string_view gbk) {
  if (gbk.empty()) return {};
  UConverter* converter = program_converter();
  ucnv_resetToUnicode(converter);
  std::u16string out(gbk.size(), u'\0');  // never more units than bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), gbk.data(),
                                       static_cast<int32_t>(gbk.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::size_t append_utf8_of_short_characters(std::string_view gbk, std::string& out) {
  constexpr std::size_t chunk = 4096;
  // Two bytes in give at most four out; the last pair may pass a chunk's end
  // by one byte, and every entry and ASCII word is copied whole.
  char block[2 * chunk + 8];
  TwoByteRows& rows = two_byte_rows();
  std::size_t i = 0;
  while (i < gbk.size()) {
    const std::size_t stop = std::min(gbk.size(), i + chunk);
    char* write = block;
    bool handled = true;
    while (i < stop) {
      const auto byte = static_cast<unsigned char>(gbk[i]);
      if (byte < 0x80) {
        // A word at a time, copied whole and counted up to its first byte
        // that is not ASCII: the runs in an address are short, too short to
        // be worth a call to memcpy.
        for (std::uint64_t word = 0; i + sizeof word <= stop;) {
          std::memcpy(&word, gbk.data() + i, sizeof word);
          std::memcpy(write, &word, sizeof word);
          const std::size_t ascii = ascii_bytes_in_word(word);
          i += ascii;
          write += ascii;
          if (ascii < sizeof word) break;
        }
        while (i < stop && static_cast<unsigned char>(gbk[i]) < 0x80) *write++ = gbk[i++];
        continue;
      }
      const auto trail = i + 1 < gbk.size() ? static_cast<unsigned char>(gbk[i + 1]) : 0;
      if (byte == 0x80 || byte == 0xFF || trail < 0x40 || trail == 0xFF) {
        handled = false;
        break;
      }
      const TwoByteUtf8& entry = rows.entry(byte, trail);
      if (entry.size == 0) {
        handled = false;
        break;
      }
      std::memcpy(write, entry.bytes, sizeof entry.bytes);
      write += entry.size;
      i += 2;
    }
    out.append(block, static_cast<std::size_t>(write - block));
    if (!handled) return i;
  }
  return gbk.size();
}

void append_utf8_from_gb18030(std::string_view gbk, std::string& out) {
  // Every character before the first one the table does not hold is
  // complete, so the converter starts there exactly as it would have in context.
  const std::size_t done = append_utf8_of_short_characters(gbk, out);
  if (done < gbk.size()) convert_between(utf8_converter(), program_converter(), gbk.substr(done), out);
}

Utf8 utf8_from_gb18030(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  append_utf8_from_gb18030(gbk, out);
  return Utf8(std::move(out));
}

bool is_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  for (std::int64_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

bool has_no_four_byte_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_lead_byte(static_cast<unsigned char>(text[i]))) continue;
    // A four-byte sequence is the only one whose second byte is a digit.
    if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') return false;
    ++i;
  }
  return true;
}

}  // namespace mirevo
