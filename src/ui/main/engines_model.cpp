/*
 * Presents the engine reports as a table for a Qt view. The constructor subscribes to the reports'
 * reset and per-report change events to refresh views; each data call builds a presenter row for
 * the current time and picks text, tooltip, icon or alignment from it. Header texts are kept
 * locally.
 */
#include "ui/main/engines_model.h"

#include "core/health/search_health.h"
#include "presenter/main/engine_rows.h"
#include "ui/pictures/pictures.h"

namespace trawler::ui {

EnginesModel::EnginesModel(core::EngineReports &reports, const lang::tALanglist &lang,
                           QObject *parent)
    : QAbstractTableModel(parent), FReports(reports), FLang(lang) {
  // A reset of the reports becomes an empty model reset, so views query every row again.
  FListening += FReports.OnReset.Subscribe([this] {
    beginResetModel();
    endResetModel();
  });
  FListening += FReports.OnChange.Subscribe([this](const core::EngineReport &report) {
    // A report not found (negative index) emits nothing; otherwise every column of its row is
    // refreshed.
    const int row = FReports.IndexOf(report);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  });
}

void EnginesModel::SetHeaderTexts(const QStringList &texts) {
  FHeaders = texts;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void EnginesModel::Repaint() {
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

int EnginesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FReports.Items().size());
}

int EnginesModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant EnginesModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::DecorationRole &&
      role != Qt::TextAlignmentRole)
    return {};
  // Rebuilt on each call from the report, the language list and the current time; nothing is
  // cached.
  const presenter::EngineRow row = presenter::RowOf(
      FReports.Items()[static_cast<std::size_t>(index.row())], FLang, core::health::UnixNow());
  // The caption's tooltip adds Tip on a second line, e.g. caption A and tip slow give A, newline,
  // slow; with no tip it falls through to the plain caption.
  if (role == Qt::ToolTipRole && index.column() == colCaption && !row.Tip.empty())
    return QString::fromStdString(row.Caption + "\n" + row.Tip);
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    switch (index.column()) {
      case colCaption:
        return QString::fromStdString(row.Caption);
      case colState:
        return QString::fromStdString(row.State);
      case colReceived:
        return QString::fromStdString(row.Received);
      case colTotal:
        return QString::fromStdString(row.Total);
      case colTransferred:
        return QString::fromStdString(row.Transferred);
      default:
        return {};
    }
  }
  if (role == Qt::DecorationRole && index.column() == colCaption) {
    const QIcon picture = pictures::EnginePicture(row.Picture);
    return row.Broken ? pictures::WithHealthMark(picture, pictures::HealthMark::Broken) : picture;
  }
  if (role == Qt::TextAlignmentRole && index.column() >= colReceived)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

bool EnginesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                 int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount ||
      (role != Qt::DisplayRole && role != Qt::EditRole))
    return false;
  while (FHeaders.size() < kColumnCount) FHeaders << QString();
  FHeaders[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

QVariant EnginesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Sections beyond the stored texts fall back to the base class's header.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FHeaders.size())
    return FHeaders[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace trawler::ui
