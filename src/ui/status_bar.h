#pragma once
// The status bar 状态条1: panes of fixed pixel widths laid from the left; a pane
// of width -1 reaches the right end and leaves no room for panes after it. A
// text longer than its pane is shortened with "…" and shown whole as its tooltip.
#include <QFrame>
#include <QStringList>
#include <vector>

class QLabel;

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

  std::vector<Pane> panes_;
};

}  // namespace mirevo
