#include "core/charset.h"

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace mirevo {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

UConverter* open_converter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* opened = ucnv_open(name, &status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no converter for ") + name);
  return opened;
}

// Opening a converter costs far more than a short conversion: keep one per thread.
UConverter* gbk_converter() {
  thread_local Converter converter = [] {
    Converter opened(open_converter("windows-936"));
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    return opened;
  }();
  return converter.get();
}

UConverter* utf8_converter() {
  thread_local Converter converter(open_converter("UTF-8"));
  return converter.get();
}

// Characters that are composed, never reordered and never composed with a
// neighbour (NFC quick check "yes", combining class 0). A text made of them
// alone is its own NFC form. U+FFFD is left out because spanUTF8 reads every
// ill-formed sequence as U+FFFD: such text takes the careful way.
const icu::UnicodeSet& inert_characters() {
  static const icu::UnicodeSet set = [] {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeSet inert(icu::UnicodeString(u"[[:NFC_QC=Yes:]&[:ccc=0:]-[\\uFFFD]]"), status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no normalization properties");
    inert.freeze();  // frozen: fast spans, and safe to share between threads
    return inert;
  }();
  return set;
}

bool is_inert_utf8(std::string_view utf8) {
  // ICU takes 32-bit lengths; a longer text goes the chunked way.
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const auto length = static_cast<int32_t>(utf8.size());
  return inert_characters().spanUTF8(utf8.data(), length, USET_SPAN_CONTAINED) == length;
}

// Runs `convert(target, limit, status)` until it has no more to write.
// Converting through a small buffer into reserved space touches only the
// bytes the text needs: zero-filling a worst-case buffer cost more than the
// conversion itself on large pages.
template <typename Convert>
Text collect_output(std::size_t expected_size, Convert convert) {
  Text out;
  out.reserve(expected_size);
  char chunk[16384];
  UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
  while (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    char* target = chunk;
    convert(&target, chunk + sizeof chunk, &status);
    out.append(chunk, static_cast<std::size_t>(target - chunk));
  }
  if (U_FAILURE(status)) return {};
  return out;
}

const icu::Normalizer2& nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no NFC normalizer");
  return *normalizer;
}

// The text in NFC: the input itself when the quick check finds it composed
// already (most pages), otherwise a composed copy kept in `storage`.
std::u16string_view composed(std::u16string_view utf16, std::u16string& storage) {
  const icu::UnicodeString source(false, utf16.data(), static_cast<int32_t>(utf16.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2& normalizer = nfc();
  const int32_t composed_prefix = normalizer.spanQuickCheckYes(source, status);
  if (U_FAILURE(status) || composed_prefix == source.length()) return utf16;
  icu::UnicodeString result(source, 0, composed_prefix);
  normalizer.normalizeSecondAndAppend(result, source.tempSubString(composed_prefix), status);
  if (U_FAILURE(status)) return utf16;
  storage.assign(result.getBuffer(), static_cast<std::size_t>(result.length()));
  return storage;
}

// Where a chunk of UTF-8 may end: before the lead byte of the last character,
// so that no valid sequence is split between two conversions.
std::size_t chunk_end(std::string_view utf8, std::size_t limit) {
  if (limit >= utf8.size()) return utf8.size();
  std::size_t end = limit;
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++back)
    --end;
  return end > 0 ? end : limit;
}

// The conversion itself, for a text without NUL characters.
Text gbk_from_units(std::u16string_view utf16) {
  if (utf16.empty()) return {};
  std::u16string composed_storage;
  const std::u16string_view source = composed(utf16, composed_storage);
  UConverter* converter = gbk_converter();
  ucnv_resetFromUnicode(converter);
  const UChar* next = source.data();
  const UChar* const end = source.data() + source.size();
  return collect_output(source.size() * 2, [&](char** target, char* limit, UErrorCode* status) {
    ucnv_fromUnicode(converter, target, limit, &next, end, nullptr, true, status);
  });
}

// UTF-8 made of inert characters only, straight to code page 936: ICU reads
// UTF-8 directly into its double-byte tables, with no UTF-16 copy between.
Text gbk_from_inert_utf8(std::string_view utf8) {
  UConverter* const gbk = gbk_converter();
  UConverter* const utf8_reader = utf8_converter();
  const char* next = utf8.data();
  const char* const end = utf8.data() + utf8.size();
  UChar pivot[1024];
  UChar* pivot_source = pivot;
  UChar* pivot_target = pivot;
  bool reset = true;
  return collect_output(utf8.size(), [&](char** target, char* limit, UErrorCode* status) {
    ucnv_convertEx(gbk, utf8_reader, target, limit, &next, end, pivot, &pivot_source, &pivot_target,
                   pivot + std::size(pivot), reset, true, status);
    reset = false;
  });
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view utf8) {
  // Chunks through a small buffer into reserved space, for the same reason
  // as in gbk_from_units above.
  std::u16string out;
  out.reserve(utf8.size());  // never more units than bytes
  UChar chunk[8192];
  while (!utf8.empty()) {
    const std::size_t take = chunk_end(utf8, sizeof chunk / sizeof chunk[0]);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(chunk, static_cast<int32_t>(sizeof chunk / sizeof chunk[0]), &length, utf8.data(),
                         static_cast<int32_t>(take), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.append(chunk, chunk + length);
    utf8.remove_prefix(take);
  }
  return out;
}

Text gbk_from_utf16(std::u16string_view utf16) { return gbk_from_units(utf16.substr(0, utf16.find(u'\0'))); }

Text gbk_from_utf8(std::string_view utf8) {
  // A NUL byte is the only way to a NUL unit: cutting here spares the units a second scan.
  utf8 = utf8.substr(0, utf8.find('\0'));
  // Most pages need no composing and are well-formed: they skip the UTF-16 copy and the NFC pass.
  if (is_inert_utf8(utf8)) return gbk_from_inert_utf8(utf8);
  return gbk_from_units(utf16_from_utf8(utf8));
}

std::u16string utf16_from_gbk(std::string_view gbk) {
  if (gbk.empty()) return {};
  UConverter* converter = gbk_converter();
  ucnv_resetToUnicode(converter);
  std::u16string out(gbk.size(), u'\0');  // never more units than bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), gbk.data(),
                                       static_cast<int32_t>(gbk.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string utf8_from_gbk(std::string_view gbk) {
  const std::u16string utf16 = utf16_from_gbk(gbk);
  if (utf16.empty()) return {};
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace mirevo
