#pragma once
// The balloon hint 气球提示框1: a small speech bubble whose stem points at a
// screen point. It goes away by itself after a few seconds or on a click.
#include <QPainterPath>
#include <QWidget>

#include "ui/desktop_platform.h"

namespace mirevo {

class BalloonHint : public QWidget {
 public:
  // Drawn on a translucent window where the desktop wants shapes so;
  // elsewhere a mask cuts its shape, which needs no compositing.
  explicit BalloonHint(QWidget* owner,
                       bool translucent = DesktopPlatform::current().draws_shapes_translucent());

  void show_at(QPoint stem_tip, const QString& text);
  QString text() const { return text_; }
  // Where the stem points, in screen pixels.
  QPoint stem_tip() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPainterPath outline() const;

  bool translucent_;
  QString text_;
  int hide_generation_ = 0;
};

}  // namespace mirevo
