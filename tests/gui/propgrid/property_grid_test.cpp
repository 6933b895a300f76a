// The property grid on its own: each editor kind driven from the keyboard and the mouse,
// the row moves, Escape putting a value back, and the tips.
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <memory>

#include "ui/propgrid/property_grid.h"
#include "ui/propgrid/property_grid_delegate.h"

using trawler::ui::PropEditMode;
using trawler::ui::PropertyGridDelegate;
using trawler::ui::TCellValueProp;
using trawler::ui::TPropertyGrid;

namespace {

// Builds one row. Unless told otherwise, the row is editable and has an empty pick list.
TCellValueProp Prop(const QString &label, const QString &value, PropEditMode mode,
                    bool readOnly = false, QStringList list = {}) {
  TCellValueProp row;
  row.PropertyLabel = label;
  row.PropertyValue = value;
  row.EditMode = mode;
  row.ReadOnly = readOnly;
  row.PickList = std::move(list);
  return row;
}

// The indices follow the order of AddRow in init. rButton is the Ellipsis row.
enum Row { rText, rFixedList, rOpenList, rButton };

}  // namespace

class PropertyGridTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TPropertyGrid> FGrid;

  // Key sends each key to whatever holds the focus, so keys follow the editor as it opens and
  // closes.
  QWidget *Focused() { return QApplication::focusWidget(); }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget *target = Focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
  }

 private slots:
  // Runs before each test. The grid is shown and made the active window so that focus and key
  // events reach it, and every test starts on the text row.
  void init() {
    FGrid = std::make_unique<TPropertyGrid>();
    FGrid->SetTitles("Name", "Value");
    FGrid->AddRow(Prop("Street", "Elm", PropEditMode::Simple));
    FGrid->AddRow(Prop("Sort", "date", PropEditMode::PickList, true, {"date", "rank", "title"}));
    FGrid->AddRow(Prop("Keywords", "fox", PropEditMode::PickList, false, {"fox", "wolf"}));
    FGrid->AddRow(Prop("From date", "", PropEditMode::Ellipsis, true));
    // Only the text row has a tip. Every other row gets an empty string.
    FGrid->OnShowHint = [](int row) { return row == rText ? QString("Where it is") : QString(); };
    FGrid->resize(400, 300);
    FGrid->show();
    QApplication::setActiveWindow(FGrid.get());
    QVERIFY(QTest::qWaitForWindowActive(FGrid.get()));
    FGrid->setFocus();
    FGrid->SetCurrentRow(rText);
    // QTRY because focus can arrive only after pending events are processed.
    QTRY_COMPARE(Focused(), static_cast<QWidget *>(FGrid.get()));
  }

  // Destroys the grid after each test, so the next init builds a fresh one.
  void cleanup() { FGrid.reset(); }

  void arrowsAndTabMoveBetweenRows() {
    Key(Qt::Key_Down);
    QCOMPARE(FGrid->CurrentRow(), int(rFixedList));
    Key(Qt::Key_Tab);
    QCOMPARE(FGrid->CurrentRow(), int(rOpenList));
    Key(Qt::Key_Backtab);
    QCOMPARE(FGrid->CurrentRow(), int(rFixedList));
    Key(Qt::Key_Up);
    QCOMPARE(FGrid->CurrentRow(), int(rText));
    // Header column 1 carries the second title set in init.
    QCOMPARE(FGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
  }

  void typingEditsAndEnterKeeps() {
    // SetEditText is watched as a signal that carries the row and the current text on each change.
    QSignalSpy edits(FGrid.get(), &TPropertyGrid::SetEditText);
    Key(Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QLineEdit *>(Focused()));
    // End moves the cursor past the selected text, so the typed "m" is appended instead of
    // replacing "Elm".
    Key(Qt::Key_End);  // the editor opens with its text selected
    QTest::keyClicks(Focused(), "m");
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.last().at(0).toInt(), int(rText));
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("Elmm"));
    Key(Qt::Key_Return);
    QTRY_VERIFY(!FGrid->Editing());
    // Return commits the text both to the row data and to the cell item in column 1.
    QCOMPARE(FGrid->Row(rText).PropertyValue, QStringLiteral("Elmm"));
    QCOMPARE(FGrid->item(rText, 1)->text(), QStringLiteral("Elmm"));
  }

  void escapePutsTheValueBackForTheOwnerToo() {
    QSignalSpy edits(FGrid.get(), &TPropertyGrid::SetEditText);
    Key(Qt::Key_Return);  // Enter opens the editor too
    QTRY_VERIFY(qobject_cast<QLineEdit *>(Focused()));
    QTest::keyClicks(Focused(), "xy");
    // Escape restores "Elm" and emits SetEditText once more with the old value, so an owner that
    // followed the typed text sees it undone. The keyboard then returns to the grid.
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!FGrid->Editing());
    QCOMPARE(FGrid->Row(rText).PropertyValue, QStringLiteral("Elm"));
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("Elm"));
    QCOMPARE(Focused(), static_cast<QWidget *>(FGrid.get()));
  }

  // This row is marked read-only, yet F2 still opens a combo box. The box is not editable, so only
  // its list entries can be chosen.
  void fixedListTakesOnlyItsEntries() {
    QSignalSpy edits(FGrid.get(), &TPropertyGrid::SetEditText);
    FGrid->SetCurrentRow(rFixedList);
    Key(Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(Focused());
    QVERIFY(box);
    QVERIFY(!box->isEditable());
    QCOMPARE(box->currentText(), QStringLiteral("date"));
    // Down picks the next entry, "rank", and emits the change straight away.
    Key(Qt::Key_Down);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("rank"));
    // Chosen is kept at once, even before the editor closes.
    QCOMPARE(FGrid->Row(rFixedList).PropertyValue, QStringLiteral("rank"));
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!FGrid->Editing());
    // Escape undoes even a choice that was already stored, back to "date".
    QCOMPARE(FGrid->Row(rFixedList).PropertyValue, QStringLiteral("date"));
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("date"));
    // Enter keeps the choice and gives the keyboard back to the grid.
    Key(Qt::Key_F2);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    QTRY_VERIFY(!FGrid->Editing());
    QCOMPARE(FGrid->Row(rFixedList).PropertyValue, QStringLiteral("rank"));
    QCOMPARE(Focused(), static_cast<QWidget *>(FGrid.get()));
    // Down moves between rows again, which shows the grid has the keyboard back.
    Key(Qt::Key_Down);
    QCOMPARE(FGrid->CurrentRow(), int(rOpenList));
  }

  void openListTakesTypedText() {
    QSignalSpy edits(FGrid.get(), &TPropertyGrid::SetEditText);
    FGrid->SetCurrentRow(rOpenList);
    Key(Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(Focused());
    QVERIFY(box);
    QVERIFY(box->isEditable());
    // Selects all the text so that the typed "owl" replaces "fox". Text that is not in the pick
    // list is still accepted.
    box->lineEdit()->selectAll();
    QTest::keyClicks(Focused(), "owl");
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("owl"));
    // The keypad Enter commits just like Return.
    Key(Qt::Key_Enter);
    QTRY_VERIFY(!FGrid->Editing());
    QCOMPARE(FGrid->Row(rOpenList).PropertyValue, QStringLiteral("owl"));
  }

  void buttonRowsReportEnterAndClicks() {
    QSignalSpy buttons(FGrid.get(), &TPropertyGrid::EditButtonClick);
    FGrid->SetCurrentRow(rButton);
    // On the Ellipsis row, Return emits EditButtonClick with the row and opens no editor.
    Key(Qt::Key_Return);
    QCOMPARE(buttons.count(), 1);
    QCOMPARE(buttons.last().at(0).toInt(), int(rButton));
    QVERIFY(!FGrid->Editing());
    const QRect cell = FGrid->visualRect(FGrid->model()->index(rText, 1));
    // ButtonRect maps the cell's rectangle to its button area. A click at the button's centre
    // counts as the second button click.
    QTest::mouseClick(
        FGrid->viewport(), Qt::LeftButton, {},
        PropertyGridDelegate::ButtonRect(FGrid->visualRect(FGrid->model()->index(rButton, 1)))
            .center());
    QCOMPARE(buttons.count(), 2);
    // A click on a row without a button is no button click.
    QTest::mouseClick(FGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(buttons.count(), 2);
  }

  void ownerSeesKeysFirst() {
    // The owner sees keys before the grid. Claiming Return on the text row stops it from opening
    // the editor, while F2 is not claimed and still opens it.
    connect(FGrid.get(), &TPropertyGrid::KeyDown, this, [](int row, QKeyEvent *key, bool *done) {
      if (row == rText && key->key() == Qt::Key_Return) *done = true;
    });
    Key(Qt::Key_Return);
    QVERIFY(!FGrid->Editing());
    Key(Qt::Key_F2);
    QVERIFY(FGrid->Editing());
  }

  void tipsComeFromTheOwner() {
    const QRect cell = FGrid->visualRect(FGrid->model()->index(rText, 0));
    // Sends a tooltip request at the centre of the text row's name cell, with both local and
    // global positions. The grid shows the text returned by OnShowHint.
    QHelpEvent help(QEvent::ToolTip, cell.center(), FGrid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(FGrid->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Where it is"));
  }

  void rowsGoButTheFirst() {
    // Drops every row but the first, both from the grid's row data (RowCount) and from the table
    // itself (rowCount).
    FGrid->RemoveRowsAfterFirst();
    QCOMPARE(FGrid->RowCount(), 1);
    QCOMPARE(FGrid->rowCount(), 1);
    QCOMPARE(FGrid->Row(0).PropertyLabel, QStringLiteral("Street"));
  }
};

QTEST_MAIN(PropertyGridTest)
#include "property_grid_test.moc"
