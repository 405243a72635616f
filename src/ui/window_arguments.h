#pragma once
// The window's side of its start arguments, its own and those a later start
// hands over: they are taken once the window is up and active.
#include <QStringList>
#include <QWidget>
#include <memory>

#include "ui/single_instance.h"
#include "window_logic/session.h"

namespace mirevo {

// Runs take_start_arguments right after the window's next activation, so that
// the clipboard watcher, which activation runs, cannot take an older link over
// them; or after a short wait when the window manager keeps the window inactive.
void take_arguments_when_active(QWidget& window, Session& session, const QStringList& arguments);

// Listens for later starts at the socket path; each one brings the window to
// the front and hands it its arguments. Null when the window cannot serve
// them (see InstanceServer::listen); it then simply runs alone.
std::unique_ptr<InstanceServer> serve_later_starts(QWidget& window, Session& session,
                                                   const QString& socket_path);

// Unminimises, raises and asks the window manager to activate the window, with
// the later start's activation token when it had one; marks it urgent in the
// taskbar when the desktop does not activate it.
void bring_to_front(QWidget& window, const QString& activation_token);

}  // namespace mirevo
