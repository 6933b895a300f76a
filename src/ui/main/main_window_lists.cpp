// The two lists beside the result view: the saved-results list above it (the catalogue of
// result-set files, to open, add, rename, delete and scan for) and the Black List tab.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "presenter/domain_preferences/preference_messages.h"
#include "presenter/saved_results/saved_rows.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/settings/program_key.h"
#include "support/text/case_folding.h"
#include "ui/black_list/black_list_tab.h"
#include "ui/domain_preferences/domain_preferences_tab.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui/saved_results/saved_results_model.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

// Builds the Black List and Domain Preferences tabs beside the Properties tab and the
// saved-results list above the result view, and keeps that list in step with the uprl catalogue.
// Opening, adding, renaming, deleting and scanning go through uprl; the model is then rebuilt from
// SavedRowsOf(*uprl) and the selection found again by file name, since row numbers change. Opening
// and adding are allowed only while aSearch is enabled. The list's height and visibility are read
// from and written to the settings store under kMainKey, and DetachResultLists removes the model's
// callbacks before the window goes.
constexpr auto kMainKey = settings::kProgramKey / "Main";
// The list's height in pixels when the store holds none.
constexpr int kDefaultSavedHeight = 120;

QString Q(const std::string &text) { return QString::fromStdString(text); }

// Adds a context-menu entry without text, tagged with its text number like the other translated
// objects.
QAction *SavesAction(QMenu *menu, const char *name, int tag) {
  QAction *action = menu->addAction(QString());
  action->setObjectName(name);
  action->setProperty("tag", tag);
  return action;
}

}  // namespace

void TfrmMain::CreateResultLists() {
  // --- Black List tab, between Engines and Properties.
  results::tResultsList &results = *FEngines->ResultList;
  FBlackListTab = new BlackListTab(results, ui->pc);
  FBlackListTab->setObjectName("tbs3");
  FBlackListTab->setProperty("tag", 246);
  // Inserting at the index of tbs4 places the tab just before it, moving tbs4 one place right.
  ui->pc->insertTab(ui->pc->indexOf(ui->tbs4), FBlackListTab, Caption(246));
  // Refresh reloads the black list from the store into the result list; Apply refreshes the result
  // view's item commands.
  FBlackListTab->OnRefresh = [this] { FEngines->ResultList->LoadBlackList(*FStore); };
  FBlackListTab->OnApplied = [this] { FView->UpdateItemActions(); };

  // --- Domain Preferences tab, after Properties so that the tabs keep their number order.
  FPreferencesTab = new DomainPreferencesTab(results, *FStore, ui->pc);
  FPreferencesTab->setObjectName("tbsPreferences");
  FPreferencesTab->setProperty("tag", presenter::kTextDomainPreferencesTab);
  // indexOf is looked up again after the Black List tab was inserted, so +1 still puts this tab
  // right after tbs4.
  ui->pc->insertTab(ui->pc->indexOf(ui->tbs4) + 1, FPreferencesTab,
                    Caption(presenter::kTextDomainPreferencesTab));
  FPreferencesTab->OnChanged = [this] { FView->PreferencesChanged(); };
  // A refusal is shown as an error box with the text of the message number it carries.
  FPreferencesTab->OnRefused = [this](int message) { ShowError(Q(FLang.MessageText(message))); };
  connect(FView.get(), &ResultView::domainPreferencesChanged, FPreferencesTab,
          &DomainPreferencesTab::Fill);
  // The subscriptions are held in FListening; the tab is emptied when the list's addresses are
  // cleared and refilled when they are updated, only while it exists.
  FListening += FEngines->OnClearListUrls.Subscribe([this](results::tResultsList &) {
    if (FBlackListTab) FBlackListTab->Empty();
  });
  FListening += FEngines->OnUpdateListUrls.Subscribe([this](results::tResultsList &) {
    if (FBlackListTab) FBlackListTab->Fill();
  });

  // --- Saved-results list above the result view.
  lvResults = new QTreeView(ui->splView);
  lvResults->setObjectName("lvResults");
  lvResults->setRootIsDecorated(false);
  lvResults->setUniformRowHeights(true);
  lvResults->setAllColumnsShowFocus(true);
  lvResults->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvResults->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Renaming by editing starts only from the edit key or from the Rename command, which calls edit
  // itself.
  lvResults->setEditTriggers(QAbstractItemView::EditKeyPressed);
  lvResults->setContextMenuPolicy(Qt::CustomContextMenu);
  // The text numbers of the column headers, stored as a property of the view.
  lvResults->setProperty("columnTags", QVariantList(std::begin(presenter::kSavedColumnTags),
                                                    std::end(presenter::kSavedColumnTags)));
  FSavedModel = new SavedResultsModel(lvResults);
  FSavedModel->CategoryName = [this](const std::string &key) { return CategoryDisplayName(key); };
  // The model calls this when an edited name is committed; the returned flag tells whether the
  // rename happened.
  FSavedModel->OnRename = [this](int row, const std::string &name) {
    return RenameSaved(row, name);
  };
  lvResults->setModel(FSavedModel);
  lvResults->header()->setSectionsClickable(true);
  lvResults->header()->setStretchLastSection(false);
  lvResults->header()->setSectionResizeMode(presenter::scName, QHeaderView::Stretch);
  // A header click always sorts that column ascending; clicking again does not reverse it.
  connect(lvResults->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { FSavedModel->sort(column, Qt::AscendingOrder); });
  connect(lvResults, &QTreeView::doubleClicked, this, [this] { OpenSavedExecute(); });
  connect(lvResults, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { ShowSavesMenu(pos); });
  // The list goes first in the splitter; stretch factors 0 and 1 give any extra height to the
  // result view, not the list.
  ui->splView->insertWidget(0, lvResults);
  ui->splView->setStretchFactor(0, 0);
  ui->splView->setStretchFactor(1, 1);

  pmSaves = new QMenu(this);
  pmSaves->setObjectName("pmSaves");
  miSavesAddDir = SavesAction(pmSaves, "miSavesAddDir", 353);
  pmSaves->addSeparator();
  miSavesOpen = SavesAction(pmSaves, "miSavesOpen", 138);
  pmSaves->setDefaultAction(miSavesOpen);
  miSavesAdd = SavesAction(pmSaves, "miSavesAdd", 350);
  pmSaves->addSeparator();
  miSavesRename = SavesAction(pmSaves, "miSavesRename", 328);
  pmSaves->addSeparator();
  miSavesDelete = SavesAction(pmSaves, "miSavesDelete", 148);
  pmSaves->addSeparator();
  miSavesRefresh = SavesAction(pmSaves, "miSavesRefresh", 144);
  // Enter opens and Delete deletes while the list has the focus.
  miSavesOpen->setShortcut(QKeySequence(Qt::Key_Return));
  miSavesDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  miSavesRename->setShortcut(QKeySequence(Qt::Key_F2));
  // With WidgetShortcut, and added to the list itself, these keys work only while the list has the
  // focus and without opening the menu.
  for (QAction *keyed : {miSavesOpen, miSavesDelete, miSavesRename}) {
    keyed->setShortcutContext(Qt::WidgetShortcut);
    lvResults->addAction(keyed);
  }
  connect(miSavesAddDir, &QAction::triggered, this, [this] { AddDirectoryExecute(); });
  connect(miSavesOpen, &QAction::triggered, this, [this] { OpenSavedExecute(); });
  connect(miSavesAdd, &QAction::triggered, this, [this] { AddSavedExecute(); });
  connect(miSavesRename, &QAction::triggered, this, [this] {
    const QModelIndexList rows = lvResults->selectionModel()->selectedRows();
    // Renaming needs exactly one selected row; with none or several nothing happens.
    if (rows.size() != 1) return;
    lvResults->setCurrentIndex(rows.front());
    lvResults->edit(rows.front());
  });
  connect(miSavesDelete, &QAction::triggered, this, [this] { DeleteSavedExecute(); });
  connect(miSavesRefresh, &QAction::triggered, this, [this] { uprl->LoadItems(); });

  // Each reload of the catalogue refills the list.
  uprl->OnReloadItems = [this](results::tUPResultsList &) { FillSavedResults(); };
  connect(FAct.aManageResults, &QAction::toggled, this, [this](bool on) { ShowSavedResults(on); });
}

void TfrmMain::ShowSavedResults(bool shown) {
  lvResults->setVisible(shown);
  if (shown) FillSavedResults();
}

void TfrmMain::FillSavedResults() {
  // isVisibleTo checks the list against this window, so it counts as shown even before the main
  // window itself appears. A hidden list is not filled; ShowSavedResults fills it when it is
  // shown.
  if (!FSavedModel || !lvResults->isVisibleTo(this)) return;
  std::string noted;
  const QModelIndexList selected = lvResults->selectionModel()->selectedRows();
  // Only the first selected row's file name is kept; after the rows are rebuilt that file is
  // selected again by name.
  if (!selected.isEmpty())
    noted = FSavedModel->Rows()[static_cast<std::size_t>(selected.front().row())].Name;
  FSavedModel->SetRows(presenter::SavedRowsOf(*uprl));
  if (!noted.empty()) SelectSavedRow(noted);
}

void TfrmMain::SelectSavedRow(const std::string &file) {
  if (!FSavedModel || !lvResults->isVisibleTo(this)) return;
  const int row = FSavedModel->RowOf(file);
  // A file no longer in the model leaves the selection as it is.
  if (row < 0) return;
  const QModelIndex index = FSavedModel->index(row, 0);
  lvResults->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  lvResults->scrollTo(index);
}

QStringList TfrmMain::SelectedSavedFiles() const {
  QStringList files;
  QModelIndexList rows = lvResults->selectionModel()->selectedRows();
  // Sorting by row gives the files in list order, whatever order they were selected in.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
  for (const QModelIndex &row : rows)
    files << Q(FSavedModel->Rows()[static_cast<std::size_t>(row.row())].Name);
  return files;
}

void TfrmMain::ShowSavesMenu(const QPoint &pos) {
  // The enabled states depend on the number of selected rows and on whether aSearch is enabled.
  const presenter::SavedMenuStates states = presenter::SavedMenuStatesFor(
      static_cast<int>(lvResults->selectionModel()->selectedRows().size()),
      FAct.aSearch->isEnabled());
  miSavesOpen->setEnabled(states.Open);
  // Add follows the same state as Open.
  miSavesAdd->setEnabled(states.Open);
  miSavesRename->setEnabled(states.Rename);
  miSavesDelete->setEnabled(states.Delete);
  pmSaves->popup(lvResults->viewport()->mapToGlobal(pos));
}

void TfrmMain::OpenSavedExecute() {
  const QStringList files = SelectedSavedFiles();
  if (files.isEmpty() || !FAct.aSearch->isEnabled()) return;
  // With several rows selected, only the first in list order is opened.
  LoadResultSet(files.front().toStdString());
}

void TfrmMain::AddSavedExecute() {
  if (!FAct.aSearch->isEnabled()) return;
  for (const QString &file : SelectedSavedFiles()) {
    AddResultSet(file.toStdString());
    // Each file is deselected after it is added, looked up by name again, so the rows left
    // selected are the ones not yet added.
    const int row = FSavedModel->RowOf(file.toStdString());
    if (row >= 0)
      lvResults->selectionModel()->select(
          FSavedModel->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  }
}

void TfrmMain::DeleteSavedExecute() {
  const QStringList files = SelectedSavedFiles();
  if (files.isEmpty()) return;
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  // Yes to All is offered only when more than one file is to be deleted.
  if (files.size() > 1) buttons |= QMessageBox::YesToAll;
  bool toAll = false;
  for (const QString &file : files) {
    const std::string name = file.toStdString();
    if (!toAll) {
      const QMessageBox::StandardButton answer =
          Ask(Asker::Warning,
              Q(lang::FormatMessage(FLang.MessageText(lang::kMsgDeleteFile), {name})), buttons);
      // Cancel stops at this file; No keeps it and asks about the next; Yes to All deletes this
      // file and the rest without asking. For example, with three files, No then Yes to All keeps
      // the first and deletes the other two.
      if (answer == QMessageBox::Cancel) break;
      if (answer == QMessageBox::YesToAll) toAll = true;
      if (answer == QMessageBox::No) continue;
    }
    try {
      uprl->DeleteResultFile(name);
    } catch (const std::filesystem::filesystem_error &error) {
      Ask(Asker::Error, Msg(lang::kMsgCannotDeleteNamedFile, {name, error.code().message()}),
          QMessageBox::Ok);
    }
  }
  // The list shows what the catalogue holds now; a file that stayed keeps its row.
  FSavedModel->SetRows(presenter::SavedRowsOf(*uprl));
}

bool TfrmMain::RenameSaved(int row, const std::string &name) {
  // A row outside the model refuses the rename.
  if (row < 0 || row >= static_cast<int>(FSavedModel->Rows().size())) return false;
  const std::string old = FSavedModel->Rows()[static_cast<std::size_t>(row)].Name;
  // An unchanged name is refused without a message; a name already taken shows an error and is
  // refused.
  switch (presenter::CheckRename(*uprl, old, name)) {
    case presenter::RenameCheck::Unchanged:
      return false;
    case presenter::RenameCheck::Taken:
      Ask(Asker::Error, Q(lang::FormatMessage(FLang.MessageText(lang::kMsgFileExists), {name})),
          QMessageBox::Ok);
      return false;
    case presenter::RenameCheck::Go:
      break;
  }
  bool renamed = false;
  try {
    renamed = uprl->RenameResultFile(old, name);
  } catch (const std::filesystem::filesystem_error &error) {
    Ask(Asker::Error, Msg(lang::kMsgCannotRenameFile, {old, name, error.code().message()}),
        QMessageBox::Ok);
    return false;
  }
  if (renamed) {
    // The open result list and FResultFile keep pointing at the file under its new name.
    if (FEngines->ResultList->FileName == old) FEngines->ResultList->FileName = name;
    if (FResultFile == old) FResultFile = name;
  }
  // The model is rebuilt once the editor has let go of it.
  QTimer::singleShot(0, this, [this, name] {
    FSavedModel->SetRows(presenter::SavedRowsOf(*uprl));
    SelectSavedRow(name);
  });
  return renamed;
}

void TfrmMain::AddDirectoryExecute() {
  const QString folder =
      FAsker->AskFolder(this, Msg(lang::kMsgSelectRootFolder), Q(FSettings.LastSaveDir));
  if (folder.isEmpty()) return;
  // Add Folder and Refresh stay disabled while the folder is scanned, which happens within this
  // call.
  miSavesAddDir->setEnabled(false);
  miSavesRefresh->setEnabled(false);
  ShowStatusText(Msg(lang::kMsgLoadingResults));
  const std::vector<results::tScanError> errors = uprl->ScanFolder(folder.toStdString());
  // A clean scan clears the status text; otherwise it shows the number of unread files with the
  // first one's name and reason, for example four errors and the first failing file.
  ShowStatusText(errors.empty() ? QString()
                                : Msg(lang::kMsgFilesNotRead,
                                      {static_cast<std::int64_t>(errors.size()),
                                       errors.front().FileName, errors.front().Message}));
  miSavesAddDir->setEnabled(true);
  miSavesRefresh->setEnabled(true);
}

void TfrmMain::AddResultSet(const std::string &file) {
  // Nothing is added while a search or load is running or when the file does not exist.
  if (!FFlow.Idle() || !results::FileExists(file)) return;
  results::tResultsList &list = *FEngines->ResultList;
  // BeginUpdate and EndUpdate enclose the load, and the flow is marked as loading so the search
  // commands reflect it.
  FView->BeginUpdate();
  FFlow.LoadBegins();
  UpdateSearchActions();
  ShowStatusText(Msg(lang::kMsgLoadingResults));
  bool loaded = false;
  try {
    results::OpenResultSet(list, file, true);
    loaded = true;
  } catch (const std::exception &error) {
    // The status text is cleared before the error box so it does not stay behind it.
    ShowStatusText(QString());
    Ask(Asker::Error, Msg(lang::kMsgCannotReadResults, {file, error.what()}), QMessageBox::Ok);
  }
  ShowStatusText(QString());
  ShowProgress(0, 1);
  FView->EndUpdate();
  FView->UpdateItemActions();
  // Only a file that loaded goes into the most recently used list.
  if (loaded) uprl->AddToMru(file);
  FFlow.LoadEnds(false);  // added to the results, not a search of its own
  UpdateSearchActions();
  UpdateSaveActions();
}

// The lists outlive the result list and the catalogue by a moment when the window closes;
// an editor still open then must not reach either.
void TfrmMain::DetachResultLists() {
  // Both are null-checked so this is harmless when the lists were never created.
  if (FBlackListTab) FBlackListTab->Detach();
  if (FSavedModel) {
    FSavedModel->OnRename = nullptr;
    // The list may still be painted while the window goes; the category names go first.
    FSavedModel->CategoryName = nullptr;
  }
}

void TfrmMain::RestoreResultListsState() {
  platform::RegKey key(*FStore);
  int height = kDefaultSavedHeight;
  bool shown = true;
  if (key.OpenKey(kMainKey, false)) {
    height = key.ReadInteger("lvResults.Height").value_or(height);
    shown = key.ReadBool("aManageResults.Checked").value_or(shown);
  }
  QList<int> sizes = ui->splView->sizes();
  // The splitter is expected to have three panes. The list's height is clamped to 20 to 2000, and
  // the result view gets the rest of the two panes' total, at least 50; for example sizes 100,
  // 500, 200 with a stored height of 120 become 120, 480, 200.
  if (sizes.size() == 3) {
    const int total = sizes[0] + sizes[1];
    sizes[0] = qBound(20, height, 2000);
    sizes[1] = qMax(50, total - sizes[0]);
    ui->splView->setSizes(sizes);
  }
  // setChecked emits toggled only when the state changes, so ShowSavedResults is also called
  // directly to apply a value that equals the current one.
  FAct.aManageResults->setChecked(shown);
  ShowSavedResults(shown);
}

void TfrmMain::SaveResultListsState() {
  platform::RegKey key(*FStore);
  if (!key.OpenKey(kMainKey, true)) return;
  // The height is written only while the list is visible with a positive height, so a hidden list
  // keeps the height stored before.
  if (lvResults && lvResults->isVisible() && lvResults->height() > 0)
    key.WriteInteger("lvResults.Height", lvResults->height());
  key.WriteBool("aManageResults.Checked", FAct.aManageResults->isChecked());
}

}  // namespace trawler::ui
