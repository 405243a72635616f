/*
 * Shows one line of text in a bubble under a stem, until a timer or a click hides it. show_at
 * sizes the widget from the text, and outline derives the shape from that size for both the mask
 * and the painting, so the resize has to come first.
 */
#include "ui/balloon_hint.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace mirevo {
namespace {

constexpr int stem_height = 12;
constexpr int stem_inset = 18;  // stem tip's distance from the bubble's left edge
constexpr int padding = 9;
constexpr int time_on_screen_ms = 5000;

}  // namespace

BalloonHint::BalloonHint(QWidget* owner, bool translucent)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), translucent_(translucent) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TranslucentBackground, translucent_);
}

QPoint BalloonHint::stem_tip() const { return pos() + QPoint(stem_inset, 0); }

void BalloonHint::show_at(QPoint stem_tip_at, const QString& text) {
  text_ = text;
  const QSize text_size = fontMetrics().size(Qt::TextSingleLine, text_);
  // A text of 100 by 16 pixels gives 119 by 47; the extra pixel makes room for the border line.
  resize(text_size.width() + 2 * padding + 1, text_size.height() + 2 * padding + stem_height + 1);
  move(stem_tip_at - QPoint(stem_inset, 0));
  if (!translucent_) setMask(QRegion(outline().toFillPolygon().toPolygon()));
  show();
  update();
  // A timer left from an earlier show finds its number outdated and cannot hide the newer hint
  // early.
  const int generation = ++hide_generation_;
  QTimer::singleShot(time_on_screen_ms, this, [this, generation] {
    if (generation == hide_generation_) hide();
  });
}

QPainterPath BalloonHint::outline() const {
  const QRectF bubble(0.5, stem_height + 0.5, width() - 1.0, height() - stem_height - 1.0);
  QPainterPath path;
  path.addRoundedRect(bubble, 5, 5);
  QPainterPath stem;
  stem.moveTo(stem_inset, 0);
  // The stem's base lies inside the bubble, so the union has no line between them.
  stem.lineTo(stem_inset - 4, stem_height + 2);
  stem.lineTo(stem_inset + 10, stem_height + 2);
  stem.closeSubpath();
  return path.united(stem);
}

void BalloonHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!translucent_) p.fillRect(rect(), QColor("#fffbe6"));
  p.setPen(QPen(QColor("#8c7a3a"), 1));
  p.setBrush(QColor("#fffbe6"));
  p.drawPath(outline());
  p.setPen(QColor("#202020"));
  p.drawText(rect().adjusted(padding, stem_height + padding / 2, -padding, -padding / 2),
             Qt::AlignVCenter | Qt::AlignLeft, text_);
}

void BalloonHint::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace mirevo
