#pragma once
// The one crossing between program texts and Qt's Unicode strings. The
// program's code page is GB18030 (core/charset.h), so no character is lost
// either way.
#include <QString>

#include "core/text.h"

namespace mirevo {

QString to_qstring(std::string_view text);
Text to_program_text(const QString& text);

}  // namespace mirevo
