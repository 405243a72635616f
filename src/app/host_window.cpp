/*
 * Brings a link to the user through a window already running or a new one. hand_to_window derives
 * the displays from the environment, tries the socket of each in turn and stops at the first that
 * takes the link; starting the program comes last. It does not ask window_may_open itself, so the
 * caller must: the link becomes a program argument, where a leading dash would make it an option.
 */
#include "app/host_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "links/schemes.h"
#include "ui/instance_socket.h"
#include "ui/single_instance.h"

namespace mirevo::browser {
namespace {

constexpr char window_program[] = "mirevo";

QString window_program_path() {
  const QDir here(QCoreApplication::applicationDirPath());
  for (const QString& candidate :
       {here.filePath(window_program),
        here.filePath(QStringLiteral(MIREVO_BIN_FROM_HOST "/") + window_program)}) {
    if (QFileInfo(candidate).isExecutable()) return QDir::cleanPath(candidate);
  }
  // An empty path when nothing is found, which start_window turns into false.
  return QStandardPaths::findExecutable(window_program);
}

// Detached, so that the window outlives the host; its standard streams are
// not the browser's pipe, which carries frames alone.
bool start_window(const QString& link) {
  const QString program = window_program_path();
  if (program.isEmpty()) return false;
  QProcess process;
  process.setProgram(program);
  process.setArguments({link});
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  // True says that the process was started, not that the window has opened the link.
  return process.startDetached();
}

}  // namespace

QStringList window_displays(const QString& qpa_platform, const QString& x_display,
                            const QString& wayland_display) {
  QStringList platforms;
  // Once this is set, the two display variables add no platform; they still go into
  // display_identity below.
  if (!qpa_platform.isEmpty()) {
    // "wayland;xcb" names fallbacks, "xcb:option" options of a platform.
    for (const QString& entry : qpa_platform.split(';', Qt::SkipEmptyParts))
      platforms << entry.section(':', 0, 0);
  } else {
    if (!wayland_display.isEmpty()) platforms << QStringLiteral("wayland");
    if (!x_display.isEmpty()) platforms << QStringLiteral("xcb");
  }
  QStringList displays;
  for (const QString& platform : platforms) {
    // "wayland;xcb:a;xcb" gives wayland, xcb and xcb; the second xcb has the same identity and is
    // dropped, so its socket is not tried twice. With no platform at all the list stays empty and
    // hand_to_window goes straight to start_window.
    const QString display = display_identity(platform, x_display, wayland_display);
    if (!displays.contains(display)) displays << display;
  }
  return displays;
}

bool window_may_open(const QString& link) { return scheme_beginning(link.toStdString()) != nullptr; }

bool hand_to_window(const QString& link) {
  const QStringList displays =
      window_displays(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
                      qEnvironmentVariable("WAYLAND_DISPLAY"));
  for (const QString& display : displays) {
    if (hand_over_to_running_window(instance_socket_path(display), {link})) return true;
  }
  return start_window(link);
}

}  // namespace mirevo::browser
