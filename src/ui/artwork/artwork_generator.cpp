// Draws the window's background picture and the application icon, so the
// pictures are made from this source at build time instead of kept as binaries.
// Usage: mirevo-artwork <output folder>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

constexpr QSize background_size(491, 316);
constexpr int top_strip_height = 53;                 // the only part not covered by the control frame
constexpr int icon_sizes[] = {256, 48, 32, 24, 16};  // 256 only for the installed icon theme

// A tray with a downward arrow over a chain link: "links in, download out".
void draw_emblem(QPainter& p, const QRectF& box) {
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

QImage make_icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw_emblem(p, QRectF(0, 0, size, size));
  return image;
}

void draw_waves(QPainter& p, int width, int height) {
  for (int i = 0; i < 4; ++i) {
    QPainterPath wave;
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

QImage make_background() {
  QImage image(background_size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = background_size.width();

  QLinearGradient body(0, top_strip_height, 0, background_size.height());
  body.setColorAt(0, QColor("#eaf1f9"));
  body.setColorAt(1, QColor("#d3e0ee"));
  p.fillRect(image.rect(), body);

  QLinearGradient strip(0, 0, w, 0);
  strip.setColorAt(0, QColor("#1f5fa8"));
  strip.setColorAt(0.45, QColor("#5d9fe0"));
  strip.setColorAt(1, QColor("#cfe4f7"));
  p.fillRect(QRect(0, 0, w, top_strip_height), strip);
  p.save();
  p.setClipRect(QRect(0, 0, w, top_strip_height));
  draw_waves(p, w, top_strip_height);
  p.restore();
  p.fillRect(QRect(0, top_strip_height - 2, w, 1), QColor(255, 255, 255, 160));
  p.fillRect(QRect(0, top_strip_height - 1, w, 1), QColor("#9db7d3"));

  draw_emblem(p, QRectF(10, 6, 40, 40));
  return image;
}

bool save(const QImage& image, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(".")) return 1;
  bool ok = save(make_background(), dir, "background.png");
  for (const int size : icon_sizes) ok = save(make_icon(size), dir, QString("icon_%1.png").arg(size)) && ok;
  return ok ? 0 : 1;
}
