/*
 * Presents the result list's domain preferences as a two-column table of mask and factor. It keeps
 * only a row count of its own and reads each cell from the list when asked. Edits, Put and Remove
 * go through the result list to the store first, and only then tell the views, through dataChanged
 * or single-row inserts and removals. Reload, ReloadIfChanged and Fill reset the whole table
 * instead. Refusals reach OnRefused as message numbers, and every stored change is followed by
 * OnChanged.
 */
#include "ui/domain_preferences/domain_preferences_model.h"

#include "presenter/domain_preferences/preference_messages.h"
#include "results/results_list.h"
#include "support/text/case_folding.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

DomainPreferencesModel::DomainPreferencesModel(results::tResultsList &list,
                                               platform::RegistryStore &store, QObject *parent)
    : QAbstractTableModel(parent), FList(list), FStore(store) {
  FHeaders[colMask] = QStringLiteral("Host mask");
  FHeaders[colFactor] = QStringLiteral("Factor");
  // FRows is read from the list here and in the resets; in between, Put and Remove keep it in step
  // one row at a time.
  FRows = static_cast<int>(FList.DomainPreferences().Items().size());
}

int DomainPreferencesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FRows;
}

int DomainPreferencesModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : colCount;
}

QVariant DomainPreferencesModel::data(const QModelIndex &index, int role) const {
  // Rows are checked against FRows, the count the views were last told about.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The edit role returns the same text, so an editor opens with what the cell shows.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const auto &item = FList.DomainPreferences().Items()[static_cast<std::size_t>(index.row())];
  return index.column() == colMask ? Q(item.Mask) : Q(results::FormatPreferenceFactor(item.Factor));
}

Qt::ItemFlags DomainPreferencesModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool DomainPreferencesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
  const results::tDomainPreference item =
      FList.DomainPreferences().Items()[static_cast<std::size_t>(index.row())];
  const std::string typed = value.toString().trimmed().toStdString();
  if (index.column() == colFactor) {
    const auto factor = results::ParsePreferenceFactor(typed);
    if (!factor) return Refused(presenter::kMsgBadPreferenceFactor);
    // An unchanged factor is accepted without writing to the store.
    return *factor == item.Factor || Put(item.Mask, *factor);
  }
  // Masks are compared and stored in lower case, so retyping a mask in a different letter case
  // counts as no change.
  const std::string mask = text::LowerText(typed);
  if (mask == item.Mask) return true;
  // An empty mask, or one another row already has, is refused before the store is touched.
  if (mask.empty() || RowOf(mask) >= 0) return Refused(presenter::kMsgBadPreferenceMask);
  if (!FList.RenameDomainPreference(FStore, item.Mask, mask))
    return Refused(presenter::kMsgPreferencesNotWritten);
  emit dataChanged(index, index);
  if (OnChanged) OnChanged();
  return true;
}

QVariant DomainPreferencesModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= colCount)
    return {};
  return FHeaders[section];
}

bool DomainPreferencesModel::setHeaderData(int section, Qt::Orientation orientation,
                                           const QVariant &value, int role) {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= colCount)
    return false;
  FHeaders[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

// The list changes first and the rows follow (the row count is kept apart for that), so an
// editor that commits is never in the middle of a reset of its own view.
bool DomainPreferencesModel::Put(const std::string &mask, double factor) {
  // The row is looked up before the change; -1 means the mask is new.
  const int row = RowOf(mask);
  if (!FList.ChangeDomainPreference(FStore, mask, factor))
    return Refused(presenter::kMsgPreferencesNotWritten);
  if (row >= 0) {
    emit dataChanged(index(row, colMask), index(row, colFactor));
  } else {
    // A new mask is announced as one row after the last, at index FRows before it grows.
    beginInsertRows({}, FRows, FRows);
    ++FRows;
    endInsertRows();
  }
  if (OnChanged) OnChanged();
  return true;
}

bool DomainPreferencesModel::Remove(const std::string &mask) {
  // The row has to be found before removal, while the mask can still be looked up.
  const int row = RowOf(mask);
  if (row < 0) return false;
  if (!FList.ChangeDomainPreference(FStore, mask, std::nullopt))
    return Refused(presenter::kMsgPreferencesNotWritten);
  beginRemoveRows({}, row, row);
  --FRows;
  endRemoveRows();
  if (OnChanged) OnChanged();
  return true;
}

bool DomainPreferencesModel::Refused(int message) {
  if (OnRefused) OnRefused(message);
  return false;
}

int DomainPreferencesModel::RowOf(const std::string &mask) const {
  const auto &items = FList.DomainPreferences().Items();
  // The mask is lowered first, so a lookup ignores letter case.
  const std::string m = text::LowerText(mask);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].Mask == m) return static_cast<int>(i);
  return -1;
}

bool DomainPreferencesModel::Reload() {
  results::tDomainPreferences fresh;
  // Loading into a fresh copy first leaves the list untouched when the store cannot be read.
  if (!fresh.Load(FStore)) return false;
  beginResetModel();
  FList.SetDomainPreferences(std::move(fresh));
  FRows = static_cast<int>(FList.DomainPreferences().Items().size());
  endResetModel();
  return true;
}

bool DomainPreferencesModel::ReloadIfChanged() {
  results::tDomainPreferences fresh;
  // Equal items mean there is nothing to do, so no reset disturbs the views' selection or scroll
  // position.
  if (!fresh.Load(FStore) || fresh.Items() == FList.DomainPreferences().Items()) return false;
  beginResetModel();
  FList.SetDomainPreferences(std::move(fresh));
  FRows = static_cast<int>(FList.DomainPreferences().Items().size());
  endResetModel();
  return true;
}

void DomainPreferencesModel::Fill() {
  beginResetModel();
  FRows = static_cast<int>(FList.DomainPreferences().Items().size());
  endResetModel();
}

}  // namespace trawler::ui
