#pragma once
// mirevo-cli's texts in the interface language: its own texts are English with
// a Chinese translation, the window's messages it prints the other way round.
#include "language/interface_language.h"

namespace mirevo::cli {

void use_cli_language(InterfaceLanguage language);

}  // namespace mirevo::cli
