/*
 * Shows the stored history as a flat table that is read page by page. search() starts over with
 * the first page, and a view that scrolls to the end calls canFetchMore() and fetchMore(), which
 * append the next page of the same search. search_, entries_ and more_ therefore belong together
 * and change between the begin and end calls or right beside them.
 */
#include "ui/history_model.h"

#include <QCoreApplication>
#include <QDateTime>

namespace mirevo {
namespace {

QString shown_place(HistoryPlace place) {
  switch (place) {
    case HistoryPlace::window:
      return QCoreApplication::translate("History", "窗口");
    case HistoryPlace::clipboard:
      return QCoreApplication::translate("History", "剪贴板");
    case HistoryPlace::desktop:
      return QCoreApplication::translate("History", "桌面程序");
    case HistoryPlace::aria2:
      return QStringLiteral("aria2");
  }
  return {};
}

QString shown_outcome(const HistoryEntry& entry) {
  switch (entry.outcome) {
    case HistoryOutcome::unknown:
      // An outcome not known leaves the cell blank.
      return {};
    case HistoryOutcome::completed:
      return QCoreApplication::translate("History", "完成");
    case HistoryOutcome::failed:
      return QCoreApplication::translate("History", "失败");
  }
  return {};
}

}  // namespace

HistoryModel::HistoryModel(HistoryStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {
  search({});
}

void HistoryModel::search(const QString& text) {
  beginResetModel();
  search_ = text;
  entries_ = store_.find(search_, page);
  // A full page only suggests that more follows. If the history holds exactly one page, more_ is
  // true here, and the next fetchMore() gets nothing and clears it.
  more_ = entries_.size() == page;
  endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  // Rows have no children, so a valid parent has none to count.
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const HistoryEntry& shown = entry(index.row());
  if (role == Qt::ToolTipRole) {
    if (index.column() == outcome) return shown.reason;
    // The link is preferred in the tooltip; without one it repeats the cell's address, which may
    // be cut off in a narrow column.
    if (index.column() == address) return shown.link.isEmpty() ? shown.address : shown.link;
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case when:
      return QDateTime::fromMSecsSinceEpoch(shown.when_ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case place:
      return shown_place(shown.place);
    case outcome:
      return shown_outcome(shown);
    case file_name:
      return shown.file_name;
    case address:
      return shown.address;
    default:
      return {};
  }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case when:
      return QCoreApplication::translate("History", "时间");
    case place:
      return QCoreApplication::translate("History", "去向");
    case outcome:
      return QCoreApplication::translate("History", "结果");
    case file_name:
      return QCoreApplication::translate("History", "文件名");
    case address:
      return QCoreApplication::translate("History", "地址");
    default:
      return {};
  }
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_; }

void HistoryModel::fetchMore(const QModelIndex& parent) {
  // Beyond the usual check this guarantees a last entry: more_ is true only after a full page, so
  // back() below has something to return.
  if (!canFetchMore(parent)) return;
  // Continues from the id of the last entry held rather than from a row count.
  std::vector<HistoryEntry> next = store_.find(search_, page, entries_.back().id);
  more_ = next.size() == page;
  // An empty page must not reach beginInsertRows(), whose last row would then lie before its
  // first.
  if (next.empty()) return;
  const int first = static_cast<int>(entries_.size());
  // The last row is inclusive: with 100 rows held and 30 fetched, rows 100 to 129 are announced.
  // Views must hear of them before entries_ grows.
  beginInsertRows({}, first, first + static_cast<int>(next.size()) - 1);
  entries_.insert(entries_.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
  endInsertRows();
}

}  // namespace mirevo
