// The actions of the result view and the two context menus: pmItem with its
// submenus built as it opens, pmWebView with the display options, and the
// Filters toolbar's buttons.

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QTableView>
#include <QTextBrowser>

#include <algorithm>
#include <tuple>

#include "presenter/domain_preferences/preference_messages.h"
#include "presenter/result_view/filter_buttons.h"
#include "presenter/result_view/font_charsets.h"
#include "presenter/result_view/item_actions.h"
#include "presenter/result_view/pattern_menus.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "support/browsers/browsers.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/settings/defaults_list.h"
#include "ui/pictures/pictures.h"
#include "ui/result_view/result_view.h"
#include "ui/result_view/result_view_host.h"
#include "ui/result_view/url_mime.h"
#include "ui/results_model/results_model.h"

namespace trawler::ui {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text); }

// Menu captions show "&" as the keyboard mark; a pattern's own "&" must show.
QString MenuText(const std::string& caption) {
  // A caption that starts with '&' and has at least 3 characters keeps its first three characters
  // as they are. Every '&' after them is doubled so it shows as itself: "&1 a&b" becomes "&1
  // a&&b".
  const bool numbered = caption.size() >= 3 && caption[0] == '&';
  const std::string prefix = numbered ? caption.substr(0, 3) : std::string();
  QString rest = FromUtf8(numbered ? caption.substr(3) : caption);
  rest.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return FromUtf8(prefix) + rest;
}

}  // namespace

// Actions are owned by the window. A tag of 100 or more takes its caption and hint from the
// language pack; a lower tag, such as 0, gets no text here, and the caller sets any text it needs.
QAction* ResultView::MakeAction(const char* name, int tag, bool listShortcut) {
  auto* action = new QAction(FWindow);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("tag", tag);
  if (tag >= 100) {
    const lang::tALanglist& lang = FHost.Lang();
    action->setText(FromUtf8(lang.CaptionText(tag)));
    const QString hint = FromUtf8(lang.HintText(tag));
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  // Shortcuts of item commands work while the result list has the focus
  // (not while a title is being edited: the editor has it then).
  if (listShortcut) {
    action->setShortcutContext(Qt::WidgetShortcut);
    FView->addAction(action);
  }
  return action;
}

void ResultView::CreateItemActions() {
  // Return and Enter both open the selected results.
  QAction* open = FAct.aItemOpen = MakeAction("aItemOpen", 149, true);
  open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(open, &QAction::triggered, this, [this] { OpenSelected(""); });

  QAction* copy = FAct.aItemCopy = MakeAction("aItemCopy", 150, true);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &ResultView::CopySelected);

  QAction* del = FAct.aItemDelete = MakeAction("aItemDelete", 148, true);
  del->setShortcut(QKeySequence(Qt::Key_Delete));
  connect(del, &QAction::triggered, this, [this] {
    // Shift is read when the action fires, so Delete chosen from the menu with Shift held deletes
    // permanently.
    DeleteSelected(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
  });
  QAction* permanentDelete = FAct.aItemDeletePermanently =
      MakeAction("aItemDeletePermanently", 0, true);
  // Shift+Delete is a separate key sequence from Delete, so it needs its own action; both call
  // DeleteSelected.
  permanentDelete->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  connect(permanentDelete, &QAction::triggered, this, [this] { DeleteSelected(true); });

  QAction* undelete = FAct.aItemUndelete = MakeAction("aItemUndelete", 316);
  connect(undelete, &QAction::triggered, this, [this] {
    // Undelete acts on the list's selected results directly, then refreshes the enabled states.
    List().UndeleteSelected();
    UpdateItemActions();
  });

  QAction* selectAll = FAct.aItemSelectAll = MakeAction("aItemSelectAll", 171, true);
  selectAll->setShortcut(QKeySequence::SelectAll);
  connect(selectAll, &QAction::triggered, this, &ResultView::SelectAll);

  QAction* check = FAct.aItemCheck = MakeAction("aItemCheck", 190);
  connect(check, &QAction::triggered, this, &ResultView::CheckSelected);

  // Helper for the four mark commands. Each applies fn, captured by value, to the result list and
  // then refreshes the enabled states, because the marks change which commands apply.
  auto mark = [this](QAction*& member, const char* name, int tag, auto&& fn) {
    member = MakeAction(name, tag);
    connect(member, &QAction::triggered, this, [this, fn] {
      fn(List());
      UpdateItemActions();
    });
  };
  mark(FAct.aItemMarkNew, "aItemMarkNew", 256,
       [](results::tResultsList& l) { l.MarkSelected(true); });
  mark(FAct.aItemMarkOld, "aItemMarkOld", 257,
       [](results::tResultsList& l) { l.MarkSelected(false); });
  mark(FAct.aItemMarkChecked, "aItemMarkChecked", 259,
       [](results::tResultsList& l) { l.SetSelectedCheckState(results::csGood); });
  mark(FAct.aItemMarkUnchecked, "aItemMarkUnchecked", 260,
       [](results::tResultsList& l) { l.SetSelectedCheckState(results::csUnchecked); });

  // Alt+Enter is a command of the window: it shows the selected result's properties wherever
  // the focus is (the query box, the tabs below), not only in the list.
  QAction* properties = FAct.aItemProperties = MakeAction("aItemProperties", 160);
  properties->setShortcuts(
      {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
  properties->setShortcutContext(Qt::WindowShortcut);
  // The action is added to the top-level window, not the table, so its WindowShortcut context
  // reaches it from any child widget.
  FView->window()->addAction(properties);
  properties->setIcon(pictures::ToolPicture(160));
  connect(properties, &QAction::triggered, this, &ResultView::ShowProperties);

  QAction* page = FAct.aViewResultsHTML = MakeAction("aViewResultsHTML", 274);
  connect(page, &QAction::triggered, this, &ResultView::ShowResultsPage);

  // Keys of the result list that have no menu entry of their own.
  QAction* blackTemporary = FAct.aItemBlackTemporary = MakeAction("aItemBlackTemporary", 0, true);
  blackTemporary->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
  connect(blackTemporary, &QAction::triggered, this, [this] { AddSelectedToBlackList(false); });
  QAction* blackPermanent = FAct.aItemBlackPermanent = MakeAction("aItemBlackPermanent", 0, true);
  blackPermanent->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace));
  connect(blackPermanent, &QAction::triggered, this, [this] { AddSelectedToBlackList(true); });
}

void ResultView::CreateWebViewActions() {
  QAction* copyText = FAct.aWebViewCopyText = MakeAction("aWebViewCopyText", 244);
  copyText->setShortcut(QKeySequence::Copy);
  // Copy starts disabled; WebViewMenuAboutToShow enables it when the active viewer has a text
  // selection.
  copyText->setEnabled(false);
  connect(copyText, &QAction::triggered, this, [this] {
    // FActiveViewer is a QPointer, so a viewer that has been destroyed makes this do nothing.
    if (FActiveViewer) FActiveViewer->copy();
  });
  QAction* selectAll = FAct.aWebViewSelectAll = MakeAction("aWebViewSelectAll", 171);
  selectAll->setShortcut(QKeySequence::SelectAll);
  connect(selectAll, &QAction::triggered, this, [this] {
    if (FActiveViewer) FActiveViewer->selectAll();
  });
  QAction* copyUrl = FAct.aWebViewCopyUrl = MakeAction("aWebViewCopyUrl", 150);
  // Copies the link remembered when the menu last opened over a link, as URL mime data that also
  // uses the URL as its text.
  connect(copyUrl, &QAction::triggered, this, [this] {
    if (!FCopyUrl.empty())
      QApplication::clipboard()->setMimeData(UrlMimeData(FCopyUrl, FCopyUrl).release());
  });
  // The copy and select-all keys act on the preview while it has the focus.
  for (QAction* action : {copyText, selectAll}) {
    // The table has Copy and Select All keys of its own. Because both pairs use WidgetShortcut,
    // each one fires only in the widget that has the focus, so they do not clash.
    action->setShortcutContext(Qt::WidgetShortcut);
    FPreview->addAction(action);
  }

  QAction* background = FAct.aBackGround = MakeAction("aBackGround", 175);
  connect(background, &QAction::triggered, this, [this] { ChooseColor(true); });
  QAction* fontColor = FAct.aFontColor = MakeAction("aFontColor", 176);
  connect(fontColor, &QAction::triggered, this, [this] { ChooseColor(false); });

  // One checkable action is made per entry of FontCharsets. The group is exclusive, so checking
  // one unchecks the others.
  FCharsetGroup = new QActionGroup(this);
  FCharsetGroup->setExclusive(true);
  for (const presenter::FontCharset& charset : presenter::FontCharsets()) {
    // The caption is a Latin-1 string view, converted with its explicit length.
    auto* action = new QAction(
        QString::fromLatin1(charset.Caption.data(), static_cast<qsizetype>(charset.Caption.size())),
        FWindow);
    action->setObjectName(QStringLiteral("miCharset%1").arg(charset.Tag));
    action->setProperty("tag", charset.Tag);
    action->setCheckable(true);
    FCharsetGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, tag = charset.Tag] { SetFontCharset(tag); });
  }
  // The first charset starts checked; FontCharsets must not be empty for at(0).
  FCharsetGroup->actions().at(0)->setChecked(true);
  QAction* translit = FAct.miRL = MakeAction("miRL", lang::kTextTranslit);
  translit->setCheckable(true);
  // Toggling transliteration redraws the preview and the properties window with the new option.
  connect(translit, &QAction::toggled, this, [this] { RerunSelectionHandler(); });

  FDecodingGroup = new QActionGroup(this);
  FDecodingGroup->setExclusive(true);
  // The three output decodings are built from a table of member pointer, object name and caption.
  // They get tag 0, so their caption is set here.
  const std::tuple<QAction**, const char*, const char*> decodings[] = {
      {&FAct.d1, "d1", "None"}, {&FAct.d2, "d2", "KOI8-r"}, {&FAct.d3, "d3", "cp866"}};
  for (const auto& [member, name, caption] : decodings) {
    QAction* action = *member = MakeAction(name, 0);
    action->setText(QString::fromLatin1(caption));
    action->setCheckable(true);
    FDecodingGroup->addAction(action);
    // Only the action turned on re-runs the handler. The one turned off in the exclusive group
    // emits toggled(false) and is ignored, so a switch redraws once.
    connect(action, &QAction::toggled, this, [this](bool on) {
      if (on) RerunSelectionHandler();
    });
  }
  FAct.d1->setChecked(true);
}

void ResultView::CreateFilterActions() {
  // New-only and old-only share an ExclusiveOptional group: at most one is checked, and clicking
  // the checked one unchecks it.
  QAction* newOnly = FAct.tbFilter1 = MakeAction("tbFilter1", 263);
  newOnly->setCheckable(true);
  newOnly->setIcon(pictures::ToolPicture(24));
  QAction* oldOnly = FAct.tbFilter2 = MakeAction("tbFilter2", 264);
  oldOnly->setCheckable(true);
  oldOnly->setIcon(pictures::ToolPicture(23));
  FNewOldGroup = new QActionGroup(this);
  FNewOldGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  FNewOldGroup->addAction(newOnly);
  FNewOldGroup->addAction(oldOnly);
  // The deleted filter is independent of the group. Its picture number is kept in the "picture"
  // property, so UpdateItemActions swaps the icon only when the number changes.
  QAction* deleted = FAct.tbFilter3 = MakeAction("tbFilter3", 0);
  deleted->setCheckable(true);
  deleted->setIcon(pictures::ToolPicture(27));
  deleted->setProperty("picture", 27);
  // The separator is a plain action owned by the window, which FilterActions places between the
  // filter buttons.
  FFilterSeparator = new QAction(FWindow);
  FFilterSeparator->setSeparator(true);
  // triggered fires on activation but not on setChecked, so only a click or a trigger() call
  // changes the view mode.
  for (QAction* action : {newOnly, oldOnly, deleted})
    connect(action, &QAction::triggered, this, &ResultView::FilterClicked);
}

void ResultView::CreateColumnMenu() {
  // The action's tag is the Score column's header text entry from kResultColumnTexts.
  QAction* score = FAct.aShowScore = MakeAction("aShowScore", kResultColumnTexts[rcScore]);
  score->setCheckable(true);
  // Checked from the column state, so this must run after LoadColumnSettings. Its toggled signal
  // then keeps the column, the action and the stored value in step through ShowScoreColumn.
  score->setChecked(!FView->isColumnHidden(rcScore));
  connect(score, &QAction::toggled, this, &ResultView::ShowScoreColumn);
  FColumnMenu = new QMenu(FWindow);
  FColumnMenu->setObjectName(QStringLiteral("pmColumns"));
  FColumnMenu->addAction(score);
}

QList<QAction*> ResultView::FilterActions() const {
  return {FAct.tbFilter1, FAct.tbFilter2, FFilterSeparator, FAct.tbFilter3};
}

void ResultView::FilterClicked() {
  // The checked states of the three filter buttons are combined into one view mode for the list.
  const int mode = presenter::ViewModeFromFilters(
      FAct.tbFilter1->isChecked(), FAct.tbFilter2->isChecked(), FAct.tbFilter3->isChecked());
  List().SetViewMode(mode);
  UpdateItemActions();
}

void ResultView::UpdateItemActions() {
  results::tResultsList& list = List();
  const bool deletedView = (list.ViewMode() & results::vmDeleted) != 0;
  // The enabled states come from ComputeItemActions, given the selected count and whether the list
  // shows deleted results. The Ctrl+Backspace black-list keys follow Open, and permanent delete
  // follows Delete.
  const presenter::ItemActionStates s = presenter::ComputeItemActions(SelectedCount(), deletedView);
  const std::pair<QAction*, bool> states[] = {{FAct.aItemOpen, s.Open},
                                              {FAct.aItemSelectAll, s.SelectAll},
                                              {FAct.aItemDelete, s.Delete},
                                              {FAct.aItemDeletePermanently, s.Delete},
                                              {FAct.aItemUndelete, s.Undelete},
                                              {FAct.aItemCopy, s.Copy},
                                              {FAct.aItemCheck, s.Check},
                                              {FAct.aItemMarkChecked, s.MarkChecked},
                                              {FAct.aItemMarkUnchecked, s.MarkUnchecked},
                                              {FAct.aItemMarkNew, s.MarkNew},
                                              {FAct.aItemMarkOld, s.MarkOld},
                                              {FAct.aItemProperties, s.Properties},
                                              {FAct.aItemBlackTemporary, s.Open},
                                              {FAct.aItemBlackPermanent, s.Open}};
  for (const auto& [action, on] : states) action->setEnabled(on);
  // A submenu that is not built yet is skipped; otherwise its menu action carries the enabled
  // state.
  auto enableMenu = [](QMenu* menu, bool on) {
    if (menu) menu->menuAction()->setEnabled(on);
  };
  enableMenu(FOpenWithMenu, s.OpenWith);
  enableMenu(FMassDeleteMenu, s.MassDelete);
  enableMenu(FTemporaryMenu, s.AddToTemporaryBlackList);
  enableMenu(FPermanentMenu, s.AddToPermanentBlackList);
  enableMenu(FHigherMenu, s.ShowHigherLower);
  enableMenu(FLowerMenu, s.ShowHigherLower);

  const presenter::FilterButtonsState filters = presenter::ComputeFilterButtons(list, FHost.Lang());
  QAction* newOnly = FAct.tbFilter1;
  QAction* oldOnly = FAct.tbFilter2;
  QAction* deleted = FAct.tbFilter3;
  newOnly->setToolTip(FromUtf8(filters.NewHint));
  oldOnly->setToolTip(FromUtf8(filters.OldHint));
  deleted->setToolTip(FromUtf8(filters.DeletedHint));
  deleted->setText(FromUtf8(filters.DeletedHint));
  // The icon is replaced only when the picture number differs from the one stored in the property.
  if (deleted->property("picture").toInt() != filters.DeletedPicture) {
    deleted->setIcon(pictures::ToolPicture(filters.DeletedPicture));
    deleted->setProperty("picture", filters.DeletedPicture);
  }
  // The host updates its own controls last, after every state here has been set.
  FHost.ItemActionsUpdated();
}

// --- pmItem ----------------------------------------------------------------------------

void ResultView::BuildItemMenu() {
  const lang::tALanglist& lang = FHost.Lang();
  FItemMenu = new QMenu(FWindow);
  FItemMenu->setObjectName(QStringLiteral("pmItem"));
  QAction* open = FAct.aItemOpen;
  FItemMenu->addAction(open);
  // Open is the menu's default action, which is drawn in bold.
  FItemMenu->setDefaultAction(open);

  FOpenWithMenu = FItemMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextOpenWith)));
  FOpenWithMenu->setObjectName(QStringLiteral("miOpenWith"));
  FOpenWithMenu->setProperty("tag", 152);
  // Open With is refilled each time it opens, so it lists the browsers installed at that moment.
  connect(FOpenWithMenu, &QMenu::aboutToShow, this, [this] {
    FOpenWithMenu->clear();
    std::vector<std::string> browsers = browsers::InstalledBrowsers();
    // The desktop's own handler comes last, as in the classic menu.
    if (!browsers.empty() && browsers.front() == settings::kSystemBrowser)
      std::rotate(browsers.begin(), browsers.begin() + 1, browsers.end());
    for (const std::string& name : browsers) {
      QAction* entry = FOpenWithMenu->addAction(MenuText(name));
      // Each entry captures its browser name by value, and MenuText keeps any '&' in the name
      // visible.
      connect(entry, &QAction::triggered, this, [this, name] { OpenSelected(name); });
    }
  });

  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemSelectAll);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemDelete);
  // The mass delete, black list and preference submenus stay empty here; ItemMenuAboutToShow fills
  // them for the first selected result.
  FMassDeleteMenu = FItemMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextMassDeleting)));
  FMassDeleteMenu->setObjectName(QStringLiteral("nMassDelete"));
  FMassDeleteMenu->setProperty("tag", 253);
  FItemMenu->addAction(FAct.aItemUndelete);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemCopy);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemCheck);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemMarkChecked);
  FItemMenu->addAction(FAct.aItemMarkUnchecked);
  FItemMenu->addSeparator();
  FTemporaryMenu =
      FItemMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextAddToTemporaryBlackList)));
  FTemporaryMenu->setObjectName(QStringLiteral("nAddBLT"));
  FTemporaryMenu->setProperty("tag", 251);
  FPermanentMenu =
      FItemMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextAddToPermanentBlackList)));
  FPermanentMenu->setObjectName(QStringLiteral("nAddBLP"));
  FPermanentMenu->setProperty("tag", 252);
  FHigherMenu = FItemMenu->addMenu(FromUtf8(lang.CaptionText(presenter::kTextShowHigher)));
  FHigherMenu->setObjectName(QStringLiteral("nShowHigher"));
  FHigherMenu->setProperty("tag", presenter::kTextShowHigher);
  FLowerMenu = FItemMenu->addMenu(FromUtf8(lang.CaptionText(presenter::kTextShowLower)));
  FLowerMenu->setObjectName(QStringLiteral("nShowLower"));
  FLowerMenu->setProperty("tag", presenter::kTextShowLower);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemMarkNew);
  FItemMenu->addAction(FAct.aItemMarkOld);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aItemProperties);
  FItemMenu->addSeparator();
  FItemMenu->addAction(FAct.aViewResultsHTML);
  connect(FItemMenu, &QMenu::aboutToShow, this, &ResultView::ItemMenuAboutToShow);
}

void ResultView::ItemMenuAboutToShow() {
  // Each opening rebuilds the pattern submenus from nothing; clear() removes the previous entries
  // and deletes the ones the menu owns.
  FMassDeleteMenu->clear();
  FTemporaryMenu->clear();
  FPermanentMenu->clear();
  FHigherMenu->clear();
  FLowerMenu->clear();
  results::tResultsList& list = List();
  // Undelete is re-evaluated from the list at opening time, from whether deleted results are shown
  // and whether any result is selected.
  FAct.aItemUndelete->setEnabled(presenter::UndeleteOnMenuOpen(
      (list.ViewMode() & results::vmDeleted) != 0, list.FirstSelected() != nullptr));
  const results::tUrlResult* result = ResultOfRow(FirstSelectedRow());
  // If the first selected row has no result, the pattern submenus stay empty.
  if (!result) return;
  // The patterns come from the first selected result's main URL. The callback tells
  // BuildPatternMenus which patterns the black list already finds.
  const presenter::PatternMenus menus = presenter::BuildPatternMenus(
      result->MainUrl(),
      [&list](const std::string& p) { return list.FindBlack(p, true, -1) >= 0; });

  // Shared filler: separators pass straight through. Each entry stores its pattern as data and
  // captures it by value for the chosen command. The connection's context is the menu, so it ends
  // when the entry or the menu is deleted.
  auto fill = [](QMenu* menu, const std::vector<presenter::PatternItem>& items, auto&& choose) {
    for (const presenter::PatternItem& item : items) {
      if (item.Separator) {
        menu->addSeparator();
        continue;
      }
      QAction* entry = menu->addAction(MenuText(item.Caption));
      entry->setData(QString::fromStdString(item.Pattern));
      QObject::connect(entry, &QAction::triggered, menu,
                       [choose, pattern = item.Pattern] { choose(pattern); });
    }
  };
  fill(FMassDeleteMenu, menus.MassDelete, [this](const std::string& p) { MassDelete(p); });
  // The temporary and permanent black-list submenus share one item list and differ only in the
  // permanent flag.
  fill(FTemporaryMenu, menus.BlackList, [this](const std::string& p) { AddToBlackList(p, false); });
  fill(FPermanentMenu, menus.BlackList, [this](const std::string& p) { AddToBlackList(p, true); });
  // The callback gives BuildPreferenceMenu the current factor of each mask from the list's domain
  // preferences.
  const std::vector<presenter::PatternItem> preferences = presenter::BuildPreferenceMenu(
      result->MainUrl(),
      [&list](const std::string& mask) { return list.DomainPreferences().FactorOfMask(mask); });
  // Show Higher and Show Lower share the same items; only the direction passed to StepPreference
  // differs.
  fill(FHigherMenu, preferences, [this](const std::string& p) { StepPreference(p, true); });
  fill(FLowerMenu, preferences, [this](const std::string& p) { StepPreference(p, false); });
}

// --- pmWebView -------------------------------------------------------------------------

void ResultView::BuildWebViewMenu() {
  const lang::tALanglist& lang = FHost.Lang();
  FWebViewMenu = new QMenu(FWindow);
  FWebViewMenu->setObjectName(QStringLiteral("pmWebView"));
  FWebViewMenu->addAction(FAct.aWebViewCopyText);
  FWebViewMenu->addAction(FAct.aWebViewSelectAll);
  FWebViewMenu->addAction(FAct.aWebViewCopyUrl);
  FWebViewMenu->addSeparator();
  QMenu* charsets = FWebViewMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextFontCharset)));
  charsets->setObjectName(QStringLiteral("miFontCharset"));
  charsets->setProperty("tag", 177);
  // The submenu holds the group's own actions, so their exclusive checking still applies.
  charsets->addActions(FCharsetGroup->actions());
  charsets->addSeparator();
  charsets->addAction(FAct.miRL);
  FWebViewMenu->addSeparator();
  QMenu* decoding = FWebViewMenu->addMenu(FromUtf8(lang.CaptionText(lang::kTextOutputCharset)));
  decoding->setObjectName(QStringLiteral("miDecoding"));
  decoding->setProperty("tag", 174);
  decoding->addActions(FDecodingGroup->actions());
  FWebViewMenu->addSeparator();
  FWebViewMenu->addAction(FAct.aBackGround);
  FWebViewMenu->addAction(FAct.aFontColor);
  connect(FWebViewMenu, &QMenu::aboutToShow, this, &ResultView::WebViewMenuAboutToShow);
}

void ResultView::WebViewMenuAboutToShow() {
  // The enabled states are computed when the menu opens: copying text needs a selection in the
  // active viewer.
  FAct.aWebViewCopyText->setEnabled(FActiveViewer && FActiveViewer->textCursor().hasSelection());
  FAct.aWebViewCopyUrl->setEnabled(!FHoverUrl.empty());
  // The hovered link is copied at opening time, so Copy URL uses the link under the pointer when
  // the menu opened, even after the pointer moves onto the menu.
  if (!FHoverUrl.empty()) FCopyUrl = FHoverUrl;
}

}  // namespace trawler::ui
