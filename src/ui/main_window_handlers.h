#pragma once
// Binds the main window's events to the program's handlers.
#include "window_logic/download_now.h"
#include "window_logic/session.h"

namespace mirevo {

class MainWindow;

class Aria2Engine;
class WindowHistory;

void wire_main_window(MainWindow& window, Session& session, AddressOpener open_address,
                      Aria2Engine& downloads, WindowHistory& history);

}  // namespace mirevo
