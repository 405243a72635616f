#pragma once
// The history's entries as a table, newest first, read a page at a time as
// the view scrolls, so that a history of any length opens at once.
#include <QAbstractTableModel>
#include <vector>

#include "history/history_store.h"

namespace mirevo {

class HistoryModel : public QAbstractTableModel {
 public:
  enum Column { when, place, outcome, file_name, address, columns };
  static constexpr int page = 200;

  explicit HistoryModel(HistoryStore& store, QObject* parent = nullptr);

  // Reads the entries that hold `text` afresh (all of them for none).
  void search(const QString& text);
  void reload() { search(search_); }
  const HistoryEntry& entry(int row) const { return entries_.at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  HistoryStore& store_;
  QString search_;
  std::vector<HistoryEntry> entries_;
  bool more_ = false;  // the last page read was full
};

}  // namespace mirevo
