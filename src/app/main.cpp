// Mirevo, the window program: the state, main_window and the event loop.
// A later start hands its link to the running window instead.
#include <QApplication>
#include <cstdio>

#include "app/window_command_line.h"
#include "language/interface_language.h"
#include "mirevo_version.h"
#include "share/cookie_file.h"
#include "share/service_endpoints.h"
#include "ui/activation_token.h"
#include "ui/desktop_app.h"
#include "ui/desktop_platform.h"
#include "ui/instance_socket.h"
#include "ui/window_arguments.h"
#include "ui/window_preferences.h"
#include "window_logic/share_resolver.h"

namespace {

QStringList command_line(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral("mirevo"));
  QCoreApplication::setApplicationVersion(QString::fromUtf8(mirevo::version));
  // --help, --version and the browsers' registration need no display, and
  // never reach a running window.
  using Request = mirevo::WindowCommandLine::Request;
  const auto early = mirevo::read_window_command_line(command_line(argc, argv)).request;
  if (early != Request::window && early != Request::usage_error) {
    QCoreApplication terminal(argc, argv);
    mirevo::use_interface_language(mirevo::interface_language_from_environment());
    return mirevo::answer_on_terminal(early);
  }

  const mirevo::LaunchTokens launch_tokens = mirevo::LaunchTokens::from_environment();
  QApplication application(argc, argv);
  mirevo::use_interface_language(mirevo::interface_language_from_environment());
  // Ties the window to its desktop entry (taskbar icon, Wayland app id).
  QGuiApplication::setDesktopFileName(QStringLiteral("mirevo"));
  const mirevo::WindowCommandLine line = mirevo::read_window_command_line(QApplication::arguments());
  if (line.request == mirevo::WindowCommandLine::Request::usage_error) {
    const QString usage = QCoreApplication::translate("CommandLine", "mirevo：%1\n用法见 mirevo --help。\n");
    std::fputs(usage.arg(line.error).toLocal8Bit().constData(), stderr);
    return 2;
  }
  const QString socket_path = mirevo::instance_socket_path(mirevo::DesktopPlatform::current().display());
  const QString activation_token = launch_tokens.for_platform(QGuiApplication::platformName());
  if (mirevo::hand_over_to_running_window(socket_path, line.start_arguments, activation_token)) return 0;

  const auto endpoints = mirevo::ServiceEndpoints::from_environment();
  mirevo::DesktopApp desktop(endpoints);
  // The ticks and the place of the last run, over the start state.
  mirevo::remember_window_preferences(desktop.window());
  // Plugged in before the window shows: its first activation may already
  // take a share-page address from the clipboard. Qt loads its TLS backend
  // only when the first https request needs it, not at start-up.
  mirevo::ShareResolver share_resolver(endpoints, mirevo::default_cookie_file_path());
  desktop.session().resolve_share_page = share_resolver.hook();
  const auto later_starts = mirevo::serve_later_starts(desktop.window(), desktop.session(), socket_path);
  desktop.show();
  mirevo::take_arguments_when_active(desktop.window(), desktop.session(), line.start_arguments);
  QApplication::exec();
  return 0;
}
