/*
 * Picks one Chinese font family for the whole run and builds fonts of the requested pixel size
 * from it.
 */
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace mirevo {
namespace {

QString chinese_family() {
  const QStringList families = QFontDatabase::families();
  for (const QString& preferred :
       {QStringLiteral(u"宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun")})
    if (families.contains(preferred)) return preferred;
  const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  return chinese.isEmpty() ? QString() : chinese.first();
}

}  // namespace

QFont chinese_font(int pixel_size) {
  // Searched at the first call only; if nothing was found, the font keeps the application's
  // default family.
  static const QString family = chinese_family();
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(pixel_size);
  return font;
}

}  // namespace mirevo
