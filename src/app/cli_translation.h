#pragma once
// mirevo-cli's own texts are written in English, in UTF-8, and given out
// through cli_text(context, source); the texts kept in constants are marked
// with CLI_TEXT_NOOP. scripts/update-translations reads both into
// translations/mirevo-cli_zh_CN.ts. The program installs the translator at
// start; without one every text is its source.
#include <string>

#include "core/shown_text.h"

#define CLI_TEXT_NOOP(context, source) source

namespace mirevo::cli {

void set_cli_translator(TextTranslator translator);

// The source text or its translation, in UTF-8 as the terminal takes it.
std::string cli_text(const char* context, const char* source);

}  // namespace mirevo::cli
