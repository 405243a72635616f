/*
 * Switches the program's texts between languages: the shared interface language is set first, then
 * the lookup that cli_text calls. For English that lookup is emptied.
 */
#include "app/cli_language.h"

#include <QTranslator>

#include "app/cli_translation.h"

namespace mirevo::cli {
namespace {

// Read once, when the first text is asked for; English never reads it.
const QTranslator& chinese_translation() {
  static QTranslator translator;
  static const bool loaded = load_translation(translator, "mirevo-cli_zh_CN.qm");
  if (!loaded) qWarning("cannot load the Chinese translation of mirevo-cli");
  return translator;
}

}  // namespace

void use_cli_language(InterfaceLanguage language) {
  use_interface_language(language);
  if (language == InterfaceLanguage::english) {
    set_cli_translator({});
    return;
  }
  set_cli_translator([](const char* context, const char* source) {
    // An empty answer means no translation was found, or the file did not load, so the English
    // source is shown instead.
    const QString translated = chinese_translation().translate(context, source);
    return translated.isEmpty() ? std::string(source) : translated.toStdString();
  });
}

}  // namespace mirevo::cli
