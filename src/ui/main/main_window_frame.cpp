// The frame of the main window: its commands, menus, toolbars, texts and the tray.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <QTextBrowser>
#include "core/engine_list.h"
#include "platform/shell.h"
#include "presenter/main/search_rules.h"
#include "results/results_list.h"
#include "support/lang/text_numbers.h"
#include "support/settings/url_list.h"
#include "ui/extractor/extractor_window.h"
#include "ui/main/main_window.h"
#include "ui/main/quick_menu_adapter.h"
#include "ui/pictures/pictures.h"
#include "ui/translate/translate.h"

#include "ui/result_view/result_view.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

// Builds the main window's frame: the command actions, the menu bar and drop-down menus that reuse
// them, the four toolbars, and the tray icon with its menu. Every action, menu and toolbar gets an
// object name and, when its number is positive, a kTag property holding its text number; these
// objects are created without text. The order is fixed: CreateActions first, because the menus and
// toolbars add FAct members, then CreateMenus, whose pmNewSearch, pmRegions and pmTray the
// toolbars and CreateTray attach. FAct.aLoadResult, aSaveResults, aOptions, aUpdate, mLanguage,
// pmMRU and pmOptions must be set before CreateMenus and CreateToolbars run. Hiding to the tray
// and restoring from it share FHiddenWithTray.
constexpr const char *kTag = "tag";

// A menu that carries its text number like every other translated object.
QMenu *TaggedMenu(QWidget *parent, const char *name, int tag) {
  // Parented to the given widget so it is destroyed with it; a tag of 0 or less leaves the menu
  // without a text number.
  auto *menu = new QMenu(parent);
  menu->setObjectName(name);
  if (tag > 0) menu->setProperty(kTag, tag);
  return menu;
}

}  // namespace

// Creates one window command: named, optionally tagged with a text number (tag 0 gives none),
// given a shortcut and made checkable on request. An empty key sequence means no shortcut.
QAction *TfrmMain::AddAction(const char *name, int tag, const QKeySequence &shortcut,
                             bool checkable) {
  auto *action = new QAction(this);
  action->setObjectName(name);
  if (tag > 0) action->setProperty(kTag, tag);
  action->setShortcut(shortcut);
  action->setCheckable(checkable);
  addAction(action);  // shortcuts work whatever toolbars are shown
  return action;
}

void TfrmMain::CreateActions() {
  MainActions &a = FAct;
  // Search, Pause, Stop, Refresh and Pack start disabled and are enabled by other code once a
  // search can run or results exist.
  a.aSearch = AddAction("aSearch", 142, Qt::Key_F9);
  a.aSearch->setEnabled(false);
  a.aPause = AddAction("aPause", 235, {}, true);
  a.aPause->setEnabled(false);
  a.aStop = AddAction("aStop", 143);
  a.aStop->setEnabled(false);
  a.aRefresh = AddAction("aRefresh", 144);
  a.aRefresh->setEnabled(false);
  a.aReset = AddAction("aReset", 192, QKeySequence(Qt::CTRL | Qt::Key_N));
  a.aPackSearch = AddAction("aPackSearch", 315);
  a.aPackSearch->setEnabled(false);
  a.aExit = AddAction("aExit", 139, QKeySequence(Qt::ALT | Qt::Key_F4));
  // Tag 0 gives no text number, so this command keeps the fixed text set below.
  a.aMenu = AddAction("aMenu", 0, Qt::Key_F10);
  a.aMenu->setText(QStringLiteral("Menu"));
  a.aUpdateSiteList = AddAction("aUpdateSiteList", 145);
  a.aExtractor = AddAction("aExtractor", 375);
  a.aManageCats = AddAction("aManageCats", 312, QKeySequence(Qt::CTRL | Qt::Key_U));
  a.aPanelFile = AddAction("aPanelFile", 219, {}, true);
  a.aPanelSearch = AddAction("aPanelSearch", 220, {}, true);
  a.aPanelHelp = AddAction("aPanelHelp", 221, {}, true);
  a.aPanelFilters = AddAction("aPanelFilters", 269, {}, true);
  // All four panel toggles start checked. Their toggled handlers are connected only at the end of
  // this method, so checking them here changes no toolbar.
  for (QAction *panel : a.Panels()) panel->setChecked(true);
  a.aHelp = AddAction("aHelp", 215);
  a.aHome = AddAction("aHome", 141);
  a.aSendMail = AddAction("aSendMail", 272);
  a.aAbout = AddAction("aAbout", 140);
  a.aStats = AddAction("aStats", 208);
  a.aStats->setVisible(false);
  a.aLinks = AddAction("aLinks", 183);
  a.aRestore = AddAction("aRestore", 292);
  a.s1 = AddAction("s1", 166, {}, true);
  a.aAdvSearch = AddAction("aAdvSearch", 230, {}, true);
  a.s1->setEnabled(false);
  // Its number comes from a named constant instead of a literal.
  a.miDonation = AddAction("miDonation", lang::kTextDonation);
  a.miProposeServer = AddAction("miProposeServer", 355);
  // No text number; its text is set elsewhere.
  a.aChangeLanguage = AddAction("aChangeLanguage", 0);

  connect(FAct.aSearch, &QAction::triggered, this, [this] { SearchExecute(); });
  connect(FAct.aPause, &QAction::triggered, this, [this] { PauseExecute(); });
  connect(FAct.aStop, &QAction::triggered, this, [this] { StopExecute(); });
  connect(FAct.aRefresh, &QAction::triggered, this, [this] { RefreshExecute(); });
  connect(FAct.aReset, &QAction::triggered, this, [this] { NewSearch(); });
  // Removes the results marked as deleted, then refreshes the result view's item commands, since
  // the list they act on has changed.
  connect(FAct.aPackSearch, &QAction::triggered, this, [this] {
    FEngines->ResultList->PurgeDeleted();
    FView->UpdateItemActions();
  });
  connect(FAct.aExit, &QAction::triggered, this, &QWidget::close);
  // F10 puts the focus on the menu bar and highlights the File menu, so mFile must exist, that is,
  // CreateMenus must have run, before this can be triggered.
  connect(FAct.aMenu, &QAction::triggered, this, [this] {
    ui->cbMain->setFocus();
    ui->cbMain->setActiveAction(mFile->menuAction());
  });
  connect(FAct.aUpdateSiteList, &QAction::triggered, this, [this] { UpdateSiteList(); });
  connect(FAct.aExtractor, &QAction::triggered, this, [this] { ShowExtractor(); });
  connect(FAct.aManageCats, &QAction::triggered, this, [this] { ManageCategories(); });
  connect(FAct.aHelp, &QAction::triggered, this,
          [this] { OpenServiceAddress(FSettings.HelpUrls); });
  connect(FAct.aHome, &QAction::triggered, this,
          [this] { OpenServiceAddress(FSettings.HomeUrls); });
  connect(FAct.aStats, &QAction::triggered, this,
          [this] { OpenServiceAddress(FSettings.StatUrls); });
  connect(FAct.aSendMail, &QAction::triggered, this, [this] { SendMail(false); });
  connect(FAct.aAbout, &QAction::triggered, this, [this] { ShowAbout(); });
  connect(FAct.miProposeServer, &QAction::triggered, this, [this] { SendMail(true); });
  connect(FAct.miDonation, &QAction::triggered, this, [this] { OpenDonation(); });
  connect(FAct.aRestore, &QAction::triggered, this, [this] { BringForward(); });
  connect(FAct.s1, &QAction::triggered, this, [this] { SearchInRetrievedToggled(); });
  connect(FAct.aAdvSearch, &QAction::triggered, this, [this] { AdvSearchToggled(); });
  connect(FAct.aChangeLanguage, &QAction::triggered, this, [this] { ChangeLanguage(); });
  connect(ui->sbRegExp, &QToolButton::toggled, this, [this](bool down) { RegExpToggled(down); });
  // Each handler captures the address of the toolbar member, not its current value, so it reaches
  // bars that CreateToolbars creates later; until then the pointer is null and a toggle changes
  // nothing.
  const auto toolbarToggle = [this](QAction *action, QToolBar *const *bar) {
    connect(action, &QAction::toggled, this, [bar](bool on) {
      if (*bar) (*bar)->setVisible(on);
    });
  };
  toolbarToggle(a.aPanelFile, &tbMain);
  toolbarToggle(a.aPanelSearch, &tbSearch);
  toolbarToggle(a.aPanelHelp, &tbHelp);
  toolbarToggle(a.aPanelFilters, &tbFilter);
}

void TfrmMain::CreateMenus() {
  QMenuBar *bar = ui->cbMain;
  mFile = TaggedMenu(this, "mFile", 132);
  mSearch = TaggedMenu(this, "mSearch", 133);
  mServices = TaggedMenu(this, "mServices", 135);
  mHelp = TaggedMenu(this, "mHelp", 136);
  // The menus appear on the bar in this order: File, Search, Services, Help.
  for (QMenu *menu : {mFile, mSearch, mServices, mHelp}) bar->addMenu(menu);

  // Save, Save As and Manage results go in after Open (main_window_saving.cpp).
  mFile->addAction(FAct.aReset);
  mFile->addSeparator();
  mFile->addAction(FAct.aLoadResult);
  mFile->addSeparator();
  mFile->addAction(FAct.aExit);

  mSearch->addAction(FAct.aSearch);
  mSearch->addAction(FAct.aPause);
  mSearch->addAction(FAct.aStop);
  mSearch->addSeparator();
  mSearch->addAction(FAct.aPackSearch);
  mSearch->addSeparator();
  mSearch->addAction(FAct.aRefresh);
  mSearch->addSeparator();
  mSearch->addAction(FAct.aAdvSearch);
  mSearch->addSeparator();
  mSearch->addAction(FAct.s1);

  mServices->addAction(FAct.aUpdateSiteList);
  mServices->addAction(FAct.aExtractor);
  mServices->addAction(FAct.aManageCats);
  mServices->addSeparator();
  // The same four panel toggles as the toolbars' visibility commands, so checking one here shows
  // or hides its bar.
  mPanels = TaggedMenu(this, "mPanels", 218);
  for (QAction *panel : FAct.Panels()) mPanels->addAction(panel);
  mServices->addMenu(mPanels);
  mServices->addSeparator();
  mServices->addAction(FAct.aOptions);
  // The Language menu of the Options drop-down, also reachable from the menu bar (and so
  // from the keyboard).
  mServices->addMenu(mLanguage);

  mHelp->addAction(FAct.aHelp);
  mHelp->addAction(FAct.aHome);
  mHelp->addAction(FAct.aAbout);
  mHelp->addSeparator();
  mHelp->addAction(FAct.miDonation);
  mHelp->addSeparator();
  mSupport = TaggedMenu(this, "mSupport", 273);
  mSupport->addAction(FAct.aStats);
  mSupport->addAction(FAct.aUpdate);
  mSupport->addAction(FAct.aSendMail);
  mSupport->addAction(FAct.miProposeServer);
  mHelp->addMenu(mSupport);
  mHelp->addSeparator();
  mLinks = TaggedMenu(this, "mLinks", 183);
  // The Related Links entry in Help opens mLinks as its submenu.
  FAct.aLinks->setMenu(mLinks);
  mHelp->addAction(FAct.aLinks);
  // The fixed links at the top of Related Links.
  mLinks->addAction(FAct.aHome);
  // The action is stored in FAct and kept in a local under the same chained assignment, so
  // ShowServiceCommands can show or hide it later.
  QAction *oxbow = FAct.miOxbowHome = mLinks->addAction(QString());
  oxbow->setObjectName("miOxbowHome");
  oxbow->setProperty(kTag, 184);
  connect(oxbow, &QAction::triggered, this, [this] { OpenServiceAddress(FSettings.HomeUrls); });
  QAction *programs = FAct.miOxbowPrograms = mLinks->addAction(QString());
  programs->setObjectName("miOxbowPrograms");
  programs->setProperty(kTag, 185);
  connect(programs, &QAction::triggered, this, [this] { OpenDonation(); });
  // Counts the entries added at the top of mLinks: aHome and the two miOxbow entries.
  FFixedLinks = 3;

  // New Search drop-down: quick templates and categories.
  pmNewSearch = TaggedMenu(this, "pmNewSearch", 0);
  // Reloads the quick templates and then rebuilds the categories menu from them.
  QAction *reload = pmNewSearch->addAction(QString());
  reload->setObjectName("miQuickRefresh");
  reload->setProperty(kTag, 144);
  connect(reload, &QAction::triggered, this, [this] {
    FQuickMenu->Reload();
    FillCategoriesMenu();
  });
  pmNewSearch->addSeparator();
  // A QActionGroup is exclusive by default, so only one sort order is checked at a time; neither
  // is checked here.
  FSortGroup = new QActionGroup(this);
  for (auto [name, tag, type] : {std::tuple{"miSortTitle", 337, quickmenu::qmsTitle},
                                 std::tuple{"miSortCategory", 338, quickmenu::qmsCategory}}) {
    QAction *sort = pmNewSearch->addAction(QString());
    sort->setObjectName(name);
    sort->setProperty(kTag, tag);
    sort->setCheckable(true);
    FSortGroup->addAction(sort);
    // The binding is copied into the capture because a structured binding cannot be captured
    // directly before C++20. Choosing a sort rebuilds the categories menu in that order.
    connect(sort, &QAction::triggered, this, [this, type = type] {
      FQuickMenu->SetSortType(type);
      FillCategoriesMenu();
    });
  }
  pmNewSearch->addSeparator();
  mQuickTemplates = TaggedMenu(this, "mQuickTemplates", 320);
  // Above the templates: store the current search as one more.
  QAction *storeSearch = mQuickTemplates->addAction(QString());
  storeSearch->setObjectName("miStoreQuickSearch");
  storeSearch->setProperty(kTag, 250);
  connect(storeSearch, &QAction::triggered, this, [this] { StoreQuickSearch(); });
  mQuickTemplates->addSeparator();
  pmNewSearch->addMenu(mQuickTemplates);
  pmNewSearch->addSeparator();
  mCategories = TaggedMenu(this, "mCategories", 191);
  pmNewSearch->addMenu(mCategories);
  // The category button opens the chooser instead of a menu.
  connect(ui->btnCategory, &QToolButton::clicked, this, [this] { OpenCategoryChooser(); });

  // Created empty here; it becomes the drop-down on the Manage Categories toolbar button.
  pmRegions = TaggedMenu(this, "pmRegions", 165);

  pmTray = TaggedMenu(this, "pmTray", 0);
  pmTray->addAction(FAct.aRestore);
  // The default action is shown in bold in the tray menu.
  pmTray->setDefaultAction(FAct.aRestore);
  pmTray->addSeparator();
  pmTray->addAction(FAct.aOptions);
  pmTray->addSeparator();
  pmTray->addAction(FAct.aExit);
}

void TfrmMain::CreateToolbars() {
  // Bars are added with an empty title; their text number goes in the tag, and text with icon is
  // the default style, changed per bar below.
  auto makeBar = [this](const char *name, int tag) {
    QToolBar *bar = addToolBar(QString());
    bar->setObjectName(name);
    bar->setProperty(kTag, tag);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
  };
  tbMain = makeBar("tbMain", 219);
  // The Common bar shows pictures only (its texts are the tips): with the search commands'
  // texts beside them, every button of the four bars fits a window 1280 pixels wide in the
  // longer languages too, and Search, Pause, Stop and Refresh one 1024 pixels wide.
  tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The drop-down belongs to the button only: in the File menu New Search stays a command.
  tbMain->addAction(FAct.aReset);
  // widgetForAction gives the button made for the action; the cast guards against a null or
  // non-button widget. With MenuButtonPopup the button's body triggers the action and its arrow
  // opens the menu.
  if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(FAct.aReset))) {
    button->setMenu(pmNewSearch);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  tbMain->addAction(FAct.aLoadResult);
  if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(FAct.aLoadResult))) {
    button->setMenu(pmMRU);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  tbMain->addAction(FAct.aSaveResults);
  tbMain->addSeparator();
  // Manage Categories, with the Regions drop-down on its arrow.
  tbMain->addAction(FAct.aManageCats);
  if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(FAct.aManageCats))) {
    button->setMenu(pmRegions);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  tbMain->addSeparator();
  tbMain->addAction(FAct.aOptions);
  if (auto *button = qobject_cast<QToolButton *>(tbMain->widgetForAction(FAct.aOptions))) {
    button->setMenu(pmOptions);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  tbMain->addSeparator();
  tbMain->addAction(FAct.aExtractor);

  tbSearch = makeBar("tbSearch", 220);
  tbSearch->addAction(FAct.aAdvSearch);
  // Its caption is a long phrase; the picture and the tip say it on the bar.
  if (auto *button = qobject_cast<QToolButton *>(tbSearch->widgetForAction(FAct.aAdvSearch)))
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbSearch->addSeparator();
  tbSearch->addAction(FAct.s1);
  // The generated buttons get object names so they can be found by name; this one and tbPause
  // below.
  tbSearch->widgetForAction(FAct.s1)->setObjectName("ttb4");
  // A long phrase too, in every language.
  if (auto *button = qobject_cast<QToolButton *>(tbSearch->widgetForAction(FAct.s1)))
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbSearch->addAction(FAct.aSearch);
  tbSearch->addSeparator();
  tbSearch->addAction(FAct.aPause);
  tbSearch->widgetForAction(FAct.aPause)->setObjectName("tbPause");
  // Its caption is a phrase ("Pause/resume search"); its picture is the well-known one.
  if (auto *button = qobject_cast<QToolButton *>(tbSearch->widgetForAction(FAct.aPause)))
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbSearch->addAction(FAct.aStop);
  tbSearch->addSeparator();
  tbSearch->addAction(FAct.aRefresh);

  // Help and Filters show their pictures only (their texts are the tips), so that every
  // button of the four bars fits a window 1280 pixels wide.
  tbHelp = makeBar("tbHelp", 221);
  tbHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tbHelp->addAction(FAct.aHelp);
  tbHelp->addAction(FAct.aHome);
  tbHelp->addAction(FAct.aStats);
  tbHelp->addSeparator();
  tbHelp->addAction(FAct.aAbout);

  tbFilter = makeBar("tbFilter", 269);
  tbFilter->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The filter commands belong to the result view, so FView must exist before the toolbars are
  // made.
  for (QAction *filter : FView->FilterActions()) tbFilter->addAction(filter);

  // Pictures for the commands on the bars, from the desktop's style.
  const std::pair<QAction *, QStyle::StandardPixmap> pictureOf[] = {
      {FAct.aReset, QStyle::SP_FileIcon},
      {FAct.aSearch, QStyle::SP_MediaPlay},
      {FAct.aPause, QStyle::SP_MediaPause},
      {FAct.aStop, QStyle::SP_MediaStop},
      {FAct.aRefresh, QStyle::SP_BrowserReload},
      {FAct.s1, QStyle::SP_FileDialogContentsView},
      {FAct.aAdvSearch, QStyle::SP_FileDialogDetailedView},
      {FAct.aHelp, QStyle::SP_DialogHelpButton},
      {FAct.aHome, QStyle::SP_DirHomeIcon},
      {FAct.aExit, QStyle::SP_DialogCloseButton},
      {FAct.aUpdateSiteList, QStyle::SP_BrowserReload},
      {FAct.aAbout, QStyle::SP_MessageBoxInformation}};
  // The icons come from the current QStyle; aReset's icon also shows in the File menu, since the
  // action is shared.
  for (const auto &[action, pixmap] : pictureOf) action->setIcon(style()->standardIcon(pixmap));
  // This icon is also given to the extractor window when ShowExtractor first creates it, so it
  // must be set beforehand.
  FAct.aExtractor->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  FAct.aManageCats->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
}

void TfrmMain::CreateTray() {
  // Without a system tray, ti is not set, and HideToTray, RestoreFromTray and ApplyTexts check it
  // before use.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  ti = new QSystemTrayIcon(this);
  ti->setObjectName("ti");
  ti->setToolTip(QStringLiteral("Trawler"));
  ti->setIcon(pictures::StatusPicture(3));
  // The tray icon's right-click menu offers Restore, Options and Exit.
  ti->setContextMenu(pmTray);
  connect(ti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
    // Only a double click restores; single clicks and other reasons are ignored here.
    if (why == QSystemTrayIcon::DoubleClick) FAct.aRestore->trigger();
  });
}

void TfrmMain::HideToTray() {
  if (!ti) return;  // no tray on this desktop: the window stays minimised instead
  ti->show();
  // The program's other windows (the update wizard, the category manager, the extractor...)
  // leave the screen with it. They are minimised, not hidden: a dialog that is running goes
  // on running and comes back as it was.
  FHiddenWithTray.clear();
  // Only visible top-level windows whose parent belongs to the main window are taken, not the main
  // window itself. The list is cleared first so windows from an earlier hide are not restored
  // twice.
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && window->parentWidget() &&
        window->parentWidget()->window() == this) {
      FHiddenWithTray.push_back(window);
      window->showMinimized();
    }
  // Hiding after the tray icon is shown keeps a way back to the window.
  hide();
}

void TfrmMain::RestoreFromTray() {
  // A hidden tray icon means the window was not hidden to the tray, so there is nothing to
  // restore.
  if (!ti || !ti->isVisible()) return;
  showNormal();
  for (const QPointer<QWidget> &window : FHiddenWithTray)
    if (window) window->showNormal();
  FHiddenWithTray.clear();
  // Raising and activating after showNormal brings the window in front and gives it the focus.
  raise();
  activateWindow();
  ti->hide();
}

void TfrmMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // The base class handles the event first. Hiding is queued with a zero timer so it runs from the
  // event loop after this state change is done, not inside the event.
  if (event->type() == QEvent::WindowStateChange && FSettings.MinimizeToSysTray && isMinimized())
    QTimer::singleShot(0, this, [this] { HideToTray(); });
}

void TfrmMain::ShowServiceCommands() {
  // A command that opens a service address is offered only when there is an address.
  const bool home = !FSettings.HomeUrls.empty();
  const bool mail = !FSettings.EmailUrls.empty();
  // The donation commands are shown with only a home address too, since OpenDonation passes the
  // home address to DonationAddress as well.
  const bool donation = home || !FSettings.DonationUrls.empty();
  FAct.aHome->setVisible(home);
  FAct.miOxbowHome->setVisible(home);
  FAct.aHelp->setVisible(!FSettings.HelpUrls.empty());
  FAct.miDonation->setVisible(donation);
  FAct.miOxbowPrograms->setVisible(donation);
  FAct.aSendMail->setVisible(mail);
  FAct.miProposeServer->setVisible(mail);
  // Update is offered when either the settings or the options list holds an update address.
  const bool update = !FSettings.UpdateUrls.empty() || !FOptions.UpdateList.empty();
  FAct.aUpdate->setVisible(update);
  // The Support submenu is hidden when all its entries are: for example, no e-mail or update
  // addresses and aStats hidden (as it is from creation) hide the whole menu.
  mSupport->menuAction()->setVisible(mail || update || FAct.aStats->isVisible());
}

void TfrmMain::OpenServiceAddress(const settings::UrlList &list) {
  // Chooses from the list the address for the language pack's language id.
  OpenUrl("", settings::UrlForLanguage(list, FLang.PackLangId()));
}

void TfrmMain::OpenDonation() {
  const std::string donation = settings::UrlForLanguage(FSettings.DonationUrls, FLang.PackLangId());
  const std::string home =
      FSettings.HomeUrls.empty() ? std::string() : FSettings.HomeUrls.front().Value;
  OpenUrl("", presenter::DonationAddress(donation, home));
}

void TfrmMain::SendMail(bool proposeServer) {
  // The user writes the mail in the e-mail dialog, which hands it to the mail program.
  const std::string address = settings::UrlForLanguage(FSettings.EmailUrls, FLang.PackLangId());
  // With no e-mail address for the language nothing happens; ShowServiceCommands hides both mail
  // commands in that case.
  if (address.empty()) return;
  OpenMailDialog(presenter::DraftFor(
      proposeServer ? presenter::MailPurpose::ProposeServer : presenter::MailPurpose::Question,
      address, FEngines->AgentVersion));
}

void TfrmMain::ShowExtractor() {
  // The extractor window is created once, on first use, as a child of the main window, and reused
  // afterwards.
  if (!frmExtractor) {
    ExtractorWindowOptions options;
    options.Questions = FAsker;
    frmExtractor = new TfrmExtractor(*FStore, FLang, options, this);
    frmExtractor->setObjectName("frmExtractor");
    frmExtractor->setWindowIcon(FAct.aExtractor->icon());
  }
  // Each showing hands it the current result list.
  frmExtractor->ShowOn(FEngines->ResultList.get());
}

void TfrmMain::ApplyTexts() {
  // Every window: the main window, its dialogs and the windows of their own.
  ApplyToApplication(FLang);
  // The tray tip is not translated, so it is set again to the fixed name after the texts are
  // applied.
  if (ti) ti->setToolTip(QStringLiteral("Trawler"));
}

}  // namespace trawler::ui
