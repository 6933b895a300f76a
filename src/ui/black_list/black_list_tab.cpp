/*
 * The black-list tab: a one-column tree view over BlackListModel, plus a context menu whose
 * actions change the tResultsList's black lists. Each change goes through FList, directly, inside
 * ChangeBlackLists or through presenter helpers. It is then usually followed by Fill, which
 * recounts the model's rows and runs UpdateActions. UpdateActions syncs the menu with which list
 * is shown (permanent or the other) and with the selection. The owner may set OnRefresh and
 * OnApplied; Detach drops them and detaches the model.
 */
#include "ui/black_list/black_list_tab.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "presenter/black_list/black_list_edit.h"
#include "results/results_list.h"
#include "ui/translate/tagged_action.h"
#include "ui/black_list/black_list_model.h"

namespace trawler::ui {

BlackListTab::BlackListTab(results::tResultsList &list, QWidget *parent)
    : QWidget(parent), FList(list) {
  elvBlackList = new QTreeView(this);
  elvBlackList->setObjectName("elvBlackList");
  elvBlackList->setRootIsDecorated(false);
  elvBlackList->setUniformRowHeights(true);
  elvBlackList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  elvBlackList->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
  elvBlackList->setContextMenuPolicy(Qt::CustomContextMenu);
  // The language walk reads this property to set the column's caption through the model's
  // setHeaderData.
  elvBlackList->setProperty("columnTags", QVariantList{130});
  // The header is the way to sort; a click turns the direction over.
  elvBlackList->header()->setSectionsClickable(true);
  elvBlackList->header()->setSortIndicatorShown(true);
  // The model is parented to the tab, so it is deleted with it; it holds a reference to the same
  // list.
  FModel = new BlackListModel(list, this);
  elvBlackList->setModel(FModel);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(elvBlackList);

  CreateActions();
  // Menu states are refreshed just before the popup, so checks, visibility and enabled states
  // match the current list and selection.
  connect(elvBlackList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    UpdateActions();
    miBlackList->popup(elvBlackList->viewport()->mapToGlobal(pos));
  });
  connect(elvBlackList->header(), &QHeaderView::sectionClicked, this,
          [this](int section) { HeaderClicked(section); });
  connect(elvBlackList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActions(); });
  // The first Fill comes after all connections, so the action states computed by UpdateActions see
  // a connected selection model.
  Fill();
}

BlackListTab::~BlackListTab() = default;

void BlackListTab::CreateActions() {
  miBlackList = new QMenu(this);
  miBlackList->setObjectName("miBlackList");
  BlackListActions &a = FAct;
  auto *lists = new QActionGroup(this);
  a.N15 = TaggedAction(this, "N15", 248);
  a.N26 = TaggedAction(this, "N26", 249);
  // The action group makes the two list choices mutually exclusive.
  for (QAction *which : {a.N15, a.N26}) {
    which->setCheckable(true);
    lists->addAction(which);
  }
  // This is only the initial state; UpdateActions then sets the checks from ShowsPermanent.
  a.N15->setChecked(true);
  a.miClear = TaggedAction(this, "miClear", 247);
  a.miSelectAll = TaggedAction(this, "miSelectAll", 224);
  a.miDeselectAll = TaggedAction(this, "miDeselectAll", 225);
  a.miAdd = TaggedAction(this, "miAdd", 250);
  a.miAdd->setShortcut(QKeySequence(Qt::Key_Insert));
  a.miDelete = TaggedAction(this, "miDelete", 148);
  a.miDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  a.miLoadFromClipboard = TaggedAction(this, "miLoadFromClipboard", 290);
  a.miMoveToPermanent = TaggedAction(this, "miMoveToPermanent", 254);
  // Hidden until UpdateActions finds the non-permanent list shown.
  a.miMoveToPermanent->setVisible(false);
  a.miRefresh = TaggedAction(this, "miRefresh", 144);
  a.miApply = TaggedAction(this, "miApply", 255);
  // The keys work while the list has the focus; an open in-place editor takes Delete
  // itself, so it deletes text there, not the entry.
  for (QAction *action : {a.miAdd, a.miDelete}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    elvBlackList->addAction(action);
  }

  miBlackList->addAction(a.N15);
  miBlackList->addAction(a.N26);
  miBlackList->addSeparator();
  miBlackList->addAction(a.miClear);
  miBlackList->addAction(a.miSelectAll);
  miBlackList->addAction(a.miDeselectAll);
  miBlackList->addSeparator();
  miBlackList->addAction(a.miAdd);
  miBlackList->addAction(a.miDelete);
  miBlackList->addSeparator();
  miBlackList->addAction(a.miLoadFromClipboard);
  miBlackList->addSeparator();
  miBlackList->addAction(a.miMoveToPermanent);
  miBlackList->addAction(a.miRefresh);
  miBlackList->addSeparator();
  miBlackList->addAction(a.miApply);

  connect(a.N15, &QAction::triggered, this, [this] { ShowList(true); });
  connect(a.N26, &QAction::triggered, this, [this] { ShowList(false); });
  connect(a.miClear, &QAction::triggered, this, [this] {
    results::tUrlList &shown = FList.BlackList();
    FList.ChangeBlackLists([&shown] {
      // Only the shown list is cleared. Deleting from the last index down keeps the remaining
      // indices valid while entries go.
      for (int i = shown.Count() - 1; i >= 0; --i) shown.Delete(i);
    });
    Fill();
  });
  connect(a.miSelectAll, &QAction::triggered, this, [this] { SetAllChecked(true); });
  connect(a.miDeselectAll, &QAction::triggered, this, [this] { SetAllChecked(false); });
  connect(a.miAdd, &QAction::triggered, this, [this] { AddEntry(); });
  connect(a.miDelete, &QAction::triggered, this, [this] { RemoveSelected(false); });
  connect(a.miLoadFromClipboard, &QAction::triggered, this, [this] { LoadFromClipboard(); });
  connect(a.miMoveToPermanent, &QAction::triggered, this, [this] { RemoveSelected(true); });
  connect(a.miRefresh, &QAction::triggered, this, [this] {
    if (OnRefresh) OnRefresh();
    // After the callback, the permanent list is shown again.
    FList.ShowBlackList(true);
  });
  connect(a.miApply, &QAction::triggered, this, [this] {
    FList.ApplyBlackList();
    if (OnApplied) OnApplied();
  });
}

void BlackListTab::UpdateActions() {
  // Moving to permanent is offered only while the other list is shown and a row is selected.
  // Refresh is shown only for the permanent list.
  const bool permanent = FList.ShowsPermanent();
  FAct.N15->setChecked(permanent);
  FAct.N26->setChecked(!permanent);
  FAct.miMoveToPermanent->setVisible(!permanent);
  FAct.miMoveToPermanent->setEnabled(!permanent && !SelectedRows().isEmpty());
  FAct.miRefresh->setVisible(permanent);
  FAct.miDelete->setEnabled(!SelectedRows().isEmpty());
}

void BlackListTab::Fill() {
  FModel->Fill();
  UpdateActions();
}

void BlackListTab::Empty() { FModel->Empty(); }

void BlackListTab::Detach() {
  OnRefresh = nullptr;
  OnApplied = nullptr;
  FModel->Detach();
}

void BlackListTab::ShowList(bool permanent) {
  // Fill is still needed here so that UpdateActions runs for the newly shown list.
  FList.ShowBlackList(permanent);  // the list's events fill the view
  Fill();
}

void BlackListTab::SetAllChecked(bool checked) {
  results::tUrlList &shown = FList.BlackList();
  FList.ChangeBlackLists([&] {
    for (int i = 0; i < shown.Count(); ++i) shown.Items(i)->SetChecked(checked);
  });
  // Rows stay the same and only check marks change, so one dataChanged covers all rows. It is
  // skipped for an empty model, where index(-1) would not be a valid index.
  if (FModel->rowCount() > 0)
    emit FModel->dataChanged(FModel->index(0), FModel->index(FModel->rowCount() - 1),
                             {Qt::CheckStateRole});
}

void BlackListTab::AddEntry() {
  const std::string fresh(presenter::kNewBlackEntry);
  // When an entry with the placeholder URL already exists, it is selected and edited instead of a
  // second one being added.
  int row = presenter::BlackRowOf(FList, fresh);
  if (row < 0) {
    // Added unchecked to whichever list is shown. Its row is looked up again after Fill rather
    // than assumed to be last.
    FList.AddBlack(fresh, false, FList.ShowsPermanent());
    Fill();
    row = presenter::BlackRowOf(FList, fresh);
  }
  SelectRow(row);
  // If the row is still not found, nothing is selected or edited.
  if (row >= 0) elvBlackList->edit(FModel->index(row));
}

QList<int> BlackListTab::SelectedRows() const {
  QList<int> rows;
  if (!elvBlackList->selectionModel()) return rows;
  for (const QModelIndex &index : elvBlackList->selectionModel()->selectedRows())
    rows << index.row();
  // Selection order follows the order rows were picked; sorting hands RemoveBlackRows ascending
  // row numbers.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void BlackListTab::SelectRow(int row) {
  // Out-of-range rows, -1 included, are ignored, so callers can pass a lookup result unchecked.
  if (row < 0 || row >= FModel->rowCount()) return;
  const QModelIndex index = FModel->index(row);
  elvBlackList->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  elvBlackList->scrollTo(index);
  elvBlackList->setFocus();
}

void BlackListTab::RemoveSelected(bool toPermanent) {
  // Moving to permanent is refused while the permanent list itself is shown, matching the hidden
  // menu item.
  if (toPermanent && FList.ShowsPermanent()) return;
  const QList<int> rows = SelectedRows();
  const int first =
      presenter::RemoveBlackRows(FList, std::vector<int>(rows.begin(), rows.end()), toPermanent);
  Fill();
  // RowAfterRemoval picks the row to select from the first removed row and the new row count.
  SelectRow(presenter::RowAfterRemoval(first, FModel->rowCount()));
}

void BlackListTab::LoadFromClipboard() {
  const std::string clipboard = QApplication::clipboard()->text().toStdString();
  const std::vector<std::string> lines = presenter::ClipboardBlackLines(FList, clipboard);
  // Without accepted lines, neither the list nor the view is touched.
  if (lines.empty()) return;
  presenter::AddClipboardLines(FList, lines);
  Fill();
}

void BlackListTab::HeaderClicked(int section) {
  // The direction flips on every click, whichever section is clicked. Only section 0, the only
  // column, actually sorts the list.
  FSortAscending = !FSortAscending;
  elvBlackList->header()->setSortIndicator(
      section, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  if (section == 0) FList.SortBlackList(FSortAscending);
  Fill();
}

}  // namespace trawler::ui
