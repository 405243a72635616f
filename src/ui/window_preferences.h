#pragma once
// What the window keeps between runs: the ticks of "前端显示", "监视剪切板" and
// "解析结果自动复制到剪切板" and where the window stands on the screen. They
// live in $XDG_CONFIG_HOME/mirevo/mirevo.conf (~/.config when the variable is
// unset); nothing typed, fetched or logged in with is ever kept there.
#include <QString>

namespace mirevo {

class MainWindow;

QString window_preferences_path();

// Puts the remembered ticks and place over the window's start state, then
// writes each change of a tick, and each move, as it happens. A missing,
// unreadable or damaged file, or a value in it that makes no sense, leaves
// that part of the start state as it is; a place on no screen is not taken.
// Call it before the window is shown.
void remember_window_preferences(MainWindow& window, const QString& path = window_preferences_path());

}  // namespace mirevo
