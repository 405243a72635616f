/*
 * Lays text panes from the left and a progress bar at the right end of one strip. Adding a pane,
 * resizing, and showing or hiding the progress bar all end in place_panes, which works out every
 * position anew from the stored widths and whole texts. That is why a shortened text comes back in
 * full once there is room.
 */
#include "ui/status_bar.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace mirevo {
namespace {

// Wide enough for "123.4 MB / 456.7 MB  12.3 MB/s" at the bar's font.
constexpr int progress_width = 200;
// QProgressBar counts in int: byte counts are scaled to this many steps.
constexpr int progress_steps = 1000;

}  // namespace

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
  // isVisibleTo ignores whether the bar itself is on screen yet; a pane without room gives an
  // empty rectangle.
  for (const Pane& pane : panes_) rects << (pane.label->isVisibleTo(this) ? pane.label->geometry() : QRect());
  return rects;
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  place_panes();
}

// Measures the label as it stands, so its geometry must be set before this call.
void StatusBar::show_whole_or_elided(const Pane& pane) {
  // A text too long for its pane ends in "…", and its tooltip holds it whole.
  const int room = pane.label->contentsRect().width() - 2 * pane.label->margin();
  const QString shown = pane.label->fontMetrics().elidedText(pane.text, Qt::ElideRight, room);
  pane.label->setText(shown);
  pane.label->setToolTip(shown == pane.text ? QString() : pane.text);
}

void StatusBar::show_progress(qint64 done, qint64 total, const QString& text) {
  if (progress_ == nullptr) {
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    progress_->setAlignment(Qt::AlignCenter);
  }
  // Qt shows a range of 0 to 0 as a bar moving to and fro.
  progress_->setRange(0, total > 0 ? progress_steps : 0);
  // 300 of 1200 bytes gives step 250; min keeps a count beyond the total at 1000.
  if (total > 0) progress_->setValue(static_cast<int>(std::min(done, total) * progress_steps / total));
  progress_->setFormat(text);
  progress_->setToolTip(text);
  if (!progress_->isVisible()) {
    progress_->show();
    place_panes();
  }
}

void StatusBar::hide_progress() {
  if (progress_ == nullptr || progress_->isHidden()) return;
  progress_->hide();
  place_panes();
}

// With progress shown, a bar 491 wide leaves 291 for the panes.
int StatusBar::panes_width() const {
  return progress_ != nullptr && !progress_->isHidden() ? std::max(width() - progress_width, 0) : width();
}

void StatusBar::place_panes() {
  if (progress_ != nullptr) progress_->setGeometry(panes_width(), 0, width() - panes_width(), height());
  const int room = panes_width();
  int left = 0;
  for (const Pane& pane : panes_) {
    // With a room of 291 and widths 50, -1 and 30, the panes cover 0 to 50 and 50 to 291; the
    // third would start and end at 291, so it is hidden.
    const int right = pane.width == -1 ? room : std::min(left + pane.width, room);
    pane.label->setGeometry(left, 0, std::max(right - left, 0), height());
    pane.label->setVisible(right > left);
    show_whole_or_elided(pane);
    left = std::max(left, right);
  }
}

}  // namespace mirevo
