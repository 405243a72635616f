/*
 * Passes source texts through one installed translator, converts them to the program's code page
 * and fills numbered markers.
 */
#include "core/shown_text.h"

#include <utility>

#include "core/charset.h"

namespace mirevo {
namespace {

TextTranslator& translator() {
  static TextTranslator installed;
  return installed;
}

}  // namespace

void set_text_translator(TextTranslator translator_to_use) { translator() = std::move(translator_to_use); }

Text shown_text(const char* context, const char* source) {
  const TextTranslator& translate = translator();
  if (!translate) return gb18030_from_utf8(Utf8View(source));
  return gb18030_from_utf8(Utf8View(translate(context, source)));
}

Text with_arguments(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  Text out;
  // Going byte by byte is enough: '%' is 0x25, below any second byte of a GB18030 character.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto number = static_cast<std::size_t>(next - '1');
    // %1 gives index 0; with two arguments, %3 gives 2, fails the size test and stays as written.
    if (pattern[i] == '%' && next >= '1' && next <= '9' && number < arguments.size()) {
      out += *(arguments.begin() + number);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace mirevo
