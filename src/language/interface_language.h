#pragma once
// Which language the interface speaks. The program's texts are written in
// Chinese; English is the one translation.
#include <QTranslator>
#include <functional>
#include <string_view>

namespace mirevo {

enum class InterfaceLanguage { chinese, english };

// A variable of the environment, or null when it is not set.
using EnvironmentVariable = std::function<const char*(const char* name)>;

// As gettext chooses a message catalogue: the locale of messages is the first
// set of LC_ALL, LC_MESSAGES and LANG; none, C or POSIX means no language, and
// then LANGUAGE is ignored too. Otherwise the first entry of LANGUAGE, else the
// locale, names the language: Chinese (zh and its variants) or no language
// gives Chinese, any other gives English.
InterfaceLanguage interface_language(const EnvironmentVariable& variable);
InterfaceLanguage interface_language_from_environment();

// Loads `file_name` (a .qm file) from the installed translations, else from
// the copy built into the program under :/mirevo/translations.
bool load_translation(QTranslator& translator, const char* file_name);

// Shows every text in `language` from now on: the Qt-free texts
// (shown_text) and, once an application exists, QCoreApplication::translate.
void use_interface_language(InterfaceLanguage language);

}  // namespace mirevo
