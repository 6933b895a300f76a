// The search commands (Search, Pause, Stop, Refresh, New Search, Search in retrieved,
// quick templates) and the window's reactions to the engine list's events.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolButton>

#include <QTextBrowser>
#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "core/search_session.h"
#include "presenter/categories/quick_search.h"
#include "presenter/main/query_history.h"
#include "presenter/main/search_rules.h"
#include "presenter/main/window_title.h"
#include "presenter/search_panel/grid_rows.h"
#include "presenter/search_panel/search_parameters.h"
#include "results/list_search_bot.h"
#include "results/results_list.h"
#include "support/lang/message_format.h"
#include "support/quickmenu/quick_menu.h"
#include "support/text/dates.h"
#include "support/text/regex_match.h"
#include "support/text/string_toolkit.h"
#include "ui/main/main_window.h"
#include "ui/platform/desktop_notice.h"
#include "ui/propgrid/property_grid.h"

#include "support/lang/text_numbers.h"
#include "ui/result_view/result_view.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// The moment in the words of the chosen language ("5. März 2026 14:07").
std::string Now() { return text::FormatLocaleLongDateTime(text::Now()); }

}  // namespace

// --- command states -----------------------------------------------------------------------

void TfrmMain::UpdateSearchActions() {
  // The result view reports from its creation on, before the commands exist.
  if (FDestroyed || !FView || !FAct.aSearch) return;
  const presenter::CommandStates s = presenter::StatesFor(
      FFlow.Inputs(FSiteListLoaded, FAct.s1->isChecked(), FView && FView->RowCount() > 0));
  FAct.aSearch->setEnabled(s.Search);
  FAct.aPackSearch->setEnabled(s.Search);
  FAct.aAdvSearch->setEnabled(s.Search);
  mQuickTemplates->setEnabled(s.Search);
  FAct.aStop->setEnabled(s.Stop);
  FAct.aPause->setEnabled(s.Pause);
  // While engines are still finishing their pages after Pause, the button stays down.
  if (FFlow.State() != presenter::SearchState::Searching) FAct.aPause->setChecked(s.PauseChecked);
  FAct.aRefresh->setEnabled(s.Refresh);
  FAct.aReset->setEnabled(s.Reset);
  UpdateFileActions(s.Reset);
  // Search in retrieved switches itself off when it becomes unavailable while on.
  if (!s.SearchInRetrieved && FAct.s1->isChecked()) {
    FAct.s1->setChecked(false);
    SearchInRetrievedToggled();
  }
  FAct.s1->setEnabled(s.SearchInRetrieved);
  ui->pnlSimpleSearch->setEnabled(s.Panel);
  if (pg) pg->setEnabled(s.Panel);
  FAct.aUpdateSiteList->setEnabled(s.Panel);
}

void TfrmMain::LayoutSimplePanel() {
  ui->sbRegExp->setVisible(FAct.s1->isChecked() && !GridShown());
  ui->cbxMatchMode->setEnabled(!(!ui->sbRegExp->isHidden() && ui->sbRegExp->isChecked()));
}

// --- Search ---------------------------------------------------------------------------

void TfrmMain::SearchExecute() {
  if (FFlow.Loading() || !FAct.aSearch->isEnabled()) return;
  const bool grid = GridShown();
  // The grid writes every edit into the settings itself.
  if (!grid) {
    FSettings.query = ui->edtQuery->currentText().toStdString();
    FSettings.Match = ui->cbxMatchMode->currentIndex();
  }
  if (FAct.s1->isChecked()) {
    // Search in the retrieved results: the simple panel always looks at every field, the
    // grid at those its three rows choose.
    const std::vector<int> errors = presenter::RetrievedSearchErrors(
        FSettings.Match, grid, FSettings.Match1, FSettings.Match2, FSettings.Match3);
    if (!errors.empty()) {
      QString text = Msg(lang::kMsgSearchParameterErrors);
      for (int n : errors) text += QStringLiteral("\r\n") + Msg(n);
      Ask(Asker::Error, text, QMessageBox::Ok);
      return;
    }
    const bool regExpr = FSettings.UseRegExp == 0;
    if (regExpr) {
      // Compiled once on a test text: a malformed expression is reported and the filter
      // stays as it was.
      text::RegexError error;
      text::TextMatchesRegex("test string", FSettings.query, &error);
      if (!error.message.empty()) {
        Ask(Asker::Error, Q(error.message), QMessageBox::Ok);
        return;
      }
    }
    FEngines->ResultList->SetFilter(FSettings.Match, !(grid && FSettings.Match1 == 1),
                                    !(grid && FSettings.Match2 == 1),
                                    !(grid && FSettings.Match3 == 1), FSettings.query, regExpr);
    FView->UpdateItemActions();
    return;
  }
  // A web search.
  if (FSettings.Category.empty()) {
    Ask(Asker::Error,
        Msg(lang::kMsgSearchParameterErrors) + QStringLiteral("\r\n") +
            Msg(lang::kMsgRootCategoryNotSearched),
        QMessageBox::Ok);
    ui->pc->setCurrentWidget(ui->tbs1);
    if (grid) {
      pg->setFocus();
      pg->SetCurrentRow(0);
    } else {
      // The chooser opens at once: the category is what is missing.
      ui->cedtCategory->setFocus();
      OpenCategoryChooser();
    }
    return;
  }
  // The simple panel searches by its words: without any, every site would be asked for
  // nothing and the search would end with no links and no reason given.
  if (!grid && text::TrimBlanks(FSettings.query).empty()) {
    Ask(Asker::Error,
        Msg(lang::kMsgSearchParameterErrors) + QStringLiteral("\r\n") +
            Msg(lang::kMsgKeywordsEmpty),
        QMessageBox::Ok);
    ui->pc->setCurrentWidget(ui->tbs1);
    ui->edtQuery->setFocus();
    return;
  }
  if (!AskToSave()) return;
  StartSearch();
}

core::TSearchParameters TfrmMain::PanelParameters() const {
  // The simple panel searches without the parameters only the grid offers.
  return presenter::SearchParametersOf(FSettings, GridShown());
}

void TfrmMain::SetCheckerSlots(int workers) {
  FChecker->MaxBots = workers;
  FChecker->Rebalance();
  RepaintStatusBar();
}

void TfrmMain::StartSearch() {
  if (!IsOnline() && Ask(Asker::Warning, Msg(lang::kMsgNotConnected),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  core::TEngineList &list = *FEngines;
  FChecker->MaxBots = presenter::CheckerSlotsWhileSearching(FSettings.AutoCheckLinks);
  if (FSettings.ClearListBeforeSearch) FChecker->ClearQueue();
  FChecker->Rebalance();
  RepaintStatusBar();
  ui->pc->setCurrentWidget(ui->tbs2);
  ui->cbxLog->setFocus();
  FLog.Clear();
  ShowLog();
  if (FSettings.ClearListBeforeSearch) {
    FView->BeginUpdate();
    list.ResultList->Clear();
    FView->EndUpdate();
    // The list is a new search now, not the result set that was open: the title says so, and
    // Save asks for a name instead of writing over that file.
    FResultFile.clear();
    ShowCategoryTitle();
  }
  FView->SearchStarted();
  FView->UpdateItemActions();
  core::TSearchRequest request;
  request.Category = FSettings.Category;
  request.Words = FSettings.query;
  request.Match = static_cast<core::tMatchMode>(
      FSettings.Match >= 0 && FSettings.Match <= 3 ? FSettings.Match : 0);
  request.Parameters = PanelParameters();
  FSearch->Start(std::move(request));
}

void TfrmMain::RefreshExecute() {
  if (!FAct.aRefresh->isEnabled()) return;
  if (!IsOnline() && Ask(Asker::Warning, Msg(lang::kMsgNotConnected),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  SetCheckerSlots(presenter::CheckerSlotsWhileSearching(FSettings.AutoCheckLinks));
  ui->pc->setCurrentWidget(ui->tbs2);
  ui->cbxLog->setFocus();
  FLog.Clear();
  ShowLog();
  FView->SearchStarted();
  FView->UpdateItemActions();
  FSearch->Repeat(PanelParameters());
}

bool TfrmMain::AskToSave() {
  const results::tResultsList &results = *FEngines->ResultList;
  return OfferToSave(presenter::ShouldAskToSave(FSettings.ClearListBeforeSearch, results.Saved(),
                                                results.Count(), FSettings.SaveAtClose));
}

bool TfrmMain::OfferToSave(bool ask) {
  if (!ask) return true;
  switch (Ask(Asker::Confirmation, Msg(lang::kMsgResultsNotSaved),
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return SaveResultsThroughDialog();
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

bool TfrmMain::NewSearch() {
  if (!FAct.aReset->isEnabled()) return false;
  if (!AskToSave()) return false;
  FSettings.Dateb = FSettings.Datee = 0;
  FSettings.Match = FSettings.Match1 = FSettings.Match2 = FSettings.Match3 = 0;
  for (std::string *field : {&FSettings.Sort, &FSettings.Charset, &FSettings.LangTo,
                             &FSettings.NewsGroup, &FSettings.NewsSubject, &FSettings.NewsAuthor,
                             &FSettings.SoftType, &FSettings.SubWhere, &FSettings.SubRegion})
    field->clear();
  FSettings.CurrentLanguage = FSettings.Language;
  FSettings.LangFrom = FSettings.Language;
  ui->cbxMatchMode->setCurrentIndex(0);
  FEngines->ResultList->FileName.clear();
  FEngines->SelectionMode = 0;
  FEngines->SelectCategory(FSettings.Category);
  ShowCategoryTitle();
  FSearch->Reports().Clear();
  ui->pc->setCurrentWidget(ui->tbs1);
  if (FSettings.ClearListBeforeSearch) FEngines->ResultList->Clear();
  BuildSearchPanel();
  FView->UpdateItemActions();
  return true;
}

void TfrmMain::QuickTemplateClicked(quickmenu::tQMItem &item) {
  const std::string key = item.KeyPath(), caption = item.Title(), category = item.Category();
  // Cancel at the save question abandons the template too: the results, title, category and
  // query stay as they were.
  if (!NewSearch()) return;
  if (!FEngines->UseSelection(key)) return;
  FTemplateKey = key;
  setWindowTitle(
      Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleTemplateLabel), caption)));
  FSettings.Category = category;
  ui->cedtCategory->setText(CategoryDisplayName(category));
  FEngines->SelectionMode = 1;
  // A template stored from a search brings back its query and match mode too.
  if (const auto values = presenter::ReadQuickSearchValues(*FStore, key)) {
    FSettings.query = values->Query;
    FSettings.Match = values->Match;
  }
  ui->pc->setCurrentWidget(ui->tbs1);
  BuildSearchPanel();
}

void TfrmMain::PauseExecute() {
  // The action has toggled itself already.
  FEngines->PauseAll(FAct.aPause->isChecked());
}

void TfrmMain::StopExecute() { FEngines->StopSearch(); }

void TfrmMain::SearchInRetrievedToggled() {
  // The filter's expression is typed where the web query was: keep the web query aside and
  // bring it back, so leaving the mode never turns the filter into the next web search.
  if (FAct.s1->isChecked()) {
    if (!FWebQuery) FWebQuery = WebQuery{FSettings.query, FSettings.Match};
  } else if (FWebQuery) {
    FSettings.query = FWebQuery->Query;
    FSettings.Match = FWebQuery->Match;
    FWebQuery.reset();
  }
  FEngines->ResultList->ClearFilter();
  LayoutSimplePanel();
  BuildSearchPanel();
  UpdateSearchActions();
}

void TfrmMain::RegExpToggled(bool down) {
  FSettings.UseRegExp = down ? 0 : 1;
  LayoutSimplePanel();
}

// --- engine list events ---------------------------------------------------------------

void TfrmMain::NotifyDesktop(const QString &text) {
  if (FOptions.Notify) {
    FOptions.Notify(QStringLiteral("Trawler"), text);
    return;
  }
  // Without a notification service, the tray icon's balloon when the icon shows.
  if (!ShowDesktopNotice(QStringLiteral("Trawler"), text) && ti && ti->isVisible() &&
      QSystemTrayIcon::supportsMessages())
    ti->showMessage(QStringLiteral("Trawler"), text);
}

void TfrmMain::ShowLog() {
  const QSignalBlocker block(ui->cbxLog);
  ui->cbxLog->clear();
  for (const std::string &line : FLog.Lines()) ui->cbxLog->addItem(Q(line));
  ui->cbxLog->setCurrentIndex(FLog.Selected());
}

core::EngineReports &TfrmMain::EngineReportList() const { return FSearch->Reports(); }

std::vector<presenter::EngineRow> TfrmMain::EngineRowList() const {
  return presenter::RowsOf(FSearch->Reports().Items(), FLang, core::health::UnixNow());
}

void TfrmMain::SearchStarted(core::TEngine *engine, bool repeat) {
  if (FAct.aSearch->isEnabled() && FFlow.Started()) {
    if (!repeat) {
      std::vector<std::string> history;
      for (int i = 0; i < ui->edtQuery->count(); ++i)
        history.push_back(ui->edtQuery->itemText(i).toStdString());
      presenter::PushHistory(history, FSettings.query);
      const QSignalBlocker block(ui->edtQuery);
      const QString current = ui->edtQuery->currentText();
      ui->edtQuery->clear();
      for (const std::string &query : history) ui->edtQuery->addItem(Q(query));
      ui->edtQuery->setEditText(current);
      // Every keywords row of the grid offers the same history.
      QStringList items;
      for (const std::string &query : history) items << Q(query);
      for (int row = 0; row < pg->RowCount(); ++row)
        if (pg->Row(row).Tag == static_cast<int>(presenter::GridKind::Keywords) &&
            pg->Row(row).EditMode == PropEditMode::PickList)
          pg->SetPickList(row, items);
    }
    UpdateSearchActions();
    RepaintStatusBar();
    FView->UpdateItemActions();
    if (repeat) {
      FLog.Append(lang::FormatMessage(FLang.MessageText(lang::kMsgSearchRepeatedAt), {Now()}));
      ShowLog();
    }
  }
  if (!engine && !repeat) {
    FLog.SetStatusLine(lang::FormatMessage(FLang.MessageText(lang::kMsgSearchStartedAt), {Now()}),
                       false);
    ShowLog();
  }
}

void TfrmMain::NewResult(core::TEngine *engine, results::tUrlResult *result) {
  // The view has its row already: its model listens to the result list.
  // A black page (made deleted) is not worth a request, whatever the view shows.
  if (result && !result->Deleted() && FSettings.AutoCheckLinks && result->CheckState == 1 &&
      FChecker->Enqueue(result->MainUrl())) {
    FChecker->Proxy = FSettings.Proxy();
    FChecker->Timeout = FSettings.Timeout;
    if (!FChecker->Dispatching()) FChecker->Dispatch();
    RepaintStatusBar();
  }
  if (engine && engine->Active) FView->UpdateItemActions();
}

void TfrmMain::SearchSuspended(core::TEngine *engine) {
  if (engine) return;
  FFlow.Paused();
  const std::string line = lang::FormatMessage(FLang.MessageText(lang::kMsgSearchSuspendedAt),
                                               {Now(), FEngines->OverallResults});
  FLog.SetStatusLine(line, true);
  ShowLog();
  UpdateSearchActions();
  FView->UpdateItemActions();
  SetCheckerSlots(
      presenter::CheckerSlotsAfterSearch(FSettings.ConnectionsLimit, FSettings.AutoCheckLinks));
  BringForward();
  if (FSettings.PauseSearchNotify) Ask(Asker::Information, Q(line), QMessageBox::Ok);
}

void TfrmMain::SearchResumed(core::TEngine *engine) {
  if (engine) return;
  FFlow.Resumed();
  FAct.aPause->setChecked(false);
  FLog.SetStatusLine(lang::FormatMessage(FLang.MessageText(lang::kMsgSearchResumedAt), {Now()}),
                     true);
  ShowLog();
  UpdateSearchActions();
}

void TfrmMain::SearchDone() {
  if (!FFlow.Ended()) {
    FLog.SelectLast();
    ShowLog();
    return;
  }
  FView->SearchEnded();
  UpdateSearchActions();
  RepaintStatusBar();
  const std::string line = FSearch->Reports().Items().empty()
                               ? FLang.MessageText(lang::kMsgNoSiteEnabled)
                               : lang::FormatMessage(FLang.MessageText(lang::kMsgSearchFinishedAt),
                                                     {Now(), FEngines->OverallResults});
  FLog.Append(line);
  ShowLog();
  FView->UpdateItemActions();
  SetCheckerSlots(
      presenter::CheckerSlotsAfterSearch(FSettings.ConnectionsLimit, FSettings.AutoCheckLinks));
  // The end is told without a box to dismiss: in the status bar, and on the desktop when the
  // user is working in another window. The box stays a choice of the Confirmation options.
  const bool elsewhere = !isActiveWindow();
  BringForward();
  ShowStatusText(Q(line));
  if (elsewhere) NotifyDesktop(Q(line));
  if (FSettings.EndSearchNotify) Ask(Asker::Information, Q(line), QMessageBox::Ok);
  if (FSiteListPending) UpdateSiteList();
}

}  // namespace trawler::ui
