#pragma once
// What the desktop the window runs on offers, asked once: the one place that
// tells X11 from Wayland and one Wayland compositor from another. The rest of
// the window asks it what it may do, never which desktop it is on.
#include <QString>

#include "ui/copy_confirmation.h"

namespace mirevo {

class DesktopPlatform {
 public:
  // The running application's desktop (a QGuiApplication must exist).
  static const DesktopPlatform& current();

  // Wayland: the window's activation takes an xdg-activation token; X11 a
  // startup id.
  bool wayland() const { return wayland_; }
  // Whether a program may keep its window above the others: Wayland has no
  // way to ask for it.
  bool keeps_a_window_on_top() const { return !wayland_; }
  // Whether shapes are drawn on translucent windows rather than cut by a mask:
  // every Wayland compositor composites, and a mask does not shape a Wayland
  // surface.
  bool draws_shapes_translucent() const { return wayland_; }
  // How a copy is known to have reached the clipboard where a compositor may
  // refuse it: read back without a surface of our own (wl-paste over data
  // control: sway, KWin), else announced by the compositor (mutter); and a
  // copy needs the keyboard focus. Nothing to check on X11.
  CopyChecks copy_checks() const;
  // Names the display the window shows on (see display_identity).
  const QString& display() const { return display_; }

 private:
  DesktopPlatform();

  bool wayland_;
  QString clipboard_reader_;  // wl-paste, where data control lets it read
  QString display_;
};

}  // namespace mirevo
