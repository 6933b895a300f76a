// The Search tab's two faces: the simple panel and the advanced parameter grid, rebuilt
// from the settings and the sites of the category, and the grid's edits, buttons and keys.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/engine_list.h"
#include "presenter/search_panel/grid_builder.h"
#include "presenter/search_panel/input_values.h"
#include "results/results_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "ui/main/date_picker.h"
#include "ui/main/main_window.h"
#include "ui/propgrid/property_grid.h"
#include "ui/translate/translate.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// Builds a QDate from the calendar fields DecodeDateTime gives.
QDate DateOf(text::TDateTime value) {
  const text::CalendarDateTime d = text::DecodeDateTime(value);
  return QDate(d.Year, d.Month, d.Day);
}

QString ShortDate(text::TDateTime value) { return Q(text::FormatLocaleShortDate(value)); }

// The two rows whose button opens a date picker and whose value Delete clears.
bool IsDateRow(presenter::GridKind kind) {
  return kind == presenter::GridKind::DateFrom || kind == presenter::GridKind::DateBefore;
}

// BuildSearchPanel stores each row's GridKind in its Tag; this reads it back.
presenter::GridKind KindOf(const TCellValueProp &row) {
  return static_cast<presenter::GridKind>(row.Tag);
}

}  // namespace

// The grid is inserted right after the simple panel with stretch 1 and stays hidden until advanced
// search is on; its signals and hint callback lead to the pg handlers below.
void TfrmMain::CreateParameterGrid() {
  pg = new TPropertyGrid(ui->tbs1);
  pg->setObjectName(QStringLiteral("pg"));
  pg->hide();
  ui->laySearchTab->insertWidget(ui->laySearchTab->indexOf(ui->pnlSimpleSearch) + 1, pg, 1);
  pg->OnShowHint = [this](int row) { return pgShowHint(row); };
  connect(pg, &TPropertyGrid::SetEditText, this,
          [this](int row, const QString &value) { pgSetEditText(row, value); });
  connect(pg, &TPropertyGrid::EditButtonClick, this, [this](int row) { pgEditButtonClick(row); });
  connect(pg, &TPropertyGrid::KeyDown, this,
          [this](int row, QKeyEvent *event, bool *handled) { pgKeyDown(row, event, handled); });
}

// False until aAdvSearch exists.
bool TfrmMain::GridShown() const { return FAct.aAdvSearch && FAct.aAdvSearch->isChecked(); }

void TfrmMain::AdvSearchToggled() {
  const bool grid = GridShown();
  ui->pnlSimpleSearch->setVisible(!grid);
  pg->setVisible(grid);
  // With the grid shown the spacer stays fixed so the grid takes the free height; with the simple
  // panel it expands and keeps the panel at the top.
  ui->spcSearch->changeSize(0, 0, QSizePolicy::Minimum,
                            grid ? QSizePolicy::Fixed : QSizePolicy::Expanding);
  ui->laySearchTab->invalidate();
  BuildSearchPanel();
  LayoutSimplePanel();
}

void TfrmMain::BuildSearchPanel() {
  // Returns while the window is being destroyed or before any of the parts it reads exist.
  if (FDestroyed || !pg || !FEngines || !FAct.s1 || !FAct.aAdvSearch) return;
  // The s1 check chooses the rows BuildGridRows makes and, in the simple panel, which controls are
  // shown.
  const bool retrieved = FAct.s1->isChecked();
  const bool searchTabActive = ui->pc->currentWidget() == ui->tbs1;
  // Focus moves only when the Search tab is on screen and a search can be started.
  const bool canFocus = searchTabActive && isVisible() && FAct.aSearch->isEnabled();
  if (GridShown()) {
    presenter::GridSources sources;
    sources.Caption = [this](int n) { return FLang.CaptionText(n); };
    sources.MatchModes = FLang.ItemList(162);
    sources.YesNo = FLang.ItemList(194);
    sources.RegExpYesNo = FLang.ItemList(363);
    sources.CategoryName = CategoryDisplayName(FSettings.Category).toStdString();
    for (int i = 0; i < ui->edtQuery->count(); ++i)
      sources.History.push_back(ui->edtQuery->itemText(i).toStdString());
    sources.FormatDate = [](text::TDateTime d) { return ShortDate(d).toStdString(); };
    // The edits handler stays away while the rows are made; a failure keeps what was made.
    FBuildingPanel = true;
    pg->SetTitles(Caption(lang::kTextProperty), Caption(lang::kTextValue));
    pg->ClearRows();
    // If building throws, the focus goes to row 0 among the rows made so far.
    int focusRow = 0;
    try {
      const presenter::GridLayout layout =
          presenter::BuildGridRows(retrieved, FSettings, *FEngines, sources);
      for (const presenter::GridRow &row : layout.Rows) {
        TCellValueProp prop;
        prop.PropertyLabel = Q(row.Label);
        prop.PropertyValue = Q(row.Value);
        // Any edit mode other than Simple or PickList becomes an ellipsis button.
        prop.EditMode = row.EditMode == presenter::GridEditMode::Simple ? PropEditMode::Simple
                        : row.EditMode == presenter::GridEditMode::PickList
                            ? PropEditMode::PickList
                            : PropEditMode::Ellipsis;
        prop.ReadOnly = row.ReadOnly;
        for (const std::string &entry : row.PickList) prop.PickList << Q(entry);
        prop.DropDownRows = row.DropDownRows;
        prop.Tag = static_cast<int>(row.Kind);
        pg->AddRow(prop);
      }
      focusRow = layout.FocusRow;
    } catch (const std::exception &) {
    }
    FBuildingPanel = false;
    if (canFocus && pg->isEnabled()) {
      pg->setFocus();
      pg->SetCurrentRow(focusRow);
      // With s1 checked the focused row's editor is also opened.
      if (retrieved) pg->EditCurrentRow();
    } else {
      pg->SetCurrentRow(focusRow);
    }
  } else if (!retrieved) {
    ui->cedtCategory->setVisible(true);
    ui->btnCategory->setVisible(true);
    ui->lblCategory->setVisible(true);
    ui->cbxMatchMode->setEnabled(true);
    ui->cedtCategory->setText(CategoryDisplayName(FSettings.Category));
    {
      // Signals are blocked so restoring the saved query does not report it as an edit.
      const QSignalBlocker block(ui->edtQuery);
      ui->edtQuery->setEditText(Q(FSettings.query));
    }
    // A Match outside the list falls back to 0: with three modes, a stored 5 selects the first.
    ui->cbxMatchMode->setCurrentIndex(
        FSettings.Match >= 0 && FSettings.Match < ui->cbxMatchMode->count() ? FSettings.Match : 0);
    FillLanguageLists();
  } else {
    ui->cedtCategory->setVisible(false);
    ui->btnCategory->setVisible(false);
    ui->lblCategory->setVisible(false);
    ui->sbRegExp->setChecked(FSettings.UseRegExp == 0);
    // Called directly so the panel follows even when setChecked did not change the state.
    RegExpToggled(ui->sbRegExp->isChecked());
    for (QWidget *w :
         {static_cast<QWidget *>(ui->cbxLangFrom), static_cast<QWidget *>(ui->lblLangFrom),
          static_cast<QWidget *>(ui->cbxLangTo), static_cast<QWidget *>(ui->lblLangTo)})
      w->setVisible(false);
  }
  pg->viewport()->update();
  // The words are what a user types first: the query box takes the focus (the category is
  // chosen with its button or the keyboard's Tab order when wanted).
  if (canFocus && !(GridShown() && pg->isEnabled()) && ui->pnlSimpleSearch->isVisible() &&
      ui->pnlSimpleSearch->isEnabled())
    ui->edtQuery->setFocus();
  UpdateSearchActions();
}

// Rebuilds a GridRow from the cell's kind and pick list and lets StoreGridEdit write the value
// into FSettings; its result says whether the rows must be rebuilt. Edits that arrive while the
// rows are made are ignored.
void TfrmMain::pgSetEditText(int row, const QString &value) {
  if (FBuildingPanel || row < 0 || row >= pg->RowCount()) return;
  const TCellValueProp &prop = pg->Row(row);
  presenter::GridRow gridRow;
  gridRow.Kind = KindOf(prop);
  for (const QString &entry : prop.PickList) gridRow.PickList.push_back(entry.toStdString());
  bool matchRowShown = false;
  for (int i = 0; i < pg->RowCount(); ++i)
    if (KindOf(pg->Row(i)) == presenter::GridKind::MatchMode) matchRowShown = true;
  const bool rebuild =
      presenter::StoreGridEdit(gridRow, value.toStdString(), FSettings, matchRowShown);
  if (gridRow.Kind == presenter::GridKind::Keywords) {
    const QSignalBlocker block(ui->edtQuery);
    // The keywords are mirrored into the query box with its signals blocked, so the two stay equal
    // without a loop back here.
    ui->edtQuery->setEditText(value);
  }
  // Not from inside the editor that reported the change: it goes with the old rows.
  if (rebuild) QTimer::singleShot(0, this, [this] { BuildSearchPanel(); });
}

// Mode 1 uses the saved selection when FTemplateKey is set and UseSelection accepts it, otherwise
// the category as in mode 0; any other mode selects from the servers in the results.
void TfrmMain::ReapplySelection() {
  switch (FEngines->SelectionMode) {
    case 1:
      if (!FTemplateKey.empty() && FEngines->UseSelection(FTemplateKey)) break;
      [[fallthrough]];
    case 0:
      FEngines->SelectCategory(FSettings.Category);
      break;
    default:
      FEngines->SelectFromResults(FSettings.Category, FEngines->ResultList->Servers);
      break;
  }
}

void TfrmMain::pgEditButtonClick(int row) {
  if (row < 0 || row >= pg->RowCount() || !FAct.aSearch->isEnabled()) return;
  const presenter::GridKind kind = KindOf(pg->Row(row));
  if (kind == presenter::GridKind::Category) {
    OpenCategoryChooser();
    // Rebuilt so the grid shows the category just chosen.
    BuildSearchPanel();
    return;
  }
  if (!IsDateRow(kind)) return;
  text::TDateTime &setting =
      kind == presenter::GridKind::DateFrom ? FSettings.Dateb : FSettings.Datee;
  DatePicker picker(this);
  ApplyToComponent(&picker, FLang);
  // A date of 0 means none is set, so the picker opens on today.
  picker.SetDate(setting != 0 ? DateOf(setting) : QDate::currentDate());
  if (picker.exec() != QDialog::Accepted) return;
  const QDate date = picker.Date();
  const auto value = text::TryEncodeDate(date.year(), date.month(), date.day());
  // If TryEncodeDate gives no value, the setting and the cell stay as they were.
  if (!value) return;
  setting = *value;
  pg->SetValue(row, ShortDate(*value));
}

// Enter on the category row opens the chooser, Delete on a date row outside editing clears it to
// 0, and Enter on the keywords row starts the search; each sets *handled.
void TfrmMain::pgKeyDown(int row, QKeyEvent *event, bool *handled) {
  if (row < 0 || row >= pg->RowCount() || !FAct.aSearch->isEnabled()) return;
  const presenter::GridKind kind = KindOf(pg->Row(row));
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && kind == presenter::GridKind::Category) {
    *handled = true;
    pgEditButtonClick(row);
  } else if (event->key() == Qt::Key_Delete && IsDateRow(kind) && !pg->Editing()) {
    *handled = true;
    (kind == presenter::GridKind::DateFrom ? FSettings.Dateb : FSettings.Datee) = 0;
    pg->SetValue(row, QString());
  } else if (enter && kind == presenter::GridKind::Keywords) {
    *handled = true;
    // Afterwards: the editor that saw the key closes first.
    QTimer::singleShot(0, this, [this] {
      if (FAct.aSearch->isEnabled()) FAct.aSearch->trigger();
    });
  }
}

QString TfrmMain::pgShowHint(int row) const {
  if (row < 0 || row >= pg->RowCount()) return {};
  const int string = presenter::GridKindHintString(KindOf(pg->Row(row)));
  // A hint number of 0 or below means the row has no hint.
  return string > 0 ? Q(FLang.HintText(string)) : QString();
}

}  // namespace trawler::ui
