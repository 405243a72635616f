/*
 * Builds the history window and joins its parts by signals. Typing starts a short timer, its
 * timeout searches the model, and a reset of the model, like a change of selection, decides which
 * buttons are enabled. A button turns the selected rows into model entries, then hands their
 * addresses or folder to the caller's actions or changes the store. The store is changed first and
 * the model reloaded after it, because the table shows the model's own copy of the entries.
 */
#include "ui/history_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/history_model.h"

namespace mirevo {
namespace {

// Typing a word searches once, when the typing pauses.
constexpr int search_pause_ms = 150;

}  // namespace

// `history` is kept by reference and must outlive the window. All three actions must be set: they
// are called unchecked, and an empty std::function throws.
HistoryWindow::HistoryWindow(WindowHistory& history, Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history), actions_(std::move(actions)) {
  setWindowTitle(QCoreApplication::translate("History", "历史"));
  setObjectName(QStringLiteral("history"));
  model_ = new HistoryModel(history_.store(), this);

  search_ = new QLineEdit(this);
  search_->setPlaceholderText(QCoreApplication::translate("History", "搜索地址、文件名或链接"));
  search_->setClearButtonEnabled(true);
  search_pause_ = new QTimer(this);
  search_pause_->setSingleShot(true);
  search_pause_->setInterval(search_pause_ms);
  // start() on a running timer begins its wait again, so keys at 0, 100 and 200 ms give one
  // search, at 350 ms.
  connect(search_, &QLineEdit::textChanged, search_pause_, qOverload<>(&QTimer::start));
  connect(search_pause_, &QTimer::timeout, this, [this] { model_->search(search_->text()); });

  table_ = new QTableView(this);
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  // One line a row, and room for the whole time.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->setColumnWidth(HistoryModel::when,
                         table_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + 16);

  copy_ = new QPushButton(QCoreApplication::translate("History", "复制地址"), this);
  download_again_ = new QPushButton(QCoreApplication::translate("History", "再次下载"), this);
  remove_ = new QPushButton(QCoreApplication::translate("History", "删除"), this);
  open_folder_ = new QPushButton(QCoreApplication::translate("History", "打开所在文件夹"), this);
  clear_ = new QPushButton(QCoreApplication::translate("History", "清空历史"), this);
  connect(copy_, &QPushButton::clicked, this, [this] { actions_.copy(selected_addresses()); });
  connect(download_again_, &QPushButton::clicked, this,
          [this] { actions_.download_again(selected_addresses()); });
  connect(remove_, &QPushButton::clicked, this, &HistoryWindow::remove_selected);
  connect(open_folder_, &QPushButton::clicked, this, [this] {
    const std::vector<int> rows = selected_rows();
    // The entry's path names the file, and absolutePath() drops the last part: "/a/b.zip" opens
    // "/a".
    if (rows.size() == 1) actions_.open_folder(QFileInfo(model_->entry(rows.front()).path).absolutePath());
  });
  connect(clear_, &QPushButton::clicked, this, &HistoryWindow::ask_to_clear);

  const HistorySettings settings = history_.settings();
  remember_ = new QCheckBox(QCoreApplication::translate("History", "记住历史"), this);
  remember_->setChecked(settings.remember);
  keep_days_ = new QSpinBox(this);
  // The range comes before the value: a spin box clips to its current range, which ends at 99 by
  // default.
  keep_days_->setRange(1, longest_keep_days);
  keep_days_->setValue(settings.keep_days);
  keep_days_->setSuffix(QCoreApplication::translate("History", " 天"));
  // Both settings go out together, whichever changed. The signals are connected after the stored
  // values are filled in, so opening the window applies nothing.
  const auto apply = [this] { history_.apply({remember_->isChecked(), keep_days_->value()}); };
  connect(remember_, &QCheckBox::toggled, this, apply);
  // editingFinished waits for Enter or the loss of focus, so typing 30 does not apply a passing 3.
  connect(keep_days_, &QSpinBox::editingFinished, this, apply);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {copy_, download_again_, remove_, open_folder_}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(clear_);
  auto* keeping = new QHBoxLayout;
  keeping->addWidget(remember_);
  keeping->addWidget(new QLabel(QCoreApplication::translate("History", "保留"), this));
  keeping->addWidget(keep_days_);
  keeping->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  layout->addLayout(keeping);

  // setModel() gave the table this selection model, so the connection has to come after it.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &HistoryWindow::update_buttons);
  // Qt clears the selection on a reset without emitting selectionChanged; without this connection
  // the buttons would stay enabled for rows that are gone.
  connect(model_, &QAbstractItemModel::modelReset, this, &HistoryWindow::update_buttons);
  update_buttons();
  resize(760, 420);
}

// Qt lists the rows in no promised order; sorting makes addresses come out from top to bottom, so
// rows picked as 5, then 2, give 2, 5.
std::vector<int> HistoryWindow::selected_rows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString HistoryWindow::selected_addresses() const {
  QStringList addresses;
  for (const int row : selected_rows()) addresses.append(model_->entry(row).address);
  return addresses.join(QLatin1Char('\n'));
}

void HistoryWindow::update_buttons() {
  const std::vector<int> rows = selected_rows();
  for (QPushButton* button : {copy_, download_again_, remove_}) button->setEnabled(!rows.empty());
  // The size test comes first because front() on an empty vector is undefined.
  open_folder_->setEnabled(rows.size() == 1 &&
                           model_->entry(rows.front()).outcome == HistoryOutcome::completed &&
                           !model_->entry(rows.front()).path.isEmpty());
}

// Rows are only positions in the model's current entries, so the ids are gathered before anything
// changes. reload() repeats the last search, which keeps the list filtered.
void HistoryWindow::remove_selected() {
  std::vector<qint64> ids;
  for (const int row : selected_rows()) ids.push_back(model_->entry(row).id);
  history_.store().remove(ids);
  model_->reload();
}

// open() returns at once and the answer arrives through finished, so the box lives on the heap and
// deletes itself when closed. Cancel is the default button, so a stray Enter keeps the history.
void HistoryWindow::ask_to_clear() {
  auto* question = new QMessageBox(QMessageBox::Question, QCoreApplication::translate("History", "清空历史"),
                                   QCoreApplication::translate("History", "清空全部历史？此操作不能撤销。"),
                                   QMessageBox::Yes | QMessageBox::Cancel, this);
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setDefaultButton(QMessageBox::Cancel);
  connect(question, &QMessageBox::finished, this, [this](int answer) {
    if (answer != QMessageBox::Yes) return;
    history_.store().clear();
    model_->reload();
  });
  question->open();
}

// `parent` must not be null. The window is found again by the object name its constructor sets; a
// later call then leaves its `history` and `actions` unused. Closing merely hides the window, so
// each call reloads the model to pick up what changed meanwhile.
void show_history_window(WindowHistory& history, HistoryWindow::Actions actions, QWidget* parent) {
  auto* window = parent->findChild<HistoryWindow*>(QStringLiteral("history"), Qt::FindDirectChildrenOnly);
  if (window == nullptr) window = new HistoryWindow(history, std::move(actions), parent);
  window->model().reload();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace mirevo
