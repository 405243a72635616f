#pragma once
// The status bar 状态条1: panes of fixed pixel widths laid from the left; a pane
// of width -1 reaches the right end and leaves no room for panes after it.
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
  QStringList pane_texts() const;
  QList<QRect> pane_geometries() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Pane {
    QLabel* label;
    int width;
  };
  void place_panes();

  std::vector<Pane> panes_;
};

}  // namespace mirevo
