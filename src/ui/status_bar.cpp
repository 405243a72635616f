#include "ui/status_bar.h"

#include <QLabel>
#include <algorithm>

namespace mirevo {

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

void StatusBar::clear() {
  for (const Pane& pane : panes_) delete pane.label;
  panes_.clear();
}

int StatusBar::add_pane(const QString& text, int width) {
  auto* label = new QLabel(text, this);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setTextFormat(Qt::PlainText);
  panes_.push_back({label, text, std::max(width, -1)});
  place_panes();
  return static_cast<int>(panes_.size()) - 1;
}

QStringList StatusBar::pane_texts() const {
  QStringList texts;
  for (const Pane& pane : panes_) texts << pane.text;
  return texts;
}

QList<QRect> StatusBar::pane_geometries() const {
  QList<QRect> rects;
  for (const Pane& pane : panes_) rects << (pane.label->isVisibleTo(this) ? pane.label->geometry() : QRect());
  return rects;
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  place_panes();
}

void StatusBar::show_whole_or_elided(const Pane& pane) {
  // A text too long for its pane ends in "…", and its tooltip holds it whole.
  const int room = pane.label->contentsRect().width() - 2 * pane.label->margin();
  const QString shown = pane.label->fontMetrics().elidedText(pane.text, Qt::ElideRight, room);
  pane.label->setText(shown);
  pane.label->setToolTip(shown == pane.text ? QString() : pane.text);
}

void StatusBar::place_panes() {
  int left = 0;
  for (const Pane& pane : panes_) {
    const int right = pane.width == -1 ? width() : std::min(left + pane.width, width());
    pane.label->setGeometry(left, 0, std::max(right - left, 0), height());
    pane.label->setVisible(right > left);
    show_whole_or_elided(pane);
    left = std::max(left, right);
  }
}

}  // namespace mirevo
