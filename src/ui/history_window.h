#pragma once
// The history window, opened by the main window's "历史" button: the entries
// newest first, searched as the user types, and for the selected ones copy,
// download again, remove, and open a finished file's folder; everything
// cleared; whether to remember, and for how long. It never waits on a
// nested event loop: the question before clearing is asked without one.
#include <QWidget>
#include <functional>

#include "ui/window_history.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;

namespace mirevo {

class HistoryModel;

class HistoryWindow : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void(const QString& addresses)> copy;            // one per line
    std::function<void(const QString& addresses)> download_again;  // one per line
    std::function<void(const QString& folder)> open_folder;
  };

  HistoryWindow(WindowHistory& history, Actions actions, QWidget* parent = nullptr);

  HistoryModel& model() { return *model_; }

 private:
  std::vector<int> selected_rows() const;
  QString selected_addresses() const;
  void update_buttons();
  void remove_selected();
  void ask_to_clear();

  WindowHistory& history_;
  Actions actions_;
  HistoryModel* model_;
  QLineEdit* search_;
  QTimer* search_pause_;
  QTableView* table_;
  QPushButton* copy_;
  QPushButton* download_again_;
  QPushButton* remove_;
  QPushButton* open_folder_;
  QPushButton* clear_;
  QCheckBox* remember_;
  QSpinBox* keep_days_;
};

// Shows the one history window of `parent`, made at the first call.
void show_history_window(WindowHistory& history, HistoryWindow::Actions actions, QWidget* parent);

}  // namespace mirevo
