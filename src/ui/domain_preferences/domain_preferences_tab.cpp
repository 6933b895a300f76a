/*
 * Builds the tab from a tree view over a DomainPreferencesModel and a context menu of Add, Delete
 * and Refresh, passing the model's OnChanged and OnRefused on to its own. Each command works by
 * mask through the model and then restores a sensible selection with SelectRow. UpdateActions
 * enables Delete only while rows are selected. Reload is for polling and stands aside while an
 * editor is open in the list.
 */
#include "ui/domain_preferences/domain_preferences_tab.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "presenter/domain_preferences/preference_messages.h"
#include "results/results_list.h"
#include "ui/translate/tagged_action.h"
#include "ui/domain_preferences/domain_preferences_model.h"

namespace trawler::ui {

DomainPreferencesTab::DomainPreferencesTab(results::tResultsList &list,
                                           platform::RegistryStore &store, QWidget *parent)
    : QWidget(parent), FList(list), FStore(store) {
  elvPreferences = new QTreeView(this);
  elvPreferences->setObjectName("elvPreferences");
  elvPreferences->setRootIsDecorated(false);
  elvPreferences->setUniformRowHeights(true);
  elvPreferences->setAllColumnsShowFocus(true);
  // Several rows can be selected, always as whole rows, so selectedRows() gives one index per
  // chosen row.
  elvPreferences->setSelectionMode(QAbstractItemView::ExtendedSelection);
  elvPreferences->setSelectionBehavior(QAbstractItemView::SelectRows);
  elvPreferences->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
  elvPreferences->setContextMenuPolicy(Qt::CustomContextMenu);
  elvPreferences->setProperty("columnTags",
                              QVariantList{presenter::kTextHostMask, presenter::kTextFactor});
  FModel = new DomainPreferencesModel(list, store, this);
  FModel->OnChanged = [this] {
    if (OnChanged) OnChanged();
  };
  FModel->OnRefused = [this](int message) {
    if (OnRefused) OnRefused(message);
  };
  elvPreferences->setModel(FModel);
  // The mask column starts 320 pixels wide, and the last section, the factor, stretches to fill
  // the rest.
  elvPreferences->header()->resizeSection(DomainPreferencesModel::colMask, 320);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(elvPreferences);

  CreateActions();
  connect(elvPreferences, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    // Delete is brought up to date before the menu opens.
    UpdateActions();
    miPreferences->popup(elvPreferences->viewport()->mapToGlobal(pos));
  });
  connect(elvPreferences->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActions(); });
  UpdateActions();
}

void DomainPreferencesTab::CreateActions() {
  miPreferences = new QMenu(this);
  miPreferences->setObjectName("miPreferences");
  miAdd = TaggedAction(this, "miPreferenceAdd", 250);
  miAdd->setShortcut(QKeySequence(Qt::Key_Insert));
  miDelete = TaggedAction(this, "miPreferenceDelete", 148);
  miDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  miRefresh = TaggedAction(this, "miPreferenceRefresh", 144);
  // The keys work while the list has the focus; an open editor keeps Delete for its text.
  for (QAction *action : {miAdd, miDelete}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    elvPreferences->addAction(action);
  }
  miPreferences->addAction(miAdd);
  miPreferences->addAction(miDelete);
  miPreferences->addSeparator();
  miPreferences->addAction(miRefresh);
  connect(miAdd, &QAction::triggered, this, [this] { AddEntry(); });
  connect(miDelete, &QAction::triggered, this, [this] { RemoveSelected(); });
  connect(miRefresh, &QAction::triggered, this, [this] { Refresh(); });
}

void DomainPreferencesTab::UpdateActions() {
  const auto *selection = elvPreferences->selectionModel();
  miDelete->setEnabled(selection && selection->hasSelection());
}

void DomainPreferencesTab::Fill() {
  FModel->Fill();
  UpdateActions();
}

void DomainPreferencesTab::Reload() {
  // An editor open on a row keeps it: the user's edit decides, not the poll.
  if (QWidget *focus = QApplication::focusWidget();
      focus && elvPreferences->viewport()->isAncestorOf(focus))
    return;
  // OnChanged fires only when the store held preferences different from the list's.
  if (FModel->ReloadIfChanged() && OnChanged) OnChanged();
  UpdateActions();
}

void DomainPreferencesTab::AddEntry() {
  const std::string fresh(presenter::kNewPreferenceMask);
  // Add reuses the new-entry mask if it is still listed, so repeated Adds lead to the same row
  // instead of a second copy.
  int row = FModel->RowOf(fresh);
  if (row < 0) {
    // A refused Put has already been reported through OnRefused.
    if (!FModel->Put(fresh, presenter::kNewPreferenceFactor)) return;
    row = FModel->RowOf(fresh);
  }
  SelectRow(row, DomainPreferencesModel::colMask);
  if (row >= 0) elvPreferences->edit(FModel->index(row, DomainPreferencesModel::colMask));
}

void DomainPreferencesTab::RemoveSelected() {
  // Masks are collected first, because each removal shifts the rows below it and row numbers would
  // go stale.
  std::vector<std::string> masks;
  for (const QModelIndex &index : elvPreferences->selectionModel()->selectedRows())
    masks.push_back(FModel->index(index.row(), DomainPreferencesModel::colMask)
                        .data()
                        .toString()
                        .toStdString());
  // first ends as the lowest row removed, taken as each row stands at the moment of its removal.
  // Removing rows 2 and 3 of 5 gives 2 both times, leaving 3 rows with row 2 selected, the row
  // after the removed block. With nothing selected, first stays at the row count, and the last row
  // is chosen.
  int first = FModel->rowCount();
  for (const std::string &mask : masks) {
    first = std::min(first, FModel->RowOf(mask));
    // A failed removal stops the loop, and the remaining masks stay listed.
    if (!FModel->Remove(mask)) break;
  }
  UpdateActions();
  SelectRow(std::min(first, FModel->rowCount() - 1), DomainPreferencesModel::colMask);
}

void DomainPreferencesTab::Refresh() {
  // Another program (trawler-cli prefs) may have changed the store meanwhile.
  if (FModel->Reload()) {
    if (OnChanged) OnChanged();
  } else if (OnRefused) {
    OnRefused(presenter::kMsgPreferencesNotRead);
  }
  UpdateActions();
}

void DomainPreferencesTab::SelectRow(int row, int column) {
  // Out-of-range rows, such as -1 for an empty list, select nothing.
  if (row < 0 || row >= FModel->rowCount()) return;
  const QModelIndex index = FModel->index(row, column);
  elvPreferences->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  elvPreferences->scrollTo(index);
}

}  // namespace trawler::ui
