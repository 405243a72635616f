#pragma once
// The window's side of its start arguments, its own and those a later start
// hands over: they are taken once the window is up and active.
#include <QStringList>
#include <QWidget>

#include "core/session.h"

namespace mirevo {

// Runs take_start_arguments right after the window's next activation, so that
// the clipboard watcher, which activation runs, cannot take an older link over
// them; or after a short wait when the window manager keeps the window inactive.
void take_arguments_when_active(QWidget& window, Session& session, const QStringList& arguments);

// Unminimises, raises and asks the window manager to activate the window.
void bring_to_front(QWidget& window);

}  // namespace mirevo
