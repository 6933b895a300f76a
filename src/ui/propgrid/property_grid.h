#pragma once
// TPropertyGrid: a two-column grid of named values, each edited in place by the editor its
// row asks for: free text, a drop-down list (fixed or also taking typed text), or a text
// with a button beside it that the owner handles (a chooser, a calendar).
//
// Keyboard: Up/Down and Tab/Shift+Tab move between rows (Tab leaves the grid after the last
// row), Enter or F2 opens the current row's editor (on a button row Enter presses the
// button), typing starts editing a text row, Enter in an editor keeps the value, Escape
// puts the value back as it was before editing. The owner sees every key first.

#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <vector>

class QKeyEvent;

namespace trawler::ui {

enum class PropEditMode { Simple, PickList, Ellipsis };

// One row: its label, its value and how the value is edited. Tag is the owner's.
struct TCellValueProp {
  QString PropertyLabel;
  QString PropertyValue;
  PropEditMode EditMode = PropEditMode::Simple;
  bool ReadOnly = false;  // a pick list takes only its entries; a button row no typing
  QStringList PickList;
  int DropDownRows = 8;
  int Tag = 0;
};

class PropertyGridDelegate;

class TPropertyGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit TPropertyGrid(QWidget *parent = nullptr);

  void SetTitles(const QString &name, const QString &value);

  // Rows, indexed from 0.
  int AddRow(const TCellValueProp &row);
  void RemoveRowsAfterFirst();
  void ClearRows();
  int RowCount() const { return static_cast<int>(FRows.size()); }
  const TCellValueProp &Row(int index) const { return FRows.at(static_cast<size_t>(index)); }
  // Replaces a row's value without raising SetEditText (the owner's own change).
  void SetValue(int index, const QString &value);
  void SetPickList(int index, const QStringList &list);

  int CurrentRow() const;
  void SetCurrentRow(int index);
  // Opens the current row's editor; false when the row has none to open.
  bool EditCurrentRow();
  bool Editing() const { return state() == QAbstractItemView::EditingState; }

  // The tip of a row (its hint); none: no tip.
  std::function<QString(int row)> OnShowHint;

 signals:
  // After every change of a row's value by the user, typed or chosen.
  void SetEditText(int row, const QString &value);
  void EditButtonClick(int row);
  // Every key on the grid or in an open editor, before the grid acts on it; set *handled
  // to take the key away from the grid.
  void KeyDown(int row, QKeyEvent *event, bool *handled);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool viewportEvent(QEvent *event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class PropertyGridDelegate;
  void EditorChanged(int row, const QString &value);
  void EditorCommitted(int row, const QString &value);
  void EditorOpened(int row);
  bool EditorKey(int row, QKeyEvent *event);
  void ShowRowText(int index);

  std::vector<TCellValueProp> FRows;
  PropertyGridDelegate *FDelegate = nullptr;
  int FEditRow = -1;
  QString FEditStartValue;
  bool FEditChanged = false;
};

}  // namespace trawler::ui
