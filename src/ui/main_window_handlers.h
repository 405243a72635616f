#pragma once
// Binds the main window's events to the program's handlers.
#include "core/session.h"
#include "ui/download_now.h"

namespace mirevo {

class MainWindow;

void wire_main_window(MainWindow& window, Session& session, AddressOpener open_address);

}  // namespace mirevo
