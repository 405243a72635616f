#pragma once
// Texts the user reads are written in Chinese, in UTF-8, and given out through
// shown_text(context, source). lupdate reads each such call as a translate()
// (scripts/update-translations), so the source text goes into the translation
// file; the program that shows the texts installs the translator at start.
// Without one every text is its source, byte for byte.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text.h"

namespace mirevo {

// Gives the translation of a UTF-8 source text, in UTF-8.
using TextTranslator = std::function<std::string(const char* context, const char* source)>;

// Set once at start, before any text is shown; an empty one gives the sources.
void set_text_translator(TextTranslator translator);

// The source text, or its translation, in the program's code page.
Text shown_text(const char* context, const char* source);

// `pattern` with %1 ... %9 replaced by `arguments`, one after the other; the
// arguments are program texts and are not read for markers themselves.
Text with_arguments(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace mirevo
