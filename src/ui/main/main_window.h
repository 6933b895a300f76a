#pragma once
// TfrmMain: the program's main window. It receives the running program (the program
// context: store, settings, language list, link checker, engine list with its result list,
// search session, catalogue, quick menu), wires their events to its handlers and lets go
// of them again on close.
//
// The work is spread over several source files, one concern each:
//   main_window.cpp           creation, the window-shown steps, closing and destruction
//   main_window_frame.cpp     actions, menus, toolbars, texts, tray
//   main_window_status.cpp    the status bar panels
//   main_window_sitelist.cpp  site list reload, Related Links, Categories and Regions menus
//   main_window_search.cpp    the search commands and the engine list's events
//   main_window_engines.cpp   the Engines tab's context menu
//   main_window_state.cpp     stored window placement and toolbar layout
//   main_window_files.cpp     opening and saving result sets, the recent-files menu
//   main_window_saving.cpp    Save, Save As (the export dialog), settings export and import
//   main_window_lists.cpp     the saved-results list and the Black List tab
//   main_window_params.cpp    the Search tab's simple panel and advanced parameter grid
//   main_window_categories.cpp the category manager, for managing and as the category chooser
//   main_window_update.cpp    the web update: checks, the wizard, reloads

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presenter/dialogs/mail_message.h"
#include "presenter/main/command_states.h"
#include "presenter/main/engine_rows.h"
#include "presenter/main/search_flow.h"
#include "presenter/main/search_log.h"
#include "presenter/main/startup_phases.h"
#include "presenter/main/url_opener.h"
#include "presenter/result_view/link_check_report.h"
#include "support/event/listeners.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/settings/defaults_list.h"
#include "ui/main/asker.h"
#include "ui/main/main_actions.h"
#include "ui/result_view/result_view_host.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QTreeView;

namespace Ui {
class TfrmMain;
}

namespace trawler::context {
class ProgramContext;
}
namespace trawler::core {
class TEngine;
class TSearchSession;
struct TSearchParameters;
}  // namespace trawler::core
namespace trawler::platform {
class EventLoop;
class RegistryStore;
}  // namespace trawler::platform
namespace trawler::quickmenu {
class tQMList;
class tQMItem;
}  // namespace trawler::quickmenu
namespace trawler::results {
class tUrlResult;
class tUPResultsList;
}  // namespace trawler::results
namespace trawler::update {
class tUpdates;
}

namespace trawler::ui {

class EnginesModel;
class HintSwitch;
class TAboutBox;
class TfrmEmail;
class TfrmSiteProperties;
class QuickMenuAdapter;
class ResultView;
class TfrmSplash;
class TfrmSave;
class TfrmLoadProgress;
class BlackListTab;
class DomainPreferencesTab;
class SavedResultsModel;
class TPropertyGrid;
class TfrmExtractor;
class TfrmMCats;
class TfrmUpdate;
class TfrmOptionsN;
class OnlineWatcher;

struct MainWindowOptions {
  Asker *Questions = nullptr;    // none: message boxes
  TfrmSplash *Splash = nullptr;  // written to while the window starts
  // The sites are on this machine (the demo): searching needs no Internet connection, so
  // the offline question is not asked.
  bool LocalSites = false;
  // A result-set file to open once the window is shown (the program's first argument).
  std::string OpenFile;
  // Where the window sends the addresses it opens (browser, address); none: the browser.
  std::function<void(const std::string &, const std::string &)> OpenUrl;
  // An update list address used for this run instead of the stored ones; empty: none.
  std::string UpdateList;
  // Where the start-up steps record their times (--startup-report); none: not recorded.
  presenter::StartupPhases *Startup = nullptr;
  // Where the window sends a notice for the desktop (title, text); none: the session's
  // notification service.
  std::function<void(const QString &, const QString &)> Notify;
};

class TfrmMain : public QMainWindow, public ResultViewHost {
  Q_OBJECT
 public:
  // The window keeps the context while it lives; the context's settings are loaded by the
  // window's start (after its own font became the default font setting).
  TfrmMain(std::shared_ptr<context::ProgramContext> context, MainWindowOptions options);
  ~TfrmMain() override;

  // --- ResultViewHost ---
  core::TEngineList &Engines() override { return *FEngines; }
  settings::tDefaultsList &Settings() override { return FSettings; }
  lang::tALanglist &Lang() override { return FLang; }
  void OpenUrl(const std::string &browser, const std::string &url) override;
  void ShowStatusText(const QString &text) override;
  void ShowRowCount(int rows) override;
  void ShowProgress(int position, int maximum) override;
  void RepaintStatusBar() override;
  bool SearchInRetrievedOn() const override;
  bool IsOnline() const override;
  results::tListSearchBot *LinkChecker() override { return FChecker; }
  void ItemActionsUpdated() override;
  bool AskYesNo(const QString &text, bool warning) override;
  void ShowError(const QString &text) override;
  void ShowInformation(const QString &text) override;

  // --- what the program entry and the window tests use ---
  const MainActions &Actions() const { return FAct; }
  presenter::SearchState State() const { return FFlow.State(); }
  // The Engines tab's rows as it shows them.
  std::vector<presenter::EngineRow> EngineRowList() const;
  // The search's engine reports the Engines tab shows.
  core::EngineReports &EngineReportList() const;
  const presenter::SearchLog &Log() const { return FLog; }
  ResultView *View() const { return FView.get(); }
  // The category chosen from the Categories menu (as its click does).
  void ChooseCategory(const std::string &key);
  // A window message from a second copy of the program: come forward.
  void BringForward();
  // Opens a result-set file in place of the current results (the Open command, a recent
  // file, the command line, a file handed over by a second copy).
  // Opens a result set in place of the results held (or after them, with
  // ClearListBeforeSearch off). A large file shows its progress with Cancel; a cancelled
  // load leaves the results as they were and says nothing was loaded.
  void LoadResultSet(const std::string &file);
  // Shows the properties of a site and of its part in the last search (modal).
  void ShowSiteProperties(core::TEngine &engine);
  // Search a resting site anyway: its pause ends and the next search asks it. False (after
  // saying so) when the store refused.
  bool ResumeSite(core::TEngine &engine);
  // The recent files of the Open drop-down, newest first.
  const std::vector<std::string> &RecentFiles() const { return FRecentFiles; }
  // The advanced search parameter grid of the Search tab.
  TPropertyGrid *ParameterGrid() const { return pg; }
  // The expression extractor, once aExtractor has opened it.
  TfrmExtractor *Extractor() const { return frmExtractor; }
  // The web update component and its wizard (none before it was first shown).
  const update::tUpdates *Updates() const;
  TfrmUpdate *UpdateWizard() const { return FUpdateWizard; }
  // The category manager, once it was first opened.
  TfrmMCats *CategoryManager() const { return frmMCats; }
  // The window is shown, the steps that follow its showing have run and the Search command
  // is enabled: the user can start a search.
  bool ShownStepsDone() const { return FShownStepsDone; }
  bool SearchEnabled() const;
  // The options dialog, once aOptions has opened it; the Options drop-down, its switch of a
  // setting, and its Language submenu.
  TfrmOptionsN *OptionsDialog() const { return frmOptions; }
  QMenu *OptionsMenu() const { return pmOptions; }
  QAction *OptionsToggle(std::string_view setting) const;
  QMenu *LanguageMenu() const { return mLanguage; }

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Creation and closing (main_window.cpp).
  void SplashStatus(const QString &text);
  void SplashStatus(int stringNumber);
  void StartupPhaseEnded(const char *name);
  void WindowShown();
  bool CloseQuery();
  void Destroy();
  QMessageBox::StandardButton Ask(Asker::Kind kind, const QString &text,
                                  QMessageBox::StandardButtons buttons);
  QString Msg(int n) const;
  // Message n with its "%s" and "%d" places filled.
  QString Msg(int n, std::initializer_list<lang::MessageArg> args) const;
  QString Caption(int n) const;
  void ApplySettings();
  void ChangeLanguage();

  // The settings store (main_window_store.cpp): checked at start-up, read again when
  // another program changed it, copied at each clean close. CheckStore is true when the
  // store was replaced (a fresh one or the last good copy).
  bool CheckStore();
  void WatchStore();
  void StoreChanged();
  void KeepStoreBackup();
  void WireEngineList();
  void UnwireEngineList();

  // Frame (main_window_frame.cpp).
  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateTray();
  void ApplyTexts();
  QAction *AddAction(const char *name, int tag, const QKeySequence &shortcut = {},
                     bool checkable = false);
  void HideToTray();
  void RestoreFromTray();
  void OpenServiceAddress(const settings::UrlList &list);
  void ShowServiceCommands();
  void SendMail(bool proposeServer);
  void OpenDonation();
  void ShowExtractor();

  // Status bar (main_window_status.cpp).
  void CreateStatusBar();

  // Site list, menus (main_window_sitelist.cpp).
  void UpdateSiteList();
  void OnLoadFile();
  void FillRelatedLinks();
  void FillCategoriesMenu();
  void FillRegionsMenu();
  void RefreshCategoryNames();
  QString CategoryDisplayName(const std::string &key) const;
  void ShowCategoryTitle();
  void SetCategoryTitle(const QString &name);

  // Search (main_window_search.cpp).
  void SearchExecute();
  void StartSearch();
  void RefreshExecute();
  // False when the user kept the results (Cancel at the save question).
  bool NewSearch();
  void NotifyDesktop(const QString &text);
  void ShowTrayChoice();
  bool AskToSave();
  // Asks "save the results first?" when ask: true when the caller may go on (saved, or No).
  bool OfferToSave(bool ask);
  bool SaveResultsThroughDialog();
  void PauseExecute();
  void StopExecute();
  void SearchInRetrievedToggled();
  void RegExpToggled(bool down);
  void QuickTemplateClicked(quickmenu::tQMItem &item);
  core::TSearchParameters PanelParameters() const;
  void SearchStarted(core::TEngine *engine, bool repeat);
  void SearchSuspended(core::TEngine *engine);
  void SearchResumed(core::TEngine *engine);
  void SearchDone();
  void NewResult(core::TEngine *engine, results::tUrlResult *result);
  void ShowLog();
  void SetCheckerSlots(int workers);
  void UpdateSearchActions();
  void LayoutSimplePanel();
  void FillLanguageLists();
  void StoreHistory();

  // Result-set files and recent files (main_window_files.cpp).
  void CreateFileCommands();
  void OpenResultExecute();
  bool SaveResultSet(const std::string &file);
  void ResultSetSaved(const std::string &file);
  // The progress dialog of loading the file, shown; none for a small file.
  std::unique_ptr<TfrmLoadProgress> LoadProgressFor(const std::string &file);
  void AddRecentEntry(const std::string &file);
  void ReloadRecentEntries();
  void ShowRecentEntries();
  void UpdateFileActions(bool enabled);

  // Save, Save As, settings export and import (main_window_saving.cpp).
  void CreateSaveCommands();
  void PlaceSaveCommands();
  void UpdateSaveActions();
  void SaveExecute();
  // Runs the export dialog; offerCancel shows its Cancel button (saving before another
  // step). Returns the dialog's result (QDialog::Accepted, Rejected or TfrmSave::Abandoned).
  int SaveAsExecute(bool offerCancel);
  bool SaveInPlace();
  bool SaveBeforeGoingOn();
  void SaveSettingsExecute();
  void ImportSettingsExecute();

  // The saved-results list and the Black List tab (main_window_lists.cpp).
  void CreateResultLists();
  void FillSavedResults();
  void SelectSavedRow(const std::string &file);
  void ShowSavedResults(bool shown);
  void ShowSavesMenu(const QPoint &pos);
  QStringList SelectedSavedFiles() const;
  void OpenSavedExecute();
  void AddSavedExecute();
  void DeleteSavedExecute();
  void AddDirectoryExecute();
  bool RenameSaved(int row, const std::string &name);
  void RestoreResultListsState();
  void DetachResultLists();
  void SaveResultListsState();

 public:
  // Adds the results of a result-set file to those held; the window title, the search log,
  // the Engines list and the search panel stay as they are.
  void AddResultSet(const std::string &file);
  // The saved-results list (lvResults) and the Black List tab, for the window tests.
  QTreeView *SavedResultsView() const { return lvResults; }
  BlackListTab *BlackList() const { return FBlackListTab; }
  DomainPreferencesTab *DomainPreferences() const { return FPreferencesTab; }
  QMenu *SavesMenu() const { return pmSaves; }

 private:
  // Simple panel and parameter grid (main_window_params.cpp).
  void CreateParameterGrid();
  bool GridShown() const;
  void AdvSearchToggled();
  void BuildSearchPanel();
  void pgSetEditText(int row, const QString &value);
  void pgEditButtonClick(int row);
  void pgKeyDown(int row, QKeyEvent *event, bool *handled);
  QString pgShowHint(int row) const;
  void OpenCategoryChooser();
  void ReapplySelection();
  // The category manager (main_window_categories.cpp).
  TfrmMCats &MCats();
  bool RunCategoryManager(bool choosing);
  void ManageCategories();
  void CategoriesEdited();
  void StoreQuickSearch();
  // The small dialogs the main window opens (main_window_dialogs.cpp).
  void ShowAbout();
  void OpenMailDialog(const presenter::MailDraft &draft);
  void OpenCheckedUrl(const std::string &url);

  // Options dialog, Options drop-down and Language menu (main_window_options.cpp).
  void CreateOptionsCommands();
  void OptionsExecute();
  void EnsureOptionsDialog();
  void OpenOptionsOnPage(int page);
  void OptionToggled(std::string_view setting, bool on);
  void ShowOptionsMenuChecks();
  void ClearSearchHistory();
  void FillLanguageMenu();
  void ShowLanguageChecks();
  void ChooseLanguage(const std::string &caption, const std::string &format);

  // Engines tab (main_window_engines.cpp).
  void CreateEnginesMenu();
  void ShowEnginesMenu(const QPoint &pos);
  void EngineCommand(const QString &command);

  // Web update (main_window_update.cpp).
  void CreateUpdateCommands();
  void MaybeStartAutomaticCheck();
  void StartUpdateCheck();
  void UpdateChecked();
  void ShowUpdateWizard();
  std::filesystem::path UpdateDataDirectory() const;

  // Stored state (main_window_state.cpp).
  void RestoreWindowState();
  void SaveWindowState();
  void RestoreToolbarLayout();
  void SaveToolbarLayout();

  std::unique_ptr<Ui::TfrmMain> ui;
  MainWindowOptions FOptions;
  MessageBoxAsker FMessageBoxes;
  Asker *FAsker;

  // The running program and its parts the window works with; the context owns them.
  std::shared_ptr<context::ProgramContext> FContext;
  // The window's listening to the engine list and the result list, let go of at close.
  event::Subscriptions FListening;
  platform::EventLoop &FLoop;
  std::shared_ptr<platform::RegistryStore> FStore;
  std::int64_t FStoreVersion = -1;  // the store's change count when last read
  QTimer *FStoreWatch = nullptr;
  lang::tALanglist &FLang;
  settings::tDefaultsList &FSettings;
  results::tListSearchBot *FChecker;  // none once the window is being destroyed
  core::TEngineList *FEngines;
  core::TSearchSession *FSearch;
  quickmenu::tQMList *FQuickMenu;
  std::unique_ptr<QuickMenuAdapter> FQuickMenuAdapter;
  std::unique_ptr<ResultView> FView;
  results::tUPResultsList *uprl;  // the saved-results catalogue
  std::vector<std::string> FRecentFiles;
  TfrmSave *FSaveDialog = nullptr;  // made on first use, kept until the window goes
  int FMruFixed = 1;                // entries at the top of the Open drop-down that stay
  BlackListTab *FBlackListTab = nullptr;
  DomainPreferencesTab *FPreferencesTab = nullptr;
  QTreeView *lvResults = nullptr;
  SavedResultsModel *FSavedModel = nullptr;
  QMenu *pmSaves = nullptr;
  QAction *miSavesAddDir = nullptr, *miSavesOpen = nullptr, *miSavesAdd = nullptr;
  QAction *miSavesRename = nullptr, *miSavesDelete = nullptr, *miSavesRefresh = nullptr;
  std::unique_ptr<update::tUpdates> FUpdates;
  TfrmUpdate *FUpdateWizard = nullptr;

  EnginesModel *FEnginesModel = nullptr;
  presenter::SearchLog FLog;
  presenter::UrlOpener FOpener;
  presenter::SearchFlow FFlow;  // searching, paused, opening a set, a search to repeat

  bool FSiteListPending = false;
  bool FSiteListLoaded = false;
  bool FShown = false;
  bool FShownStepsDone = false;
  bool FDestroyed = false;
  std::string FVersion;
  std::string FResultFile;
  std::string FTemplateKey;
  // The web search's words and match mode while Search in retrieved borrows the query box for
  // its filter; they come back when the mode is left (and are what the store keeps).
  struct WebQuery {
    std::string Query;
    int Match = 0;
  };
  std::optional<WebQuery> FWebQuery;
  presenter::CheckTally FCheckTally;  // the link checks since the checker was last idle

  MainActions FAct;
  QMenu *mFile = nullptr, *mSearch = nullptr, *mServices = nullptr, *mHelp = nullptr;
  QMenu *mPanels = nullptr, *mSupport = nullptr, *mLinks = nullptr;
  QMenu *pmNewSearch = nullptr, *mQuickTemplates = nullptr, *mCategories = nullptr;
  QMenu *pmRegions = nullptr, *pmEngines = nullptr, *pmTray = nullptr, *pmMRU = nullptr;
  QActionGroup *FSortGroup = nullptr;
  QActionGroup *FEngineGroup = nullptr;
  QToolBar *tbMain = nullptr, *tbSearch = nullptr, *tbHelp = nullptr, *tbFilter = nullptr;
  int FFixedLinks = 0;  // entries at the top of Related Links that a reload keeps

  QLabel *FPanelHint = nullptr;
  QLabel *FPanelOnline = nullptr;
  QLabel *FPanelSearch = nullptr;
  QLabel *FPanelChecker = nullptr;
  QLabel *FPanelRows = nullptr;
  QProgressBar *FPanelProgress = nullptr;
  QElapsedTimer FProgressShown;  // when the progress bar was last brought up to date

  TPropertyGrid *pg = nullptr;
  bool FBuildingPanel = false;
  QPointer<TAboutBox> FAboutBox;
  QPointer<TfrmEmail> FEmail;
  QPointer<TfrmSiteProperties> FSiteProperties;

  HintSwitch *FHints = nullptr;
  QSystemTrayIcon *ti = nullptr;
  std::vector<QPointer<QWidget>> FHiddenWithTray;  // the windows that went to the tray too
  TfrmExtractor *frmExtractor = nullptr;           // created on first use
  TfrmMCats *frmMCats = nullptr;                   // created on first use
  TfrmOptionsN *frmOptions = nullptr;              // created on first use
  QMenu *pmOptions = nullptr, *mLanguage = nullptr, *mBrowsers = nullptr;
  QActionGroup *FPauseGroup = nullptr, *FBrowserGroup = nullptr;
  std::vector<std::pair<QAction *, std::string_view>> FOptionToggles;
  OnlineWatcher *wip = nullptr;
  bool FOnline = true;
  QString FAddress = QStringLiteral("127.0.0.1");
};

}  // namespace trawler::ui
