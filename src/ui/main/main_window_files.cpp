// Result-set files in the main window: the Open command with its drop-down of recent files,
// loading a set in place of the current results, and saving the current set together with
// the search log and the Engines tab's rows.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/engine_list.h"
#include "core/search_session.h"
#include "presenter/main/recent_entries.h"
#include "presenter/main/result_set_fields.h"
#include "presenter/main/window_title.h"
#include "presenter/save/export_run.h"
#include "results/result_set_file.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/settings/program_key.h"
#include "support/text/case_folding.h"
#include "ui/main/load_progress.h"
#include "ui/main/main_window.h"
#include "ui/pictures/pictures.h"
#include "ui/result_view/result_view.h"
#include "ui/translate/translate.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

constexpr int kRecentFilePicture = 34;

QString Q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

// Called from the constructor before the menus and toolbars place the commands.
void TfrmMain::CreateFileCommands() {
  uprl->OnReloadMRU = [this](results::tUPResultsList &) { ReloadRecentEntries(); };

  QAction *open = FAct.aLoadResult =
      AddAction("aLoadResult", 138, QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setIcon(pictures::ToolPicture(kRecentFilePicture));
  connect(open, &QAction::triggered, this, [this] { OpenResultExecute(); });

  pmMRU = new QMenu(this);
  pmMRU->setObjectName("pmMRU");
  pmMRU->addAction(open);
}

void TfrmMain::OpenResultExecute() {
  if (!FAct.aLoadResult->isEnabled()) return;
  const QString filter =
      Msg(lang::kMsgResultSetFiles) + QStringLiteral(" (*.twf);;Old files (*.twr)");
  const QString file =
      FAsker->AskOpenFile(this, Msg(lang::kMsgBrowseResultSet), Q(FSettings.LastSaveDir), filter);
  if (!file.isEmpty()) LoadResultSet(file.toStdString());
}

void TfrmMain::AddRecentEntry(const std::string &file) {
  FRecentFiles = presenter::AddRecentEntry(std::move(FRecentFiles), file, FSettings.MRUHitsCount);
  ShowRecentEntries();
}

void TfrmMain::ReloadRecentEntries() {
  FRecentFiles = presenter::RecentEntriesFromCatalogue(uprl->Mru(), FSettings.MRUHitsCount);
  ShowRecentEntries();
}

// The drop-down mirrors FRecentFiles: the fixed entries, then a separator and the files while
// there are any.
void TfrmMain::ShowRecentEntries() {
  const QList<QAction *> entries = pmMRU->actions();
  for (int i = FMruFixed; i < entries.size(); ++i) {
    pmMRU->removeAction(entries[i]);
    // An entry may be removed from inside its own click.
    if (entries[i]->parent() == pmMRU) entries[i]->deleteLater();
  }
  if (FRecentFiles.empty()) return;
  pmMRU->addSeparator();
  const QIcon picture = pictures::ToolPicture(kRecentFilePicture);
  const bool enabled = FAct.aLoadResult->isEnabled();
  for (const std::string &file : FRecentFiles) {
    QAction *entry = pmMRU->addAction(picture, Q(file).replace('&', QStringLiteral("&&")));
    entry->setData(Q(file));
    entry->setEnabled(enabled);
    connect(entry, &QAction::triggered, this, [this, file] { LoadResultSet(file); });
  }
}

// Open and the recent files follow New Search: not while a search runs or a set loads.
// Manage results shares the drop-down but only shows or hides a list, so it stays usable.
void TfrmMain::UpdateFileActions(bool enabled) {
  if (!pmMRU) return;
  for (QAction *entry : pmMRU->actions())
    if (!entry->isSeparator() && entry != FAct.aManageResults) entry->setEnabled(enabled);
}

void TfrmMain::LoadResultSet(const std::string &file) {
  // A set cannot replace the results while a search is adding to them.
  if (!FFlow.Idle() || !results::FileExists(file)) return;
  if (!AskToSave() || !results::FileExists(file)) return;
  results::tResultsList &list = *FEngines->ResultList;
  FView->BeginUpdate();
  FFlow.LoadBegins();
  UpdateSearchActions();
  ShowStatusText(Msg(lang::kMsgLoadingResults));
  bool loaded = false;
  bool cancelled = false;
  const bool old = results::ResultSetFormatOf(file) == results::ResultSetFormat::Old;
  try {
    // The set is read, parsed and loaded into a list of its own first: a file that is no
    // result set, or a load the user cancels, leaves the current results as they were.
    std::unique_ptr<TfrmLoadProgress> progress = LoadProgressFor(file);
    const auto step = [&progress](std::int64_t done, std::int64_t total, int from, int to) {
      if (progress) progress->Step(done, total, from, to);
    };
    const results::ResultSetSource source(file, [&](std::size_t done, std::size_t total) {
      step(static_cast<std::int64_t>(done), static_cast<std::int64_t>(total), 0, 500);
    });
    results::tResultsList loading;
    const event::Subscription reading =
        loading.OnLoadProgress.Subscribe([&](results::tResultsList &, int position, int maximum) {
          step(position, maximum, 500, 1000);
        });
    const results::ResultSetLogs logs = source.LoadInto(loading, false);
    progress.reset();  // from here on the load only finishes
    if (FSettings.ClearListBeforeSearch) list.Clear();
    list.AdoptLoadedSet(loading);
    FLog.Clear();
    for (const std::string &line : results::SplitLines(logs.Log)) FLog.Append(line);
    FLog.SelectLast();
    ShowLog();
    if (!old)
      FSearch->Reports().Assign(
          presenter::ReportsFromRows(presenter::RowsFromServerLog(logs.ServersLog)));
    loaded = true;
    if (!old && list.LoadCutShort)
      Ask(Asker::Warning, Msg(lang::kMsgResultSetCutShort, {file, list.Count()}), QMessageBox::Ok);
  } catch (const LoadCancelled &) {
    cancelled = true;
  } catch (const std::exception &error) {
    ShowStatusText(QString());  // the message is the load's last word
    Ask(Asker::Error, Msg(lang::kMsgCannotReadResults, {file, error.what()}), QMessageBox::Ok);
  }
  ShowStatusText(cancelled
                     ? Q(lang::FormatMessage(FLang.MessageText(lang::kMsgLoadCancelled), {file}))
                     : QString());
  if (loaded) {
    FSettings.Match = list.MatchMode >= 0 && list.MatchMode <= 3 ? list.MatchMode : 0;
    FSettings.Category = presenter::LoadedCategory(
        list.Category, [this](std::string_view key) { return FEngines->CategoryExists(key); });
    FSettings.query = list.Keywords;
    list.ApplyDomainPreferences();
    FEngines->SelectionMode = 2;
    FEngines->SelectFromResults(FSettings.Category, list.Servers);
    ui->edtQuery->setEditText(Q(FSettings.query));
    ui->cbxMatchMode->setCurrentIndex(FSettings.Match);
    ui->cedtCategory->setText(CategoryDisplayName(FSettings.Category));
    BuildSearchPanel();
    setWindowTitle(Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleFileLabel), file)));
    FResultFile = file;
    AddRecentEntry(FResultFile);
  }
  // Closing steps, also after a failed load.
  ShowProgress(0, 1);
  FView->EndUpdate();
  if (loaded) FView->ApplyChosenOrder();
  FView->UpdateItemActions();
  // A file that could not be read is no saved result set: it is neither remembered among
  // the recent files nor described in the catalogue.
  if (loaded) {
    uprl->AddToMru(file);
    results::tUPResult &item = uprl->FindOrAddItem(file);
    results::DescribeSavedSet(item, list);
    uprl->SaveItem(item);
    FillSavedResults();
    SelectSavedRow(file);
  }
  FFlow.LoadEnds(loaded);
  UpdateSearchActions();
}

std::unique_ptr<TfrmLoadProgress> TfrmMain::LoadProgressFor(const std::string &file) {
  // A set that loads in a blink gets no dialog that would only flash.
  constexpr std::uintmax_t kProgressFromBytes = std::uintmax_t{1} << 20;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size < kProgressFromBytes) return nullptr;
  auto progress = std::make_unique<TfrmLoadProgress>(this);
  ApplyToComponent(progress.get(), FLang);
  progress->Start(Q(lang::FormatMessage(FLang.MessageText(lang::kMsgLoadingResultSet), {file})));
  return progress;
}

bool TfrmMain::SaveResultSet(const std::string &file) {
  results::tResultsList &results = *FEngines->ResultList;
  try {
    results::SaveToFile(results, file, FLog.Text(), true, results.Plain, false,
                        presenter::ServerLogFromRows(EngineRowList()));
  } catch (const std::exception &error) {
    Ask(Asker::Error, Msg(lang::kMsgCannotSaveResults, {file, error.what()}), QMessageBox::Ok);
    return false;
  }
  ResultSetSaved(file);
  return true;
}

void TfrmMain::ResultSetSaved(const std::string &file) {
  setWindowTitle(Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleFileLabel), file)));
  FResultFile = file;
  AddRecentEntry(file);
  uprl->AddToMru(file);
  // The catalogue describes the set the file holds now, not the one it held before.
  presenter::RecordSavedSet(*uprl, *FEngines->ResultList, file);
  FillSavedResults();
  SelectSavedRow(file);
  FSettings.LastSaveDir = std::filesystem::path(file).parent_path().string();
}

}  // namespace trawler::ui
