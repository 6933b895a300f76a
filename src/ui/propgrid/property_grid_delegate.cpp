/*
 * Builds and drives the in-place editors of TPropertyGrid's value column, choosing by the row's
 * PropEditMode: a line edit, a combo box, or a line edit with a button inside a frame. Each editor
 * carries its row number as a property, so key handling and the grid's Editor calls know which row
 * it serves. setEditorData fills an editor with a flag set, so its change signals are not taken as
 * edits. setModelData writes the value to both the model and the grid's rows. Button rows also
 * paint a button in the cell and answer clicks on it without opening an editor.
 */
#include "ui/propgrid/property_grid_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "ui/propgrid/property_grid.h"

namespace trawler::ui {

namespace {

// Set while an editor is filled from the model, so that filling is not taken for an edit.
constexpr char kFilling[] = "trawlerFilling";
// Set on each editor; eventFilter tells an editor from its inner line by whether this property is
// present.
constexpr char kRow[] = "trawlerRow";

// The editor itself when it is a line edit, else the first line edit inside it, as in a button
// row's frame.
QLineEdit *LineOf(QWidget *editor) {
  if (auto *line = qobject_cast<QLineEdit *>(editor)) return line;
  return editor->findChild<QLineEdit *>();
}

bool Filling(const QWidget *editor) { return editor->property(kFilling).toBool(); }

}  // namespace

PropertyGridDelegate::PropertyGridDelegate(TPropertyGrid *grid)
    : QStyledItemDelegate(grid), FGrid(grid) {}

// A square at the cell's right end, as tall as the cell: a cell spanning x 100..299 with height 20
// gives x 280..299.
QRect PropertyGridDelegate::ButtonRect(const QRect &cell) {
  const int side = cell.height();
  return QRect(cell.right() - side + 1, cell.top(), side, cell.height());
}

QWidget *PropertyGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const {
  const int row = index.row();
  // A null editor means none opens.
  if (row < 0 || row >= FGrid->RowCount()) return nullptr;
  const TCellValueProp &prop = FGrid->Row(row);
  QWidget *editor = nullptr;
  switch (prop.EditMode) {
    case PropEditMode::Simple: {
      auto *line = new QLineEdit(parent);
      connect(line, &QLineEdit::textEdited, FGrid,
              [grid = FGrid, row](const QString &text) { grid->EditorChanged(row, text); });
      editor = line;
      break;
    }
    case PropEditMode::PickList: {
      auto *box = new QComboBox(parent);
      // A read-only list takes only its entries; otherwise typed text is allowed but never added
      // to the list.
      box->setEditable(!prop.ReadOnly);
      box->setInsertPolicy(QComboBox::NoInsert);
      box->addItems(prop.PickList);
      box->setMaxVisibleItems(std::max(1, prop.DropDownRows));
      if (prop.ReadOnly) {
        // A chosen entry is the row's value at once.
        connect(box, &QComboBox::currentTextChanged, FGrid, [this, box, row](const QString &text) {
          if (Filling(box)) return;
          FGrid->EditorChanged(row, text);
          // Committing at once stores the choice without waiting for the editor to close;
          // const_cast because createEditor is const.
          emit const_cast<PropertyGridDelegate *>(this)->commitData(box);
        });
      } else {
        connect(box, &QComboBox::editTextChanged, FGrid,
                [grid = FGrid, box, row](const QString &t) {
                  if (!Filling(box)) grid->EditorChanged(row, t);
                });
      }
      editor = box;
      break;
    }
    case PropEditMode::Ellipsis: {
      auto *frame = new QWidget(parent);
      frame->setAutoFillBackground(true);
      auto *layout = new QHBoxLayout(frame);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      auto *line = new QLineEdit(frame);
      line->setReadOnly(prop.ReadOnly);
      auto *button = new QToolButton(frame);
      button->setText(QStringLiteral("…"));
      // Clicking the button leaves keyboard focus in the line.
      button->setFocusPolicy(Qt::NoFocus);
      layout->addWidget(line, 1);
      layout->addWidget(button);
      // Focus given to the frame lands in the line.
      frame->setFocusProxy(line);
      connect(line, &QLineEdit::textEdited, FGrid,
              [grid = FGrid, row](const QString &text) { grid->EditorChanged(row, text); });
      connect(button, &QToolButton::clicked, FGrid,
              [grid = FGrid, row] { emit grid->EditButtonClick(row); });
      // Keys go to the focused line, not to the frame the view watches, so the line needs this
      // filter for eventFilter to see them.
      line->installEventFilter(const_cast<PropertyGridDelegate *>(this));
      editor = frame;
      break;
    }
  }
  editor->setProperty(kRow, row);
  // The grid records the row and its starting value before setEditorData fills the editor.
  FGrid->EditorOpened(row);
  return editor;
}

void PropertyGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  const QString value = index.data(Qt::EditRole).toString();
  // While this flag is set, the combo's change handlers ignore the signals the fill raises.
  editor->setProperty(kFilling, true);
  if (auto *box = qobject_cast<QComboBox *>(editor)) {
    // MatchFixedString compares without regard to case.
    const int at = box->findText(value, Qt::MatchFixedString);
    if (box->isEditable()) {
      if (at >= 0) box->setCurrentIndex(at);
      box->setEditText(value);
    } else {
      // On a fixed list, a value not in the list gives -1, which leaves no entry selected.
      box->setCurrentIndex(at);
    }
  } else if (QLineEdit *line = LineOf(editor)) {
    line->setText(value);
  }
  editor->setProperty(kFilling, false);
}

void PropertyGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const {
  QString value;
  if (auto *box = qobject_cast<QComboBox *>(editor))
    value = box->currentText();
  else if (QLineEdit *line = LineOf(editor))
    value = line->text();
  // The model first, then FRows, so both hold the committed text.
  model->setData(index, value, Qt::EditRole);
  FGrid->EditorCommitted(index.row(), value);
}

void PropertyGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const int row = index.row();
  if (row < 0 || row >= FGrid->RowCount() || FGrid->Row(row).EditMode != PropEditMode::Ellipsis)
    return;
  QStyleOptionButton button;
  button.rect = ButtonRect(option.rect);
  button.text = QStringLiteral("…");
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  // A disabled cell gets a disabled button.
  if (!(option.state & QStyle::State_Enabled)) button.state &= ~QStyle::State_Enabled;
  QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}

bool PropertyGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                       const QStyleOptionViewItem &option,
                                       const QModelIndex &index) {
  const int row = index.row();
  // A left release inside the button area presses the button without opening an editor; anywhere
  // else the default handling applies.
  if (event->type() == QEvent::MouseButtonRelease && row >= 0 && row < FGrid->RowCount() &&
      FGrid->Row(row).EditMode == PropEditMode::Ellipsis) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::LeftButton &&
        ButtonRect(option.rect).contains(mouse->position().toPoint())) {
      FGrid->SetCurrentRow(row);
      emit FGrid->EditButtonClick(row);
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool PropertyGridDelegate::eventFilter(QObject *object, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    QWidget *editor = qobject_cast<QWidget *>(object);
    // The line of a button row reports for the whole editor.
    if (editor && !editor->property(kRow).isValid() && editor->parentWidget())
      editor = editor->parentWidget();
    if (editor && editor->property(kRow).isValid()) {
      auto *key = static_cast<QKeyEvent *>(event);
      const int row = editor->property(kRow).toInt();
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        auto *box = qobject_cast<QComboBox *>(editor);
        // With the combo's list open, Enter goes to the default handling, which picks the entry.
        if (box && box->view()->isVisible()) return QStyledItemDelegate::eventFilter(object, event);
        // Keep the value, close the editor, then let the owner act on the key.
        emit commitData(editor);
        // NoHint, so the grid's closeEditor sees no revert and keeps the value just committed.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Its result is ignored: the key has already closed the editor and is consumed either way.
        FGrid->EditorKey(row, key);
        return true;
      }
      // The owner may take any other key before the editor does.
      if (FGrid->EditorKey(row, key)) return true;
      if (object != editor) {
        // The line inside a button row: Escape and Tab act on the whole editor.
        if (key->key() == Qt::Key_Escape) {
          emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
          return true;
        }
        return false;
      }
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace trawler::ui
