#include "ui/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "context/program_context.h"
#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "core/search_session.h"
#include "platform/paths.h"
#include "platform/program_info.h"
#include "platform/registry.h"
#include "presenter/main/search_rules.h"
#include "presenter/main/window_title.h"
#include "presenter/result_view/font_charsets.h"
#include "results/domain_preferences.h"
#include "results/list_search_bot.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "support/browsers/browsers.h"
#include "support/lang/language.h"
#include "support/lang/locale_ids.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/quickmenu/quick_menu.h"
#include "support/text/case_folding.h"
#include "support/update/updates.h"
#include "ui/extractor/extractor_window.h"
#include "ui/main/engines_model.h"
#include "ui/main/hint_switch.h"
#include "ui/main/quick_menu_adapter.h"
#include "ui/main/splash_window.h"
#include "ui/platform/online_watcher.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/result_view/result_view.h"
#include "ui/translate/qt_translations.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

TfrmMain::TfrmMain(std::shared_ptr<context::ProgramContext> context, MainWindowOptions options)
    : QMainWindow(nullptr),
      ui(std::make_unique<Ui::TfrmMain>()),
      FOptions(std::move(options)),
      FContext(std::move(context)),
      FLoop(FContext->Loop()),
      FStore(FContext->SharedStore()),
      FLang(FContext->Lang()),
      FSettings(FContext->Settings()),
      FChecker(&FContext->LinkChecker()),
      FEngines(&FContext->Engines()),
      FSearch(&FContext->Search()),
      FQuickMenu(&FContext->QuickMenu()),
      uprl(&FContext->Catalogue()) {
  FAsker = FOptions.Questions ? FOptions.Questions : &FMessageBoxes;
  FHints = new HintSwitch(this);
  ui->setupUi(this);
  // A damaged store is put to the user before anything of it is used; when it is replaced
  // (a fresh store or the last good copy), what the context read at its making is read again.
  if (CheckStore()) {
    FEngines->ResultList->LoadBlackList(*FStore);
    results::tDomainPreferences preferences;
    if (preferences.Load(*FStore))
      FEngines->ResultList->SetDomainPreferences(std::move(preferences));
    uprl->Load();
  }
  StartupPhaseEnded("window_setup");

  // 1-2. The built-in texts are the language list's from its creation.
  SplashStatus(lang::kTextLoadingLanguages);
  // 3-4. (The case table is the context's.)
  FVersion = platform::ProgramVersion();
  // 5. The language packs the context loaded show in this window's font.
  FLang.FontName = font().family().toStdString();
  StartupPhaseEnded("language_packs");
  // 6-8. (The search flow and the address opener start cleared.)
  // 9. Settings store.
  FSettings.FontName = font().family().toStdString();
  // 10. The link checker's outcomes go into the result list. A demo's results name hosts that
  // do not exist: checking them would go out to the network.
  FChecker->LoopbackOnly = FOptions.LocalSites;
  FChecker->OnResult = [this](const results::tBotResult &result) {
    FEngines->ResultList->ApplyCheckResult(result, FSettings.DeleteBadLinks);
    // The status bar counts the checks down and tells how they went when the last one ends.
    FCheckTally.Add(result);
    const int left = static_cast<int>(FChecker->Queue().size()) + FChecker->BusyCount();
    ShowStatusText(Q(presenter::CheckProgressText(left, FCheckTally, FLang)));
    if (left == 0) FCheckTally = {};
    RepaintStatusBar();
  };
  // 11. The engine list (it read the black list and the domain preferences as it was made).
  StartupPhaseEnded("engine_list");

  FEnginesModel = new EnginesModel(FSearch->Reports(), FLang, this);
  ui->lvSearch->setModel(FEnginesModel);
  ui->lvSearch->verticalHeader()->hide();
  ui->lvSearch->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  ui->lvSearch->horizontalHeader()->setSectionsClickable(false);
  ui->lvSearch->setColumnWidth(EnginesModel::colCaption, 180);
  ui->lvSearch->horizontalHeader()->setSectionResizeMode(EnginesModel::colState,
                                                         QHeaderView::Stretch);
  ui->lvSearch->setProperty("columnTags", QVariantList{131, 329, 330, 332, 331});

  FView = std::make_unique<ResultView>(*this, ui->lvExt, ui->hl, this);
  CreateActions();
  CreateUpdateCommands();
  CreateFileCommands();
  CreateSaveCommands();
  CreateOptionsCommands();
  CreateMenus();
  CreateToolbars();
  PlaceSaveCommands();
  CreateParameterGrid();
  CreateStatusBar();
  CreateTray();
  CreateEnginesMenu();
  WireEngineList();
  CreateResultLists();
  connect(ui->pc, &QTabWidget::currentChanged, this,
          [this] { FView->PropertiesTabActivated(ui->pc->currentWidget() == ui->tbs4); });
  connect(ui->edtQuery, &QComboBox::currentTextChanged, this,
          [this](const QString &text) { FSettings.query = text.toStdString(); });
  connect(ui->cbxMatchMode, &QComboBox::currentIndexChanged, this,
          [this](int index) { FSettings.Match = index; });
  connect(ui->cbxLangFrom, &QComboBox::currentTextChanged, this,
          [this](const QString &text) { FSettings.LangFrom = text.toStdString(); });
  connect(ui->cbxLangTo, &QComboBox::currentTextChanged, this,
          [this](const QString &text) { FSettings.LangTo = text.toStdString(); });
  // The query box itself has the focus (its line edit hands the focus to it), so its keys
  // are watched there, not on the line edit.
  ui->edtQuery->installEventFilter(this);
  ui->cedtCategory->installEventFilter(this);

  FQuickMenuAdapter = std::make_unique<QuickMenuAdapter>(*mQuickTemplates);
  FQuickMenu->ParentMenuItem = FQuickMenuAdapter.get();
  FQuickMenu->OnClickMenu = [this](quickmenu::tQMItem &item) { QuickTemplateClicked(item); };

  // The online watcher reads the machine's state at once and polls from then on.
  wip = new OnlineWatcher(this);
  wip->setObjectName("wip");
  FOnline = wip->Online();
  FAddress = wip->Address();
  connect(wip, &OnlineWatcher::OnStatusChanged, this, [this](bool online, const QString &address) {
    FOnline = online;
    FAddress = address;
    RepaintStatusBar();
    MaybeStartAutomaticCheck();
  });
  RepaintStatusBar();
  // 12.
  ui->pc->setCurrentWidget(ui->tbs1);
  StartupPhaseEnded("window_building");
  // 13. Settings from the registry.
  SplashStatus(lang::kTextRestoringSettings);
  FContext->LoadSettings();
  // 14. The language pack the settings name, else the one for the user's locale.
  const lang::LanguageChoice choice = lang::SelectFromSettings(
      FLang, FSettings.Language, FSettings.LanguageEncoding, lang::SystemLocaleId());
  FSettings.Language = choice.Language;
  FSettings.LanguageEncoding = choice.LanguageEncoding;
  // 15. History.
  SplashStatus(lang::kTextRestoringSettings);
  for (const std::string &query : FSettings.History) ui->edtQuery->addItem(Q(query));
  ui->edtQuery->setEditText(Q(FSettings.query));
  std::error_code ec;
  if (FSettings.LastSaveDir.empty() || !std::filesystem::is_directory(FSettings.LastSaveDir, ec))
    FSettings.LastSaveDir = QDir::homePath().toStdString();
  StartupPhaseEnded("settings");
  // 16.
  SplashStatus(lang::kTextLoadingSettings);
  ApplySettings();
  WatchStore();
  StartupPhaseEnded("apply_settings");
  // 17. The saved-results catalogue (its recent files fill the Open drop-down).
  uprl->Load();
  FView->UpdateItemActions();
  StartupPhaseEnded("catalogue");
  // 18. Site descriptions.
  SplashStatus(lang::kTextLoadingSites);
  if (FAct.aUpdateSiteList->isEnabled()) {
    UpdateSiteList();
  } else {
    Ask(Asker::Error,
        Q(lang::FormatMessage(FLang.MessageText(lang::kMsgSiteListError),
                              {"\rError loading site list\r"})),
        QMessageBox::Ok);
  }
  // 19.
  RestoreToolbarLayout();
  RestoreWindowState();
  RestoreResultListsState();
  StartupPhaseEnded("window_state");
  // 21. The log fits the Engines tab by its layout.
}

TfrmMain::~TfrmMain() { Destroy(); }

void TfrmMain::SplashStatus(const QString &text) {
  if (FOptions.Splash) FOptions.Splash->SetStatus(text);
}

void TfrmMain::SplashStatus(int stringNumber) { SplashStatus(Caption(stringNumber)); }

void TfrmMain::StartupPhaseEnded(const char *name) {
  if (FOptions.Startup) FOptions.Startup->End(name);
}

bool TfrmMain::SearchEnabled() const { return FAct.aSearch && FAct.aSearch->isEnabled(); }

QString TfrmMain::Msg(int n) const { return Q(FLang.MessageText(n)); }
QString TfrmMain::Msg(int n, std::initializer_list<lang::MessageArg> args) const {
  return Q(lang::FormatMessage(FLang.MessageText(n), args));
}
QString TfrmMain::Caption(int n) const { return Q(FLang.CaptionText(n)); }

QMessageBox::StandardButton TfrmMain::Ask(Asker::Kind kind, const QString &text,
                                          QMessageBox::StandardButtons buttons) {
  return FAsker->Ask(this, kind, text, buttons);
}

void TfrmMain::WireEngineList() {
  core::TEngineList &list = *FEngines;
  event::Subscriptions &on = FListening;
  on += list.OnLoadProgress.Subscribe(
      [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  on += list.OnLoadFile.Subscribe([this](core::TEngineList &) { OnLoadFile(); });
  on += list.onSearchStart.Subscribe([this](core::TEngine *e) { SearchStarted(e, false); });
  on += list.onSearchRepeat.Subscribe([this](core::TEngine *e) { SearchStarted(e, true); });
  on += list.onSearchProgress.Subscribe(
      [this](core::TEngine *e, results::tUrlResult *r) { NewResult(e, r); });
  // The Engines tab shows the session's engine reports; errors without an engine go to the log.
  on += list.onSearchEngineError.Subscribe([this](core::TEngine *e, const std::string &text) {
    if (e) return;
    FLog.Append(text);
    ShowLog();
  });
  // A resting site is not asked: the log says so, as its row does.
  on += list.onSearchError.Subscribe([this](core::TEngine *e, int, const std::string &) {
    if (!e || !e->Resting) return;
    FLog.Append(e->Caption + ": " +
                presenter::PausedText(*e->Resting, FLang, core::health::UnixNow()));
    ShowLog();
  });
  on += list.onSearchSuspend.Subscribe([this](core::TEngine *e) { SearchSuspended(e); });
  on += list.onSearchResume.Subscribe([this](core::TEngine *e) { SearchResumed(e); });
  on += FSearch->OnSearchDone.Subscribe([this] { SearchDone(); });

  results::tResultsList &results = *list.ResultList;
  on += results.OnLoadProgress.Subscribe([this](results::tResultsList &, int position,
                                                int maximum) { ShowProgress(position, maximum); });
  on += results.OnSavedChange.Subscribe(
      [this](results::tResultsList &) { FView->UpdateItemActions(); });
}

void TfrmMain::UnwireEngineList() {
  FListening.Reset();
  if (uprl) uprl->OnReloadItems = nullptr;
}

void TfrmMain::ApplySettings() {
  // 1, 3. Browsers: "System" and every known browser found on this machine.
  FSettings.Browsers = browsers::InstalledBrowsers();
  if (std::find(FSettings.Browsers.begin(), FSettings.Browsers.end(), FSettings.DefaultBrowser) ==
      FSettings.Browsers.end())
    FSettings.DefaultBrowser = FSettings.Browsers.front();
  // 2. The preview's character set follows the language pack.
  FView->SetFontCharset(lang::IsCyrillicPack(FLang.CurrentPack()) ? presenter::kCyrillicCharsetTag
                                                                  : presenter::kAnsiCharsetTag);
  // 8. Engine list.
  core::TEngineList &list = *FEngines;
  // A running search keeps the limits and connections it started with until it ends.
  if (!FSearch->Running()) FSearch->ApplySettings();
  // 7. The catalogue of saved result sets.
  uprl->MaxMruCount = FSettings.MRUHitsCount;
  uprl->Exclusive = FSettings.OneInstance;
  // 9. Hints.
  FHints->SetShowHints(FSettings.ShowHints);
  ShowOptionsMenuChecks();
  ShowServiceCommands();
  // 10-11. Result view and result list.
  list.ResultList->SetMarkInterval(FSettings.MarkInterval);
  FView->ApplySettings();
  // 12.
  ChangeLanguage();
  // 13. Tray.
  if (!FSettings.MinimizeToSysTray)
    RestoreFromTray();
  else if (isMinimized())
    HideToTray();
}

void TfrmMain::ChangeLanguage() {
  // A title that names the category is written again in the new language.
  const bool categoryTitle =
      windowTitle() == Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleCategoryLabel),
                                                ui->cedtCategory->text().toStdString()));
  FLang.SelectPackByCaption(FSettings.Language);
  FLang.SelectFormat(FSettings.LanguageEncoding);
  FLang.FontName = FSettings.FontName;
  if (FLang.CharSet == 0) FLang.CharSet = FSettings.LanguageCharset;
  RefreshCategoryNames();
  if (categoryTitle) ShowCategoryTitle();
  // Dates in lists, messages, exports and the HTML page follow the language, and so do
  // Qt's own texts (standard buttons, file dialogs, context menus of text boxes).
  text::UseDateStyle(lang::DateStyleOf(FLang));
  UseQtTranslations(FLang);
  // States drawn from their codes read in the new language; log lines stay as written.
  FEnginesModel->Repaint();
  const int match = ui->cbxMatchMode->currentIndex();
  ApplyTexts();
  FView->ApplyTexts();
  if (match >= 0) ui->cbxMatchMode->setCurrentIndex(match);
  if (QAction *translit = FView->Actions().miRL)
    translit->setChecked(text::SameTextIgnoreCase(FSettings.LanguageEncoding, "TRANSLIT"));
  ui->mSimple->setText(Caption(lang::kTextSimpleSearchNote));
  ShowTrayChoice();
  BuildSearchPanel();  // the grid's labels and lists are texts of the pack too
}

void TfrmMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  if (FOptions.Startup) FOptions.Startup->MarkShown();
  // Run once the window is on screen, as the stored placement has been applied.
  QTimer::singleShot(0, this, [this] { WindowShown(); });
}

void TfrmMain::WindowShown() {
  SplashStatus(lang::kTextRestoringForm);
  // 3. A result-set file named on the command line (a double click on a ".twf" file).
  if (!FOptions.OpenFile.empty()) LoadResultSet(FOptions.OpenFile);
  // 4. The web-view menu always has a decoding chosen.
  UpdateSearchActions();
  if (!FView->Actions().d1->isChecked() && !FView->Actions().d2->isChecked() &&
      !FView->Actions().d3->isChecked())
    FView->Actions().d1->setChecked(true);
  // 6. Toolbars as the Panels entries say.
  tbMain->setVisible(FAct.aPanelFile->isChecked());
  tbSearch->setVisible(FAct.aPanelSearch->isChecked());
  tbHelp->setVisible(FAct.aPanelHelp->isChecked());
  tbFilter->setVisible(FAct.aPanelFilters->isChecked());
  // 7-8. The simple panel or the parameter grid, as when the window was last closed.
  AdvSearchToggled();
  FView->PropertiesTabActivated(ui->pc->currentWidget() == ui->tbs4);
  // 9. Categories menu with the stored sort type.
  FEngines->ItemsInMenu = FQuickMenu->ItemsInMenu;
  FQuickMenu->Reload();
  FillCategoriesMenu();
  // 12-13. Also when a step above failed.
  ui->sbRegExp->setChecked(FSettings.UseRegExp == 0);
  SplashStatus(lang::kTextAllDone);
  if (FOptions.Splash) FOptions.Splash->StartCloseTimer();
  // The automatic update check, when the machine is online already.
  MaybeStartAutomaticCheck();
  FShownStepsDone = true;
  StartupPhaseEnded("shown_steps");
  // The user asked for the options at every start: they open over the shown window.
  if (FSettings.ShowAtStartup)
    QTimer::singleShot(0, this, [this] {
      if (FAct.aOptions->isEnabled()) FAct.aOptions->trigger();
    });
}

void TfrmMain::closeEvent(QCloseEvent *event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
  if (ti) ti->hide();
}

bool TfrmMain::CloseQuery() {
  const results::tResultsList &results = *FEngines->ResultList;
  return OfferToSave(
      presenter::ShouldAskAtClose(results.Saved(), results.Count(), FSettings.SaveAtClose));
}

bool TfrmMain::SaveResultsThroughDialog() { return SaveBeforeGoingOn(); }

void TfrmMain::Destroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  // The extractor reads the result list and keeps its state in the store: it goes first.
  delete frmExtractor;
  frmExtractor = nullptr;
  SaveWindowState();
  SaveResultListsState();
  // Stop the link checker first: its checks report into the result list and this window.
  if (FChecker) {
    FChecker->Stop();
    FChecker->OnResult = nullptr;
    FChecker = nullptr;
  }
  StoreHistory();
  if (FWebQuery) {
    FSettings.query = FWebQuery->Query;
    FSettings.Match = FWebQuery->Match;
  }
  FSettings.Save(*FStore);
  // A search may still run: the engine list and the result list must not report into a
  // window that is going away.
  UnwireEngineList();
  DetachResultLists();
  FEngines->StopSearch();
  FView.reset();
  FQuickMenu->OnClickMenu = nullptr;
  FQuickMenu->ParentMenuItem = nullptr;
  FQuickMenuAdapter.reset();
  uprl->OnReloadMRU = nullptr;
  SaveToolbarLayout();
  KeepStoreBackup();
}

void TfrmMain::StoreHistory() {
  FSettings.History.clear();
  for (int i = 0; i < ui->edtQuery->count(); ++i)
    FSettings.History.push_back(ui->edtQuery->itemText(i).toStdString());
}

void TfrmMain::BringForward() {
  if (ti && ti->isVisible()) RestoreFromTray();
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Enter in the query box searches; Enter or Ctrl+Enter in the category field, and Ctrl+Enter
// in the query box, open the category chooser.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (enter &&
        (ctrl || (watched == ui->cedtCategory && FFlow.State() == presenter::SearchState::Idle))) {
      ui->btnCategory->click();
      return true;
    }
    if (enter && watched == ui->edtQuery) {
      if (FAct.aSearch->isEnabled()) FAct.aSearch->trigger();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- ResultViewHost ---------------------------------------------------------------------

void TfrmMain::OpenUrl(const std::string &browser, const std::string &url) {
  if (FOptions.OpenUrl) {
    FOptions.OpenUrl(browser, url);
    return;
  }
  FOpener.Open(browser, url, FSettings.DefaultBrowser, FSettings.NotUseDDE);
}

bool TfrmMain::AskYesNo(const QString &text, bool warning) {
  return Ask(warning ? Asker::Warning : Asker::Confirmation, text,
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TfrmMain::ShowError(const QString &text) { Ask(Asker::Error, text, QMessageBox::Ok); }

void TfrmMain::ShowInformation(const QString &text) {
  Ask(Asker::Information, text, QMessageBox::Ok);
}

bool TfrmMain::SearchInRetrievedOn() const { return FAct.s1->isChecked(); }

bool TfrmMain::IsOnline() const {
  return FOptions.LocalSites || (FOnline && FAddress != QStringLiteral("0.0.0.0"));
}

void TfrmMain::ItemActionsUpdated() {
  UpdateSearchActions();
  UpdateSaveActions();
}

}  // namespace trawler::ui
