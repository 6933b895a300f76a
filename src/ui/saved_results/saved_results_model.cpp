/*
 * A Qt table model over a vector of presenter rows. SetRows replaces the whole set with a model
 * reset, and sort reorders it in place by one column. data turns each column of a row into text,
 * with a picture beside the name. Only the name column is editable, and an edit goes to the
 * OnRename callback, whose answer decides whether it stands. Header captions are kept per column
 * and are set through setHeaderData by the language walk.
 */
#include "ui/saved_results/saved_results_model.h"

#include "support/text/case_folding.h"
#include "ui/pictures/pictures.h"

namespace trawler::ui {

namespace {
constexpr int kSavedSetPicture = 34;
}

SavedResultsModel::SavedResultsModel(QObject *parent)
    : QAbstractTableModel(parent), FPicture(pictures::ToolPicture(kSavedSetPicture)) {}

int SavedResultsModel::rowCount(const QModelIndex &parent) const {
  // A table has no child rows, so any valid parent gets 0, as columnCount does below.
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int SavedResultsModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : presenter::kSavedColumnCount;
}

QVariant SavedResultsModel::data(const QModelIndex &index, int role) const {
  // Rows are checked against the current vector because an index may still name a row that a
  // SetRows call has since removed.
  if (!index.isValid() || index.row() >= static_cast<int>(FRows.size())) return {};
  const presenter::SavedRow &row = FRows[static_cast<std::size_t>(index.row())];
  // The picture goes only on the name column; every other column and role combination falls
  // through to the text roles below.
  if (role == Qt::DecorationRole && index.column() == presenter::scName) return FPicture;
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case presenter::scName:
      return QString::fromStdString(row.Name);
    case presenter::scKeywords:
      return QString::fromStdString(row.Keywords);
    case presenter::scCategory: {
      // Without a CategoryName callback, or when it returns an empty name, the raw key shows, so
      // an unknown key still appears as itself.
      const QString name = CategoryName ? CategoryName(row.Category) : QString();
      return name.isEmpty() ? QString::fromStdString(row.Category) : name;
    }
    case presenter::scDate:
      return QString::fromStdString(row.DateText);
    case presenter::scCount:
      return row.Count;
    default:
      return {};
  }
}

// Refuses edits outside the name column, and refuses every edit when no OnRename is set, so no row
// can be changed without the callback.
bool SavedResultsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != presenter::scName || !OnRename)
    return false;
  const std::string name = value.toString().toStdString();
  // FRows is not changed here; a successful rename must reach the model by some other path, such
  // as a later SetRows.
  if (!OnRename(index.row(), name)) {
    emit dataChanged(index, index);  // the old name again
    return false;
  }
  return true;
}

Qt::ItemFlags SavedResultsModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the name column is editable, which matches the column test in setData.
  if (index.column() == presenter::scName) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant SavedResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= presenter::kSavedColumnCount)
    return {};
  return FHeaders[section];
}

// The language walk sets the captions (the view's columnTags).
bool SavedResultsModel::setHeaderData(int section, Qt::Orientation orientation,
                                      const QVariant &value, int role) {
  // && binds tighter than ||, so either EditRole or DisplayRole is accepted and section must lie
  // in 0..kSavedColumnCount-1.
  if (orientation != Qt::Horizontal || role != Qt::EditRole && role != Qt::DisplayRole ||
      section < 0 || section >= presenter::kSavedColumnCount)
    return false;
  FHeaders[section] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}

// The order argument is not passed on; only the column reaches SortSavedRows, and out-of-range
// columns leave the rows as they are.
void SavedResultsModel::sort(int column, Qt::SortOrder) {
  if (column < 0 || column >= presenter::kSavedColumnCount) return;
  emit layoutAboutToBeChanged();
  // The layout signals around this call tell attached views to redraw the reordered rows.
  presenter::SortSavedRows(FRows, static_cast<presenter::SavedColumn>(column));
  emit layoutChanged();
}

// Takes the vector by value and moves it in, so a caller passing a temporary does not copy it.
void SavedResultsModel::SetRows(std::vector<presenter::SavedRow> rows) {
  beginResetModel();
  FRows = std::move(rows);
  endResetModel();
}

// Linear scan returning the first case-insensitive match, so with duplicate names differing only
// in case the earlier row wins.
int SavedResultsModel::RowOf(const std::string &name) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (text::SameTextIgnoreCase(FRows[i].Name, name)) return static_cast<int>(i);
  return -1;
}

}  // namespace trawler::ui
