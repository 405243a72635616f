#pragma once
// The program's pictures, drawn from code: the window's background is painted
// when the window first shows (cheaper than decoding a picture of it), the
// icons are drawn at build time into the files the desktop needs.
#include <QImage>
#include <QSize>

class QPainter;

namespace mirevo {

// The blue title strip with the emblem over a light body, filling `size`.
void paint_window_background(QPainter& painter, QSize size);

// The emblem on a transparent square of `size` pixels.
QImage make_icon(int size);

}  // namespace mirevo
