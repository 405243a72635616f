#pragma once
// ICU converters held by a unique_ptr, and the code page program texts are in.
#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace mirevo {

// Code page 936 as GB18030: GBK's bytes unchanged, and every character GBK
// lacks in four bytes.
inline constexpr const char* program_code_page = "gb18030";

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

inline Converter open_converter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter opened(ucnv_open(name, &status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no converter for ") + name);
  return opened;
}

}  // namespace mirevo
