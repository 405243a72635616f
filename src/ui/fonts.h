#pragma once
#include <QFont>

namespace mirevo {

// SimSun ("宋体") when the system has it, otherwise an installed font with
// simplified Chinese, so Chinese never shows as boxes.
QFont chinese_font(int pixel_size);

}  // namespace mirevo
