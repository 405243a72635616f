#pragma once
// The status bar 状态条1: panes of fixed pixel widths laid from the left; a pane
// of width -1 reaches the right end and leaves no room for panes after it. A
// text longer than its pane is shortened with "…" and shown whole as its tooltip.
// While downloads run, a progress bar takes the right end and the panes end
// before it.
#include <QFrame>
#include <QStringList>
#include <vector>

class QLabel;
class QProgressBar;

namespace mirevo {

class StatusBar : public QFrame {
 public:
  explicit StatusBar(QWidget* parent);

  void clear();
  // Returns the new pane's index, counted from 0. Widths below -1 count as -1.
  int add_pane(const QString& text, int width = 50);
  // The whole texts, as added.
  QStringList pane_texts() const;
  QList<QRect> pane_geometries() const;

  // A bar of `done` out of `total` (moving to and fro while the total is 0)
  // with its text on it; hidden again by hide_progress.
  void show_progress(qint64 done, qint64 total, const QString& text);
  void hide_progress();
  // Null until the first progress is shown.
  const QProgressBar* progress_bar() const { return progress_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Pane {
    QLabel* label;
    QString text;  // whole, also when the label shows it shortened
    int width;
  };
  void place_panes();
  static void show_whole_or_elided(const Pane& pane);

  int panes_width() const;

  std::vector<Pane> panes_;
  QProgressBar* progress_ = nullptr;
};

}  // namespace mirevo
