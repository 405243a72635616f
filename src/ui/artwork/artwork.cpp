/*
 * Paints the emblem, the icon and the window background from fixed shapes and gradients. The icon
 * and the background share one emblem routine, which scales its drawing to the box it is given.
 * The background is built up in order, body, strip, waves, edge lines, emblem, because later
 * layers cover earlier ones.
 */
#include "ui/artwork/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace mirevo {

namespace {

constexpr int top_strip_height = 53;  // the only part not covered by the control frame

// A tray with a downward arrow over a chain link: "links in, download out".
void draw_emblem(QPainter& p, const QRectF& box) {
  // Only the width sets the scale, so the box has to be square. The coordinates below lie on a 48
  // by 48 grid: in a 40-pixel box one unit is about 0.83 pixels.
  const double s = box.width();
  p.save();
  p.translate(box.topLeft());
  p.scale(s / 48.0, s / 48.0);

  QPainterPath tile;
  tile.addRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
  QLinearGradient blue(0, 2, 0, 46);
  blue.setColorAt(0, QColor("#4aa3f0"));
  blue.setColorAt(1, QColor("#1c5fae"));
  p.fillPath(tile, blue);
  p.setPen(QPen(QColor("#174f91"), 1.2));
  p.drawPath(tile);

  // The gloss reaches full transparency at y 24, just where its shape ends (3 + 21), so no lower
  // edge shows.
  QLinearGradient gloss(0, 2, 0, 24);
  gloss.setColorAt(0, QColor(255, 255, 255, 90));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  QPainterPath upper;
  upper.addRoundedRect(QRectF(3, 3, 42, 21), 9, 9);
  p.fillPath(upper, gloss);

  QPainterPath arrow;
  arrow.moveTo(20, 9);
  arrow.lineTo(28, 9);
  arrow.lineTo(28, 22);
  arrow.lineTo(34, 22);
  arrow.lineTo(24, 33);
  arrow.lineTo(14, 22);
  arrow.lineTo(20, 22);
  arrow.closeSubpath();
  p.fillPath(arrow, Qt::white);

  QPen tray(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(tray);
  p.drawPolyline(QPolygonF({QPointF(11, 31), QPointF(11, 38), QPointF(37, 38), QPointF(37, 31)}));
  p.restore();
}

void draw_waves(QPainter& p, int width, int height) {
  for (int i = 0; i < 4; ++i) {
    QPainterPath wave;
    // Each wave starts 9 pixels lower and is fainter by 12: base 14, 23, 32, 41 with alpha 70, 58,
    // 46, 34.
    const double base = 14 + i * 9;
    wave.moveTo(-10, base + 16);
    wave.cubicTo(width * 0.25, base - 18, width * 0.55, base + 34, width + 10, base - 6);
    p.setPen(QPen(QColor(255, 255, 255, 70 - i * 12), 1.6));
    p.drawPath(wave);
  }
  QRadialGradient glow(width * 0.82, -10, 140);
  glow.setColorAt(0, QColor(255, 255, 255, 120));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRect(0, 0, width, height), glow);
}

}  // namespace

QImage make_icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, and the emblem leaves the corners uncovered.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw_emblem(p, QRectF(0, 0, size, size));
  return image;
}

void paint_window_background(QPainter& p, QSize size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const int w = size.width();

  QLinearGradient body(0, top_strip_height, 0, size.height());
  body.setColorAt(0, QColor("#eaf1f9"));
  body.setColorAt(1, QColor("#d3e0ee"));
  p.fillRect(QRect(QPoint(0, 0), size), body);

  QLinearGradient strip(0, 0, w, 0);
  strip.setColorAt(0, QColor("#1f5fa8"));
  strip.setColorAt(0.45, QColor("#5d9fe0"));
  strip.setColorAt(1, QColor("#cfe4f7"));
  p.fillRect(QRect(0, 0, w, top_strip_height), strip);
  // The last wave starts at y 57 (41 + 16), below the 53-pixel strip; the clip keeps it off the
  // body.
  p.setClipRect(QRect(0, 0, w, top_strip_height));
  draw_waves(p, w, top_strip_height);
  p.setClipping(false);
  p.fillRect(QRect(0, top_strip_height - 2, w, 1), QColor(255, 255, 255, 160));
  p.fillRect(QRect(0, top_strip_height - 1, w, 1), QColor("#9db7d3"));

  draw_emblem(p, QRectF(10, 6, 40, 40));
  p.restore();
}

}  // namespace mirevo
