// Saving in the main window: Save (Ctrl+S) writes the set to its own file, Save As opens
// the export dialog, and the settings are exported to a ".reg" file and read back from one.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <string>

#include "core/engine_list.h"
#include "platform/paths.h"
#include "platform/recent_documents.h"
#include "platform/registry.h"
#include "presenter/main/result_set_fields.h"
#include "presenter/main/window_title.h"
#include "presenter/save/save_rules.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/quickmenu/quick_menu.h"
#include "support/settings/reg_import.h"
#include "support/settings/settings_export.h"
#include "ui/main/main_window.h"
#include "ui/pictures/pictures.h"
#include "ui/result_view/result_view.h"
#include "ui/results_model/results_model.h"
#include "ui/save/save_dialog.h"
#include "ui/translate/translate.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

void TfrmMain::CreateSaveCommands() {
  MainActions &a = FAct;
  a.aSaveResults = AddAction("aSaveResults", 137, QKeySequence(Qt::CTRL | Qt::Key_S));
  a.aSaveResults->setEnabled(false);
  a.aSaveResults->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  a.aSaveAsResults = AddAction("aSaveAsResults", 346);
  a.aSaveAsResults->setEnabled(false);
  a.aManageResults = AddAction("aManageResults", 345, QKeySequence(Qt::CTRL | Qt::Key_M), true);
  a.aManageResults->setChecked(true);
  a.aSaveSettings = AddAction("aSaveSettings", 344);
  a.aImportSettings = AddAction("aImportSettings", lang::kTextImportSettings);
  connect(a.aSaveResults, &QAction::triggered, this, [this] { SaveExecute(); });
  connect(a.aSaveAsResults, &QAction::triggered, this, [this] { SaveAsExecute(false); });
  connect(a.aSaveSettings, &QAction::triggered, this, [this] { SaveSettingsExecute(); });
  connect(a.aImportSettings, &QAction::triggered, this, [this] { ImportSettingsExecute(); });
}

// File: Open, Manage results, -, Save, Save As, -; Services ends with the settings commands;
// the Open drop-down offers Manage results below Open.
void TfrmMain::PlaceSaveCommands() {
  const QList<QAction *> file = mFile->actions();
  const qsizetype open = file.indexOf(FAct.aLoadResult);
  QAction *afterOpen = open >= 0 && open + 1 < file.size() ? file[open + 1] : nullptr;
  mFile->insertAction(afterOpen, FAct.aManageResults);
  mFile->insertSeparator(afterOpen);
  mFile->insertAction(afterOpen, FAct.aSaveResults);
  mFile->insertAction(afterOpen, FAct.aSaveAsResults);

  mServices->addSeparator();
  mServices->addAction(FAct.aSaveSettings);
  mServices->addAction(FAct.aImportSettings);

  pmMRU->addSeparator();
  pmMRU->addAction(FAct.aManageResults);
  FMruFixed = static_cast<int>(pmMRU->actions().size());

  // Save is not put on the Common toolbar: with the bars as they are, one more button no
  // longer fits a window 1280 pixels wide. It is in the File menu and on Ctrl+S.
}

// Save is offered for a set with results that is not saved; Save As for any set with
// results. Neither while a set is loading.
void TfrmMain::UpdateSaveActions() {
  if (FDestroyed || !FAct.aSaveResults || !FEngines) return;
  const results::tResultsList &list = *FEngines->ResultList;
  FAct.aSaveResults->setEnabled(!FFlow.Loading() && !list.Saved() && list.Count() > 0);
  FAct.aSaveAsResults->setEnabled(!FFlow.Loading() && list.Count() > 0);
}

bool TfrmMain::SaveInPlace() {
  results::tResultsList &list = *FEngines->ResultList;
  const std::string file = list.FileName;
  ShowStatusText(Msg(lang::kMsgSavingList));
  FPanelProgress->setMaximum(qMax(1, list.Count()));
  FPanelProgress->setValue(0);
  FPanelProgress->show();
  // The bar is repainted directly: letting the event loop run here would let a running
  // search add results to the list being written.
  int lastShown = -1;
  event::Subscription progress = list.OnSaveProgress.Subscribe(
      [this, &lastShown](results::tResultsList &, int position, int maximum) {
        if (position != maximum && lastShown >= 0 && position - lastShown < qMax(1, maximum / 200))
          return;
        lastShown = position;
        FPanelProgress->setMaximum(qMax(1, maximum));
        FPanelProgress->setValue(position);
        FPanelProgress->repaint();
      });
  const bool saved = SaveResultSet(file);
  progress.Reset();
  FPanelProgress->setValue(0);
  FPanelProgress->hide();
  ShowStatusText(Msg(lang::kMsgSavingDone));
  UpdateSaveActions();
  return saved;
}

void TfrmMain::SaveExecute() {
  if (!FAct.aSaveResults->isEnabled() && !FAct.aSaveAsResults->isEnabled()) return;
  const results::tResultsList &list = *FEngines->ResultList;
  if (presenter::SaveGoesInPlace(list.FileName, FResultFile, results::FileExists(list.FileName)))
    SaveInPlace();
  else
    SaveAsExecute(false);
}

int TfrmMain::SaveAsExecute(bool offerCancel) {
  results::tResultsList &list = *FEngines->ResultList;
  if (FFlow.Loading()) return QDialog::Rejected;
  if (!FSaveDialog) {
    TfrmSave::Host host;
    host.List = &list;
    host.Catalogue = uprl;
    host.Questions = FAsker;
    host.Lang = &FLang;
    host.SearchLog = [this] { return FLog.Text(); };
    host.ServersLog = [this] { return presenter::ServerLogFromRows(EngineRowList()); };
    host.FavoritesFolder = (platform::DataDirectory() / "Favorites").string();
    host.CategoryName = [this](const std::string &key) {
      return CategoryDisplayName(key).toStdString();
    };
    host.ShowStatus = [this](const QString &text) { ShowStatusText(text); };
    host.ViewOrder = [this] {
      const ResultsModel &rows = FView->Model();
      std::vector<const results::tUrlResult *> order;
      order.reserve(static_cast<std::size_t>(rows.rowCount()));
      for (int row = 0; row < rows.rowCount(); ++row)
        if (const results::tUrlResult *result = rows.ResultAt(row)) order.push_back(result);
      return order;
    };
    FSaveDialog = new TfrmSave(std::move(host), this);
    FSaveDialog->setObjectName("frmSave");
    ApplyToComponent(FSaveDialog, FLang);
  }
  // Named after the words the results were searched with, never a filter's expression.
  const std::string words = !list.Keywords.empty() ? list.Keywords
                            : FWebQuery            ? FWebQuery->Query
                                                   : FSettings.query;
  FSaveDialog->SetDefaultName(
      presenter::DefaultSaveName(list.FileName, FSettings.LastSaveDir, words));
  FSaveDialog->SetCancelOffered(offerCancel);
  const int result = FAsker->RunDialog(*FSaveDialog);
  const std::string file = FSaveDialog->WrittenTarget();
  if (result != QDialog::Accepted || !std::filesystem::exists(file)) return result;
  if (FSaveDialog->Output() == presenter::SaveOutput::Favorites) return result;
  platform::AddToRecentDocuments(file);
  if (FSaveDialog->Output() == presenter::SaveOutput::Internal) {
    FSettings.LastSaveDir = std::filesystem::path(file).parent_path().string();
    AddRecentEntry(file);
    uprl->AddToMru(file);
    FillSavedResults();
    SelectSavedRow(file);
    // The window names the file only when it now holds this set; a selection or an
    // append went into a file of its own.
    if (list.FileName == file) {
      setWindowTitle(
          Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleFileLabel), file)));
      FResultFile = file;
    }
  }
  UpdateSaveActions();
  return result;
}

// Yes to "save the results first?": the set's own file, else the export dialog, whose
// Cancel abandons the step that asked and whose Close goes on without saving.
bool TfrmMain::SaveBeforeGoingOn() {
  const results::tResultsList &list = *FEngines->ResultList;
  if (presenter::SaveGoesInPlace(list.FileName, FResultFile, results::FileExists(list.FileName)))
    return SaveInPlace();
  return SaveAsExecute(true) != TfrmSave::Abandoned;
}

void TfrmMain::SaveSettingsExecute() {
  std::filesystem::path folder =
      settings::SettingsExportFolder(platform::ProgramDirectory().Writable);
  if (folder.empty()) folder = platform::ProgramDirectory().Writable;
  const std::string proposed =
      (folder / settings::SettingsExportFileName(settings::TodayLocal())).string();
  const QString chosen =
      FAsker->AskExportFile(this, Caption(lang::kTextExportSettings), Q(proposed),
                            Msg(lang::kMsgRegistryFiles) + QStringLiteral(" (*.reg *.REG)"), true);
  if (chosen.isEmpty()) return;
  const std::string file = presenter::WithDefaultExtension(chosen.toStdString(), ".reg");
  // What the window holds is written first, so the file has the settings as they are now.
  StoreHistory();
  FSettings.Save(*FStore);
  SaveWindowState();
  switch (settings::ExportSettings(*FStore, file)) {
    case settings::ExportStatus::Written:
      Ask(Asker::Information,
          Q(lang::FormatMessage(FLang.MessageText(lang::kMsgSettingsExported), {file})),
          QMessageBox::Ok);
      break;
    case settings::ExportStatus::CannotReplace:
      Ask(Asker::Error,
          Q(lang::FormatMessage(FLang.MessageText(lang::kMsgCannotDeleteFile), {file})),
          QMessageBox::Ok);
      break;
    case settings::ExportStatus::CannotWrite:
      Ask(Asker::Error,
          Q(lang::FormatMessage(FLang.MessageText(lang::kMsgCannotCreateFile), {file})),
          QMessageBox::Ok);
      break;
  }
}

void TfrmMain::ImportSettingsExecute() {
  if (!FFlow.Idle()) return;
  std::filesystem::path folder = platform::ProgramDirectory().Writable / "settings";
  const QString chosen =
      FAsker->AskOpenFile(this, Msg(lang::kMsgImportSettingsTitle), Q(folder.string()),
                          Msg(lang::kMsgRegistryFiles) + QStringLiteral(" (*.reg *.REG)"));
  if (chosen.isEmpty()) return;
  const std::string file = chosen.toStdString();
  const settings::RegImportResult imported = settings::ImportRegFile(*FStore, file);
  if (!imported.Error.empty()) {
    Ask(Asker::Error, Msg(lang::kMsgCannotImportSettings, {file, imported.Error}), QMessageBox::Ok);
    return;
  }
  // The window's copies of what the store holds are read again, so that closing the
  // window does not write the old values over the imported ones.
  FSettings.Load(*FStore);
  ApplySettings();
  FEngines->ResultList->LoadBlackList(*FStore);
  uprl->Load();
  if (FQuickMenu) FQuickMenu->Reload();
  Ask(Asker::Information, Msg(lang::kMsgSettingsImported, {file, imported.Values, imported.Keys}),
      QMessageBox::Ok);
}

}  // namespace trawler::ui
