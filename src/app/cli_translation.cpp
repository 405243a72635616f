/*
 * Keeps one translator for the whole process, built on first use; set_cli_translator replaces it,
 * and while it is empty cli_text returns the source.
 */
#include "app/cli_translation.h"

#include <utility>

namespace mirevo::cli {
namespace {

TextTranslator& translator() {
  static TextTranslator installed;
  return installed;
}

}  // namespace

void set_cli_translator(TextTranslator translator_to_use) { translator() = std::move(translator_to_use); }

std::string cli_text(const char* context, const char* source) {
  const TextTranslator& translate = translator();
  return translate ? translate(context, source) : std::string(source);
}

}  // namespace mirevo::cli
