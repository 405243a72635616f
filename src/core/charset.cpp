#include "core/charset.h"

#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

namespace mirevo {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Opening a converter costs far more than a short conversion: keep one per thread.
UConverter* gbk_converter() {
  thread_local Converter converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    Converter opened(ucnv_open("windows-936", &status));
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no converter for code page 936");
    ucnv_setSubstChars(opened.get(), "?", 1, &status);
    return opened;
  }();
  return converter.get();
}

const icu::Normalizer2& nfc() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no NFC normalizer");
  return *normalizer;
}

std::u16string composed(std::u16string_view utf16) {
  const icu::UnicodeString source(false, utf16.data(), static_cast<int32_t>(utf16.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2& normalizer = nfc();
  // Most pages are composed already; the quick check spares the copy.
  const int32_t composed_prefix = normalizer.spanQuickCheckYes(source, status);
  if (U_FAILURE(status) || composed_prefix == source.length()) return std::u16string(utf16);
  icu::UnicodeString result(source, 0, composed_prefix);
  normalizer.normalizeSecondAndAppend(result, source.tempSubString(composed_prefix), status);
  if (U_FAILURE(status)) return std::u16string(utf16);
  return std::u16string(result.getBuffer(), static_cast<std::size_t>(result.length()));
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

Text gbk_from_utf16(std::u16string_view utf16) {
  utf16 = utf16.substr(0, utf16.find(u'\0'));
  if (utf16.empty()) return {};
  const std::u16string source = composed(utf16);
  UConverter* converter = gbk_converter();
  ucnv_resetFromUnicode(converter);
  Text out(source.size() * 2, '\0');  // at most two bytes per unit
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                         source.data(), static_cast<int32_t>(source.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

Text gbk_from_utf8(std::string_view utf8) {
  return gbk_from_utf16(utf16_from_utf8(utf8.substr(0, utf8.find('\0'))));
}

std::u16string utf16_from_gbk(std::string_view gbk) {
  if (gbk.empty()) return {};
  UConverter* converter = gbk_converter();
  ucnv_resetToUnicode(converter);
  std::u16string out(gbk.size(), u'\0');  // never more units than bytes
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                       gbk.data(), static_cast<int32_t>(gbk.size()), &status);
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
