/*
 * Keeps FRows, the row descriptions, in step with the table: column 0 holds the label, and column
 * 1 holds the value, which is edited through PropertyGridDelegate. The delegate reports back
 * through the private Editor methods. EditorOpened records the row and its starting value,
 * EditorChanged marks a change and emits SetEditText, and EditorCommitted stores the value.
 * closeEditor uses that record to restore the old value on Escape. The owner sees keys through
 * KeyDown before the grid handles them.
 */
#include "ui/propgrid/property_grid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

#include "ui/propgrid/property_grid_delegate.h"

namespace trawler::ui {

// Only the value column uses the delegate; labels keep default items.
TPropertyGrid::TPropertyGrid(QWidget *parent) : QTableWidget(0, 2, parent) {
  FDelegate = new PropertyGridDelegate(this);
  setItemDelegateForColumn(1, FDelegate);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Tab moves between rows, not cells (see focusNextPrevChild).
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionsClickable(false);
  setWordWrap(false);
}

void TPropertyGrid::SetTitles(const QString &name, const QString &value) {
  setHorizontalHeaderLabels({name, value});
}

int TPropertyGrid::AddRow(const TCellValueProp &row) {
  const int index = RowCount();
  // FRows and the table each grow by one, so a table row index is always the same index into
  // FRows.
  FRows.push_back(row);
  insertRow(index);
  auto *label = new QTableWidgetItem(row.PropertyLabel);
  // Labels can be selected but never edited.
  label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  setItem(index, 0, label);
  auto *value = new QTableWidgetItem(row.PropertyValue);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // A button row that takes no typing has no editor: its button (or Enter) does the work.
  if (!(row.EditMode == PropEditMode::Ellipsis && row.ReadOnly)) flags |= Qt::ItemIsEditable;
  value->setFlags(flags);
  setItem(index, 1, value);
  return index;
}

void TPropertyGrid::RemoveRowsAfterFirst() {
  // Each pass drops the last description, then removes the table row whose index equals the new
  // count, which is the last one. With 3 rows, FRows shrinks to 2 and table row 2 goes.
  while (RowCount() > 1) {
    FRows.pop_back();
    removeRow(RowCount());
  }
  // An edit on a removed row has nothing left to revert.
  if (FEditRow >= RowCount()) FEditRow = -1;
}

void TPropertyGrid::ClearRows() {
  FRows.clear();
  setRowCount(0);
  FEditRow = -1;
}

void TPropertyGrid::ShowRowText(int index) {
  if (QTableWidgetItem *cell = item(index, 1)) cell->setText(FRows[index].PropertyValue);
}

void TPropertyGrid::SetValue(int index, const QString &value) {
  if (index < 0 || index >= RowCount()) return;
  FRows[static_cast<size_t>(index)].PropertyValue = value;
  ShowRowText(index);
}

void TPropertyGrid::SetPickList(int index, const QStringList &list) {
  if (index < 0 || index >= RowCount()) return;
  FRows[static_cast<size_t>(index)].PickList = list;
}

int TPropertyGrid::CurrentRow() const { return currentRow(); }

void TPropertyGrid::SetCurrentRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  // Column 1, so the value cell is current and editing opens there.
  setCurrentCell(index, 1);
}

bool TPropertyGrid::EditCurrentRow() {
  const int row = CurrentRow();
  if (row < 0) return false;
  const TCellValueProp &prop = Row(row);
  // A read-only button row has no editor (AddRow left it non-editable), so the key raises the
  // button click instead and counts as handled.
  if (prop.EditMode == PropEditMode::Ellipsis && prop.ReadOnly) {
    emit EditButtonClick(row);
    return true;
  }
  const QModelIndex index = model()->index(row, 1);
  setCurrentIndex(index);
  // edit returns false when the cell is not editable or no editor opens.
  return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

void TPropertyGrid::keyPressEvent(QKeyEvent *event) {
  const int row = CurrentRow();
  bool handled = false;
  // If the owner sets handled, the grid does nothing further with the key.
  emit KeyDown(row, event, &handled);
  if (handled) return;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
      if (row >= 0 && !Editing()) {
        EditCurrentRow();
        return;
      }
      break;
    default:
      break;
  }
  QTableWidget::keyPressEvent(event);
}

bool TPropertyGrid::focusNextPrevChild(bool next) {
  // Inside the grid Tab goes to the next row; from the last row on (first row backwards)
  // it leaves the grid, so the keyboard is never caught in it.
  const int row = CurrentRow();
  // On row 0 going backwards the target is -1, so focus leaves the grid.
  const int target = row + (next ? 1 : -1);
  if (isVisible() && hasFocus() && row >= 0 && target >= 0 && target < RowCount()) {
    SetCurrentRow(target);
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

bool TPropertyGrid::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    const auto *help = static_cast<QHelpEvent *>(event);
    const int row = rowAt(help->pos().y());
    // A point below the last row (rowAt gives -1) or no hint callback hides any tip. Returning
    // true keeps the default tooltip from showing.
    const QString tip = row >= 0 && OnShowHint ? OnShowHint(row) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
  }
  return QTableWidget::viewportEvent(event);
}

void TPropertyGrid::EditorOpened(int row) {
  FEditRow = row;
  // Kept so that Escape can restore it.
  FEditStartValue = Row(row).PropertyValue;
  FEditChanged = false;
}

void TPropertyGrid::EditorChanged(int row, const QString &value) {
  if (row < 0 || row >= RowCount()) return;
  if (row == FEditRow) FEditChanged = true;
  emit SetEditText(row, value);
}

void TPropertyGrid::EditorCommitted(int row, const QString &value) {
  if (row < 0 || row >= RowCount()) return;
  FRows[static_cast<size_t>(row)].PropertyValue = value;
}

bool TPropertyGrid::EditorKey(int row, QKeyEvent *event) {
  bool handled = false;
  emit KeyDown(row, event, &handled);
  return handled;
}

void TPropertyGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
  // FEditRow is cleared before the base closes the editor; the saved copy is used below.
  const int row = FEditRow;
  FEditRow = -1;
  QTableWidget::closeEditor(editor, hint);
  // Only a revert hint on a row that still exists restores anything; the other hints keep the
  // value that EditorCommitted stored.
  if (hint != QAbstractItemDelegate::RevertModelCache || row < 0 || row >= RowCount()) return;
  // Escape: the value before editing comes back, for the owner too.
  const bool changed = FEditChanged || Row(row).PropertyValue != FEditStartValue;
  FEditChanged = false;
  if (!changed) return;
  SetValue(row, FEditStartValue);
  emit SetEditText(row, FEditStartValue);
}

}  // namespace trawler::ui
