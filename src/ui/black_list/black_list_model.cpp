/*
 * A Qt list model over the shown black list of a tResultsList. The row count is a snapshot taken
 * by Fill or zeroed by Empty. data and setData fetch entry row from the list on every call. Detach
 * zeroes the rows and turns every later read and write into a no-op, even while an editor is still
 * open.
 */
#include "ui/black_list/black_list_model.h"

#include "presenter/black_list/black_list_edit.h"
#include "results/results_list.h"

namespace trawler::ui {

BlackListModel::BlackListModel(results::tResultsList &list, QObject *parent)
    : QAbstractListModel(parent), FList(list) {}

int BlackListModel::rowCount(const QModelIndex &parent) const {
  // This is the count saved at the last Fill, not the list's live count. A valid parent asks for
  // children, and list rows have none.
  return parent.isValid() ? 0 : FRows;
}

QVariant BlackListModel::data(const QModelIndex &index, int role) const {
  if (FDetached) return {};
  // BlackItems may give null for the row. The row is then treated like an invalid index.
  const results::tUrlItem *entry = FList.BlackItems(index.row());
  if (!index.isValid() || !entry) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
      return QString::fromStdString(entry->Url());
    case Qt::CheckStateRole:
      return entry->Checked() ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool BlackListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (FDetached) return false;
  results::tUrlItem *entry = FList.BlackItems(index.row());
  if (!index.isValid() || !entry) return false;
  if (role == Qt::CheckStateRole) {
    // The view sends the check state as an int; any value other than Qt::Checked unchecks the
    // entry.
    entry->SetChecked(value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  if (role == Qt::EditRole) {
    // EditedBlackUrl decides the URL to store from the row and the typed text. An empty result
    // means the edit is refused.
    const auto url = presenter::EditedBlackUrl(FList, index.row(), value.toString().toStdString());
    if (!url) {
      emit dataChanged(index, index);  // the row shows its old URL again
      return false;
    }
    entry->SetUrl(*url);
    emit dataChanged(index, index);
    return true;
  }
  return false;
}

Qt::ItemFlags BlackListModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
}

QVariant BlackListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the one horizontal section has a caption, and only for display.
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return FHeader;
  return {};
}

void BlackListModel::Detach() {
  Empty();
  FDetached = true;
}

void BlackListModel::Fill() {
  // Ignored after Detach, so the row count stays zero.
  if (FDetached) return;
  beginResetModel();
  FRows = FList.BlackCount();
  endResetModel();
}

void BlackListModel::Empty() {
  beginResetModel();
  FRows = 0;
  endResetModel();
}

bool BlackListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                   int) {
  if (section != 0 || orientation != Qt::Horizontal) return false;
  FHeader = value.toString();
  emit headerDataChanged(Qt::Horizontal, 0, 0);
  return true;
}

}  // namespace trawler::ui
