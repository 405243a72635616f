#pragma once
// The window program's command line. -h/--help, -v/--version,
// --register-browsers and --unregister-browsers are answered on the terminal; everything else that is no
// option is the start argument (a special link) for the window, which judges it as it always has. Qt's own
// options (-platform, -display, ...) are QApplication's and are gone from the
// arguments by the time the window reads them.
#include <QString>
#include <QStringList>

namespace mirevo {

struct WindowCommandLine {
  enum class Request { window, help, version, register_browsers, unregister_browsers, usage_error };
  Request request = Request::window;
  QStringList start_arguments;  // for the window, or for the running window to take over
  QString error;                // why the command line is unusable (usage_error)
};

// `arguments` begins with the program's name, as QCoreApplication::arguments()
// does. A request for help or the version wins over unknown options, so that it
// is answered even before Qt has taken its own options away.
WindowCommandLine read_window_command_line(const QStringList& arguments);

// Prints the help or the version to standard output, or writes or removes the
// browser host's manifests; 0, or 1 when it failed. Needs a QCoreApplication
// (for the program's name and folder), not a display.
int answer_on_terminal(WindowCommandLine::Request request);

}  // namespace mirevo
