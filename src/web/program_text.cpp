/*
 * Carries text between GB18030 bytes and QString by way of UTF-16, passing explicit lengths on
 * both sides so that an embedded NUL does not end the text.
 */
#include "web/program_text.h"

#include "core/charset.h"

namespace mirevo {

QString to_qstring(std::string_view text) {
  const std::u16string utf16 = utf16_from_gb18030(text);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

Text to_program_text(const QString& text) {
  return gb18030_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size())));
}

}  // namespace mirevo
