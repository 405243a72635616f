#pragma once
// What the desktop the window runs on offers, asked once: the one place that
// tells X11 from Wayland and one Wayland compositor from another. The rest of
// the window asks it what it may do, never which desktop it is on.
#include <QString>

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
  // The program that reads the clipboard back without a surface of its own
  // (wl-paste over data control), where a compositor may refuse a copy Qt
  // believes it made; empty where Qt's word is enough (X11) or the clipboard
  // cannot be read without taking the focus.
  const QString& clipboard_reader() const { return clipboard_reader_; }
  // Names the display the window shows on (see display_identity).
  const QString& display() const { return display_; }

 private:
  DesktopPlatform();

  bool wayland_;
  QString clipboard_reader_;
  QString display_;
};

}  // namespace mirevo
