/*
 * Chooses Chinese or English from locale variables and switches the program's texts to it. The
 * choice reads variables only through the function it is given; the environment variant passes
 * std::getenv. English comes from one shared translator, loaded on first need, that serves both Qt
 * and the Qt-free texts. Qt receives it only if an application exists during the call, so a switch
 * made earlier has to be repeated for Qt's texts.
 */
#include "language/interface_language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/shown_text.h"

namespace mirevo {
namespace {

// An empty value counts as not set. The result views the variable's own characters and lasts only
// as long as they do.
std::string_view first_set(const EnvironmentVariable& variable, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = variable(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

// "zh_CN.UTF-8" -> "zh"; "C.UTF-8" -> "C".
std::string_view language_of(std::string_view locale) {
  return locale.substr(0, locale.find_first_of("_.@"));
}

bool names_no_language(std::string_view locale) {
  const std::string_view language = language_of(locale);
  return language.empty() || language == "C" || language == "POSIX";
}

// The installed file, beside the program's prefix, so that a translation can be
// replaced without a rebuild; else the copy built into the program.
QString translation_file(const char* file_name) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // An unreadable link or a missing file leads to the built-in copy; the error code keeps both
  // from throwing.
  if (!error) {
    const auto installed = program.parent_path() / MIREVO_TRANSLATIONS_FROM_PROGRAM / file_name;
    if (std::filesystem::is_regular_file(installed, error)) return QString::fromStdString(installed.string());
  }
  return QStringLiteral(":/mirevo/translations/") + QString::fromUtf8(file_name);
}

QTranslator& english_translation() {
  static QTranslator translator;
  static const bool loaded = load_translation(translator, "mirevo_en.qm");
  if (!loaded) qWarning("cannot load the English translation");
  return translator;
}

}  // namespace

bool load_translation(QTranslator& translator, const char* file_name) {
  return translator.load(translation_file(file_name));
}

InterfaceLanguage interface_language(const EnvironmentVariable& variable) {
  const std::string_view locale = first_set(variable, {"LC_ALL", "LC_MESSAGES", "LANG"});
  if (names_no_language(locale)) return InterfaceLanguage::chinese;
  std::string_view language = first_set(variable, {"LANGUAGE"});
  // The list's first entry; gettext skips empty ones.
  while (language.starts_with(':')) language.remove_prefix(1);
  // LANGUAGE "::zh_CN:en" has become "zh_CN:en" and is cut to "zh_CN", which gives Chinese even
  // under LANG=en_US.UTF-8. A list of colons alone is empty by now, so the locale decides.
  language = language.empty() ? locale : language.substr(0, language.find(':'));
  return names_no_language(language) || language_of(language) == "zh" ? InterfaceLanguage::chinese
                                                                      : InterfaceLanguage::english;
}

InterfaceLanguage interface_language_from_environment() {
  return interface_language([](const char* name) { return std::getenv(name); });
}

void use_interface_language(InterfaceLanguage language) {
  // Chinese needs no file: the translation is not even read then.
  static bool english_in_use = false;
  const bool application = QCoreApplication::instance() != nullptr;
  // Removed before it is installed again below, so that choosing English twice does not leave the
  // translator installed twice.
  if (english_in_use && application) QCoreApplication::removeTranslator(&english_translation());
  english_in_use = language == InterfaceLanguage::english;
  if (!english_in_use) {
    set_text_translator({});
    return;
  }
  QTranslator& english = english_translation();
  if (application) QCoreApplication::installTranslator(&english);
  set_text_translator([&english](const char* context, const char* source) {
    const QString translated = english.translate(context, source);
    // A text without a translation, or a failed load, shows the Chinese source.
    return translated.isEmpty() ? std::string(source) : translated.toStdString();
  });
}

}  // namespace mirevo
