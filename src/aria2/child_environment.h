#pragma once
// The environment of every program this one starts (aria2c, gio, xdg-open,
// wl-paste and what they start in turn): this program's own, without
// MIREVO_ARIA2_SECRET, which no other program needs and any of them could
// hand on or show. mirevo-cli's exec of mirevo-cli-network keeps it on
// purpose: that one is this program's own half.
#include <QProcessEnvironment>

namespace mirevo {

QProcessEnvironment child_environment();

}  // namespace mirevo
