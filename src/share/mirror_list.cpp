#include "share/mirror_list.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/charset.h"
#include "core/code_page.h"
#include "web/program_text.h"

namespace mirevo {
namespace {

// 电信 (telecom) and 联通 (unicom) in the program's code page.
constexpr std::string_view telecom_description = "\xB5\xE7\xD0\xC5";
constexpr std::string_view unicom_description = "\xC1\xAA\xCD\xA8";

// The text a JSON string's inside stands for, its escapes undone once, read in
// UTF-8 so that no byte of a character is taken for a backslash. Inside that
// is no JSON string (a stray backslash, a raw control) loses its backslashes.
Text unescaped(const Text& inside) {
  const QByteArray utf8 = QByteArray::fromStdString(utf8_from_gb18030(inside).bytes());
  const QJsonDocument document = QJsonDocument::fromJson("[\"" + utf8 + "\"]");
  if (document.isArray() && document.array().first().isString())
    return to_program_text(document.array().first().toString());
  return replace_every(inside, "\\");
}

}  // namespace

ShareMirrors read_mirror_list(RegexMatcher& matcher, std::string_view answer) {
  const std::string_view body = answer.substr(0, answer.find('\0'));
  const Text text = code_page_of(body) == CodePage::utf8 ? gb18030_from_utf8(Utf8View(body)) : Text(body);
  ShareMirrors mirrors;
  const int count = matcher.execute(text);
  for (int i = 1; i <= count; ++i) {
    Text address = unescaped(matcher.submatch_text(i, 1));
    if (address.empty()) continue;  // an escaped zero and nothing before it
    const Text description = unescaped(matcher.submatch_text(i, 2));
    if (description == telecom_description) mirrors.telecom = address;
    if (description == unicom_description) mirrors.unicom = address;
    mirrors.backup = std::move(address);
  }
  return mirrors;
}

}  // namespace mirevo
