#pragma once
// The running program: its state, main_window over it, and the session the
// handlers share. Construction is the start-up order: state, window, creation
// handler (move, fill the prefixes); show() then activates the window, which
// runs the clipboard watcher.
#include <string_view>

#include "aria2/aria2_engine.h"
#include "links/recognised_link.h"
#include "ui/download_notifier.h"
#include "ui/main_window.h"
#include "ui/qt_window_port.h"
#include "ui/window_history.h"
#include "window_logic/session.h"

namespace mirevo {

class DesktopApp {
 public:
  explicit DesktopApp(const ServiceEndpoints& service = {},
                      const QDBusConnection& bus = QDBusConnection::sessionBus());

  void show();

  WindowState& state() { return state_; }
  MainWindow& window() { return window_; }
  QtWindowPort& port() { return port_; }
  // The share resolver plugs itself in here (resolve_share_page).
  Session& session() { return session_; }
  Aria2Engine& downloads() { return *downloads_; }
  WindowHistory& history() { return history_; }

 private:
  WindowState state_;
  MainWindow window_;
  QtWindowPort port_;
  Session session_;
  WindowHistory history_;
  // Made before the downloads, whose ended tasks it tells the desktop of.
  DownloadNotifier notifier_;
  // Stopped before the window goes: it reports to the status bar.
  std::unique_ptr<Aria2Engine> downloads_;
  // Desktop openers still running; they go first, before what they report to.
  QObject openers_;
};

}  // namespace mirevo
