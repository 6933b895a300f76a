/*
 * Drives the results table and its preview. The constructor binds a ResultsModel to the host's
 * result list, builds the actions and menus, and subscribes to the list's events, so a list batch
 * becomes a model batch and a rebuilt list triggers Fill. SelectionChanged mirrors the table's
 * selection onto each result's Selected flag, except while FSelectionDetached is set during Fill
 * and SelectAll. Column widths, the Score column's visibility and the last clicked sort order are
 * read from and written to the registry under views\1. Sorting keeps the order shown (FOrder)
 * apart from the order the user chose (FChosenOrder), and a running search suspends the shown
 * order until it ends.
 */
#include "ui/result_view/result_view.h"
#include "support/settings/program_key.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/settings/defaults_list.h"
#include "ui/dialogs/property_window.h"
#include "ui/result_view/result_view_host.h"
#include "ui/result_view/safe_html_view.h"
#include "ui/result_view/url_mime.h"
#include "ui/results_model/results_model.h"

namespace trawler::ui {

// Only the model's header texts are refreshed here.
void ResultView::ApplyTexts() { FModel->SetHeaderTexts(FHost.Lang()); }

// The order of the steps below matters. The model is bound to the list before SetupView hands it
// to the table, and every action exists before BuildItemMenu and BuildWebViewMenu add it.
// UpdateItemActions runs only once everything it enables has been built.
ResultView::ResultView(ResultViewHost& host, QTableView* lvExt, QTextBrowser* hl, QWidget* window)
    : QObject(window),
      FHost(host),
      FView(lvExt),
      FPreview(hl),
      FWindow(window),
      FModel(new ResultsModel(this)) {
  FModel->SetResultsList(&List());
  FModel->SetHeaderTexts(FHost.Lang());
  // The preview is the viewer the web-view commands act on until the properties window takes them.
  FActiveViewer = FPreview;
  SetupView();
  MakeSafeHtmlView(*FPreview);
  WireHtmlView(*FPreview);
  CreateItemActions();
  CreateWebViewActions();
  CreateFilterActions();
  // Runs after SetupView, so the Score action starts checked according to the column state that
  // LoadColumnSettings restored.
  CreateColumnMenu();
  BuildItemMenu();
  BuildWebViewMenu();
  ApplySettings();
  UpdateItemActions();
  results::tResultsList& list = List();
  // Each subscription is held in FListening, so it ends with this object.
  FListening += list.OnBeginUpdate.Subscribe([this](results::tResultsList&) { BeginUpdate(); });
  FListening += list.OnEndUpdate.Subscribe([this](results::tResultsList&) { EndUpdate(); });
  FListening += list.OnUpdate.Subscribe([this](results::tResultsList&) { Fill(); });
  // Activating the window that holds the preview makes the preview the view the web-view
  // commands act on again (the properties window takes them while it is active).
  if (FWindow) FWindow->installEventFilter(this);
}

ResultView::~ResultView() {
  // FPropertiesWindow is a QPointer: it is null if that window is already gone, and then no
  // placement is saved.
  if (FPropertiesWindow) FPropertiesWindow->SavePlacement();
  // The table may already be gone (a sibling destroyed first): nothing of
  // the model's last signals may reach it through this object.
  disconnect(FModel, nullptr, this, nullptr);
  // The rows go before the result list can outlive them: unbind them now.
  FModel->SetResultsList(nullptr);
}

// Precondition: the host's engines hold a result list for as long as this view is used.
results::tResultsList& ResultView::List() const { return *FHost.Engines().ResultList; }

void ResultView::SetupView() {
  FView->setModel(FModel);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A slow second click or F2 edits the title; a double click opens.
  FView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  FView->setDragEnabled(false);  // the drag is started here, with the URL formats
  FView->setAcceptDrops(false);
  FView->setDragDropMode(QAbstractItemView::NoDragDrop);
  FView->setWordWrap(false);
  FView->setSortingEnabled(false);  // never re-sorted by itself
  FView->setContextMenuPolicy(Qt::CustomContextMenu);
  FView->verticalHeader()->hide();
  // The row height is the font's line height plus 4 pixels; ApplySettings recomputes it when the
  // font changes.
  FView->verticalHeader()->setDefaultSectionSize(FView->fontMetrics().height() + 4);
  FView->horizontalHeader()->setSectionsClickable(true);
  FView->horizontalHeader()->setSortIndicatorShown(false);
  FView->horizontalHeader()->setHighlightSections(false);
  FView->horizontalHeader()->setStretchLastSection(false);
  // These are starting widths; LoadColumnSettings below replaces them with stored widths that pass
  // its range check.
  FView->setColumnWidth(rcTitle, 260);
  FView->setColumnWidth(rcUrl, 260);
  // The viewport filter sees mouse presses and moves, which eventFilter uses to start a drag.
  FView->viewport()->installEventFilter(this);
  FView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FView->horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) {
            FColumnMenu->popup(FView->horizontalHeader()->mapToGlobal(pos));
          });
  LoadColumnSettings();
  // sectionResized fires for every step of a resize, and each one restarts this single-shot 500 ms
  // timer, so the widths are written once, half a second after the last step.
  FSaveWidthsTimer = new QTimer(this);
  FSaveWidthsTimer->setSingleShot(true);
  FSaveWidthsTimer->setInterval(500);
  connect(FSaveWidthsTimer, &QTimer::timeout, this, &ResultView::SaveColumnWidths);
  connect(FView->horizontalHeader(), &QHeaderView::sectionResized, FSaveWidthsTimer,
          qOverload<>(&QTimer::start));

  // Sorting goes through SortByColumn; the view's own sorting stays off.
  connect(FView->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortByColumn(column); });
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ResultView::SelectionChanged);
  // Type-ahead searches the current column: keep it on the title.
  connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // NoUpdate moves only the current cell, so the row selection is kept; the
            // currentChanged this re-emits is already in rcTitle and stops there.
            if (current.isValid() && current.column() != rcTitle)
              FView->selectionModel()->setCurrentIndex(current.siblingAtColumn(rcTitle),
                                                       QItemSelectionModel::NoUpdate);
          });
  connect(FView, &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(""); });
  connect(FView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { FItemMenu->popup(FView->viewport()->mapToGlobal(pos)); });
  // The status bar's row count and the enabled commands follow every change in the number of rows.
  connect(FModel, &ResultsModel::rowCountChanged, this, [this](int rows) {
    FHost.ShowRowCount(rows);
    UpdateItemActions();
  });
}

// --- column widths -------------------------------------------------------------------

namespace {
// The widths, the Score column's visibility and the chosen sort order are all stored beside each
// other under this key.
constexpr auto kColumnsKey = settings::kProgramKey / "views" / "1";
// A stored width outside 8..4000 is ignored on load, so a zero or out-of-range value leaves the
// starting width.
constexpr int kMinColumnWidth = 8;
constexpr int kMaxColumnWidth = 4000;
// Value names carry the column number: column 2 gives Width2 and Visible2.
std::string WidthName(int column) { return "Width" + std::to_string(column); }
std::string ShownName(int column) { return "Visible" + std::to_string(column); }
constexpr const char* kOrderColumnName = "SortColumn";
constexpr const char* kOrderAscendingName = "SortAscending";
}  // namespace

// If the key cannot be opened, the defaults stand: starting widths, Score shown and no chosen
// order.
void ResultView::LoadColumnSettings() {
  platform::RegKey key(FHost.Engines().Registry());
  // Agreement between sites is what a metasearch adds: its column shows unless hidden.
  bool showScore = true;
  if (key.OpenKeyReadOnly(kColumnsKey)) {
    for (int column = 0; column < kResultColumnCount; ++column) {
      const std::optional<std::int32_t> width = key.ReadInteger(WidthName(column));
      if (width && *width >= kMinColumnWidth && *width <= kMaxColumnWidth)
        FView->setColumnWidth(column, *width);
    }
    // A missing Visible value counts as 1, so the Score column shows until the user hides it.
    showScore = key.ReadInteger(ShownName(rcScore)).value_or(1) != 0;
    const std::optional<std::int32_t> column = key.ReadInteger(kOrderColumnName);
    // A stored column outside the column range is dropped, and a missing ascending value means
    // ascending. The order is only remembered here; ApplyChosenOrder is what shows it.
    if (column && *column >= 0 && *column < kResultColumnCount)
      FChosenOrder = {*column, key.ReadInteger(kOrderAscendingName).value_or(1) != 0};
  }
  // Hidden after the widths are set, so that showing it brings its width back.
  FView->setColumnHidden(rcScore, !showScore);
}

void ResultView::SaveColumnWidths() {
  // A direct call cancels a pending delayed write, so the same widths are not written again half a
  // second later.
  if (FSaveWidthsTimer) FSaveWidthsTimer->stop();
  platform::RegKey key(FHost.Engines().Registry());
  // If the key cannot be opened, nothing is saved and no error is reported.
  if (!key.OpenKey(kColumnsKey, true)) return;
  // A hidden column has no width on screen; the one it had is kept.
  for (int column = 0; column < kResultColumnCount; ++column)
    if (!FView->isColumnHidden(column))
      key.WriteInteger(WidthName(column), FView->columnWidth(column));
}

void ResultView::ShowScoreColumn(bool shown) {
  FView->setColumnHidden(rcScore, !shown);
  // The action is set only when it differs. Its toggled signal calls this method again with the
  // same value, and this check ends the round at that point. The action is null before
  // CreateColumnMenu has run.
  if (FAct.aShowScore && FAct.aShowScore->isChecked() != shown) FAct.aShowScore->setChecked(shown);
  platform::RegKey key(FHost.Engines().Registry());
  // The choice is written at once as 1 or 0, the value LoadColumnSettings reads.
  if (key.OpenKey(kColumnsKey, true)) key.WriteInteger(ShownName(rcScore), shown ? 1 : 0);
}

// --- filling ---------------------------------------------------------------------------

void ResultView::Fill() {
  // Progress 0 of 1 brings up the bar. The table is disabled while the model rebuilds, so no input
  // reaches half-filled rows.
  FHost.ShowProgress(0, 1);
  FView->setEnabled(false);
  FHost.ShowStatusText(QString::fromStdString(FHost.Lang().MessageText(lang::kMsgLoadingList)));
  // The emptied view shows nothing selected; results left marked selected
  // would otherwise be hit by Delete or the marks without being seen.
  results::tResultsList& list = List();
  for (int i = 0; i < list.Count(); ++i) {
    results::tUrlResult* result = list.Items(i);
    if (result && result->Selected()) result->SetSelected(false);
  }
  // Detaching stops SelectionChanged from writing the model's selection changes back onto the
  // results during the rebuild.
  FSelectionDetached = true;
  // The callback passes the model's fill progress on to the host's bar.
  FModel->Fill([this](int position, int maximum) { FHost.ShowProgress(position, maximum); });
  // The model fills in list order; the order the header shows is kept, so that a refill
  // (a filter, a view mode) never leaves an arrow over rows it does not describe.
  if (FOrder.Column >= 0) FModel->SortByColumn(FOrder.Column, FOrder.Ascending);
  FSelectionDetached = false;
  FView->setEnabled(true);
  FHost.ShowProgress(1, 1);  // done: the bar goes
  FHost.ShowStatusText(QString::fromStdString(FHost.Lang().MessageText(lang::kMsgLoadingDone)));
  // No row is selected after the refill, so the preview is emptied.
  if (FPreviewActive) LoadHtml(*FPreview, {});
  UpdateItemActions();
}

void ResultView::BeginUpdate() {
  FModel->BeginBatch();
  // Repainting stops for the whole batch.
  FView->setUpdatesEnabled(false);
}

void ResultView::EndUpdate() {
  FModel->EndBatch();
  // Batches may nest: the view repaints again only when the model reports that the outermost batch
  // has ended.
  if (!FModel->InBatch()) FView->setUpdatesEnabled(true);
}

int ResultView::RowCount() const { return FModel->rowCount(); }

// --- selection -------------------------------------------------------------------------

results::tUrlResult* ResultView::ResultOfRow(int row) const { return FModel->ResultAt(row); }

QList<int> ResultView::SelectedRows() const {
  QList<int> rows;
  // selectedRows gives rows in selection order; the sort below turns that into ascending row
  // numbers.
  for (const QModelIndex& index : FView->selectionModel()->selectedRows()) rows.append(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

int ResultView::SelectedCount() const {
  int count = 0;
  for (const QItemSelectionRange& range : FView->selectionModel()->selection())
    count += range.height();
  return count;
}

// Returns the lowest top row over all ranges, or -1 when nothing is selected. The ranges come in
// no order, so each one is compared.
int ResultView::FirstSelectedRow() const {
  int first = -1;
  for (const QItemSelectionRange& range : FView->selectionModel()->selection())
    if (first < 0 || range.top() < first) first = range.top();
  return first;
}

void ResultView::SelectionChanged(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
  // Changes made during Fill or SelectAll are not mirrored; those callers set the results' flags
  // themselves.
  if (FSelectionDetached) return;
  // Collect first: turning a result old may take its row out of the view.
  std::vector<std::pair<results::tUrlResult*, bool>> changes;
  // Deselections are queued before selections, so a row that appears in both ends up selected.
  auto collect = [&](const QItemSelection& selection, bool value) {
    for (const QItemSelectionRange& range : selection)
      for (int row = range.top(); row <= range.bottom(); ++row)
        if (results::tUrlResult* result = ResultOfRow(row)) changes.emplace_back(result, value);
  };
  collect(deselected, false);
  collect(selected, true);
  const QModelIndex current = FView->selectionModel()->currentIndex();
  // A persistent index keeps pointing at the same row if the flag changes below move it.
  QPersistentModelIndex shown;
  // The preview shows the current row if it was just selected, otherwise the top row of the first
  // newly selected range. It shows nothing when the change was only deselection.
  if (!selected.isEmpty())
    shown =
        selected.contains(current) ? QModelIndex(current) : QModelIndex(selected.first().topLeft());
  for (auto& [result, value] : changes) result->SetSelected(value);

  UpdateItemActions();
  if (FPropertiesWindow && FPropertiesWindow->isVisible()) ShowProperties();
  // With no new selection, shown is invalid and the preview is emptied.
  if (FPreviewActive) RefreshPreviewFor(shown, shown.isValid());
}

// Re-applies the selection to the properties window and the preview without any selection change,
// for example after a display option changed. The preview shows the lowest selected row.
void ResultView::RerunSelectionHandler() {
  const int first = FirstSelectedRow();
  if (FPropertiesWindow && FPropertiesWindow->isVisible()) ShowProperties();
  if (FPreviewActive) RefreshPreviewFor(FModel->index(first, rcTitle), first >= 0);
}

// Shows the result's description, or an empty page when the row is invalid, has no result or is
// not selected.
void ResultView::RefreshPreviewFor(const QModelIndex& row, bool selected) {
  const results::tUrlResult* result = row.isValid() ? ResultOfRow(row.row()) : nullptr;
  if (!selected || !result) {
    LoadHtml(*FPreview, {});
    return;
  }
  LoadHtml(*FPreview, QString::fromUtf8(Describe(*result)));
}

// Turning the tab on refreshes the preview at once, because selection changes made while it was
// off did not reach it.
void ResultView::PropertiesTabActivated(bool active) {
  FPreviewActive = active;
  if (active) RerunSelectionHandler();
}

// The flags are set inside one batch with repainting off. The view then selects every row while
// detached, so SelectionChanged does not set each flag a second time.
void ResultView::SelectAll() {
  BeginUpdate();
  FSelectionDetached = true;
  std::vector<results::tUrlResult*> results;
  for (int row = 0; row < FModel->rowCount(); ++row)
    if (results::tUrlResult* result = ResultOfRow(row)) results.push_back(result);
  for (results::tUrlResult* result : results) result->SetSelected(true);
  EndUpdate();
  FView->selectAll();
  FSelectionDetached = false;
  UpdateItemActions();
}

// --- sorting ---------------------------------------------------------------------------

void ResultView::SortByColumn(int column) {
  // Clicks are ignored while the table is hidden and for columns outside the model's column range.
  if (column < 0 || column >= kResultColumnCount || !FView->isVisible()) return;
  // Text columns are told apart because OrderAfterClick starts them A to Z, while number columns
  // start best first.
  const bool text = column == rcTitle || column == rcUrl || column == rcEngine;
  const presenter::ListOrder order = presenter::OrderAfterClick(FOrder, column, text);
  FChosenOrder = order;
  // A choice made while a search runs is kept as well, so SearchEnded restores it instead of the
  // score order.
  if (FSearching) FChosenDuringSearch = order;
  // The chosen order is stored at once, so it is kept between runs.
  platform::RegKey key(FHost.Engines().Registry());
  if (key.OpenKey(kColumnsKey, true)) {
    key.WriteInteger(kOrderColumnName, order.Column);
    key.WriteInteger(kOrderAscendingName, order.Ascending ? 1 : 0);
  }
  ShowOrder(order);
}

void ResultView::ShowOrder(const presenter::ListOrder& order) {
  FOrder = order;
  QHeaderView* header = FView->horizontalHeader();
  // Column -1 means arrival order: only the arrow goes, and the rows keep their current order.
  if (order.Column < 0) {
    header->setSortIndicatorShown(false);
    return;
  }
  FModel->SortByColumn(order.Column, order.Ascending);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(order.Column,
                           order.Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // After the rows move, the first selected row is scrolled into view so the selection stays
  // visible.
  const int first = FirstSelectedRow();
  if (first >= 0) FView->scrollTo(FModel->index(first, rcTitle));
}

void ResultView::SearchStarted() {
  FSearching = true;
  FChosenDuringSearch.reset();
  ShowOrder({});
}

void ResultView::SearchEnded() {
  // A second end, or an end without a start, changes nothing.
  if (!FSearching) return;
  FSearching = false;
  // Rows were added as they came, so none jumped under the pointer; now they take their place.
  ShowOrder(presenter::OrderAtSearchEnd(FChosenDuringSearch, rcScore));
}

void ResultView::ApplyChosenOrder() {
  // The fill before kept the order shown; sorting again by it would only cost time.
  if (FChosenOrder.Column >= 0 && !(FChosenOrder == FOrder)) ShowOrder(FChosenOrder);
}

// --- settings --------------------------------------------------------------------------

void ResultView::ApplySettings() {
  // An empty font name or a size of 0 or less keeps the table's current family or size.
  const settings::tDefaultsList& s = FHost.Settings();
  QFont font = FView->font();
  if (!s.FontName.empty()) font.setFamily(QString::fromStdString(s.FontName));
  if (s.FontSize > 0) font.setPointSize(s.FontSize);
  FView->setFont(font);
  FView->horizontalHeader()->setFont(font);
  // The row height is recomputed from the new font, as in SetupView.
  FView->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  FView->setShowGrid(s.GridLines);

  ResultDisplayOptions options;
  options.UseExtList = s.UseExtList;
  options.NewItemsBold = s.NewItemsBold;
  // NewItemsColor holds red in the low byte, green in the next and blue in the third. For example,
  // 0x0000FF gives (255, 0, 0), pure red.
  const auto bgr = static_cast<std::uint32_t>(s.NewItemsColor);
  options.NewItemsColor = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  options.ShowItemHint = s.ShowItemHint;
  options.Font = font;  // bold rows keep the list's face and size
  FModel->SetDisplayOptions(options);

  // The preview's default font: a serif face, one size above the lists.
  QFont previewFont(QStringLiteral("Times New Roman"));
  previewFont.setStyleHint(QFont::Serif);
  // With no size set, the lists are taken as 9 points, so the preview defaults to 10.
  previewFont.setPointSize((s.FontSize > 0 ? s.FontSize : 9) + 1);
  FPreview->document()->setDefaultFont(previewFont);
  ApplyCharset(*FPreview);
}

// --- dragging a result -----------------------------------------------------------------

bool ResultView::eventFilter(QObject* watched, QEvent* event) {
  // Both the window and the table's viewport are watched. Window activation gives the web-view
  // commands back to the preview, and the event still passes on.
  if (watched == FWindow && event->type() == QEvent::WindowActivate) FActiveViewer = FPreview;
  // Events of any other object go to the base filter unchanged.
  if (watched != FView->viewport()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Every press clears the pending drag; only a left press on a row that has a result arms a new
    // one.
    FPressRow = -1;
    if (mouse->button() == Qt::LeftButton) {
      const QModelIndex index = FView->indexAt(mouse->position().toPoint());
      if (index.isValid() && ResultOfRow(index.row())) {
        FPressRow = index.row();
        FPressPos = mouse->position().toPoint();
      }
    }
  } else if (event->type() == QEvent::MouseMove && FPressRow >= 0) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A drag needs the left button still held and a move of at least the platform's drag distance,
    // measured as a Manhattan length. With a distance of 10, a move of (6, 4) is enough, since 6 +
    // 4 = 10.
    if ((mouse->buttons() & Qt::LeftButton) &&
        (mouse->position().toPoint() - FPressPos).manhattanLength() >=
            QApplication::startDragDistance()) {
      // The row is cleared before StartDrag, whose exec blocks until the drop, so later moves
      // cannot start a second drag. Returning true keeps this move from reaching the table.
      const int row = FPressRow;
      FPressRow = -1;
      StartDrag(row);
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    // A release without a drag leaves the click to the table.
    FPressRow = -1;
  }
  return QObject::eventFilter(watched, event);
}

void ResultView::StartDrag(int row) {
  const results::tUrlResult* result = ResultOfRow(row);
  if (!result) return;
  // The drag is parented to the table and offers copy and link, with copy as the default.
  auto* drag = new QDrag(FView);
  // The mime data carries the result's main URL and its title; release hands ownership to the
  // drag.
  drag->setMimeData(UrlMimeData(result->MainUrl(), result->Title).release());
  drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

}  // namespace trawler::ui
