// The item commands of the result view: open, copy, delete, link check and
// the black-list additions.

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTableView>

#include <algorithm>

#include "core/engine_list.h"
#include "presenter/domain_preferences/preference_messages.h"
#include "presenter/domain_preferences/preference_step.h"
#include "presenter/result_view/black_list_commands.h"
#include "presenter/result_view/filter_buttons.h"
#include "presenter/result_view/link_check_report.h"
#include "results/list_search_bot.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/settings/defaults_list.h"
#include "ui/result_view/result_view.h"
#include "ui/result_view/result_view_host.h"
#include "ui/result_view/url_mime.h"
#include "ui/results_model/results_model.h"

namespace trawler::ui {

// Each selected row's main address goes to the host with the given browser name. Rows for which
// ResultOfRow gives nothing are skipped without a message.
void ResultView::OpenSelected(const std::string& browser) {
  for (int row : SelectedRows())
    if (const results::tUrlResult* result = ResultOfRow(row))
      FHost.OpenUrl(browser, result->MainUrl());
}

void ResultView::CopySelected() {
  // Every selected row, one a line, in the order the list shows them.
  QList<int> rows;
  for (const QModelIndex& index : FView->selectionModel()->selectedRows()) rows.append(index.row());
  // selectedRows() lists rows in the order they were selected. Sorting puts the copied lines in
  // the order the list shows them.
  std::sort(rows.begin(), rows.end());
  std::vector<TitledUrl> links;
  for (int row : rows)
    if (const results::tUrlResult* result = ResultOfRow(row))
      links.push_back({result->MainUrl(), result->Title});
  // If no selected row gives a result, the clipboard is left as it was rather than cleared.
  if (links.empty()) return;
  // The clipboard takes ownership of the mime data, so the unique pointer gives it up with
  // release().
  QApplication::clipboard()->setMimeData(UrlMimeData(links).release());
}

void ResultView::DeleteSelected(bool permanently) {
  results::tResultsList& list = List();
  // The first selected row is noted before the delete, because afterwards it may be gone or hold
  // another result.
  const int noted = FirstSelectedRow();
  const bool deletedView = (list.ViewMode() & results::vmDeleted) != 0;
  // The user is asked only when PromptForLinkDelete is on and the delete is permanent or the view
  // mode includes vmDeleted. A No returns before the list is touched.
  if (FHost.Settings().PromptForLinkDelete && (permanently || deletedView) &&
      !FHost.AskYesNo(QString::fromUtf8(FHost.Lang().MessageText(lang::kMsgDeleteForGood)), true))
    return;

  // The catch below swallows every exception, so EndUpdate always pairs with this BeginUpdate.
  BeginUpdate();
  try {
    list.DeleteSelected(permanently);
  } catch (...) {
    // The rows that went are gone; the view is brought up to date below.
  }
  EndUpdate();

  const int rows = RowCount();
  // The next row is picked from the noted row, the new row count and whether anything is still
  // selected. A negative target leaves selection and focus alone.
  const int target = presenter::RowToSelectAfterDelete(noted, rows, SelectedCount() > 0);
  if (target >= 0) {
    const QModelIndex index = FModel->index(target, rcTitle);
    // ClearAndSelect with Rows makes that whole row the only selection and the current index.
    // Focus and scrolling then bring it into sight.
    FView->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FView->setFocus();
    FView->scrollTo(index);
  }
  FHost.ShowRowCount(rows);
  // The selection changed, so the selection handler runs again and the item commands' enabled
  // state is recomputed.
  RerunSelectionHandler();
  UpdateItemActions();
}

void ResultView::CheckSelected() {
  results::tListSearchBot* checker = FHost.LinkChecker();
  // Without a link checker (while the program starts or ends) the command does nothing and says
  // nothing.
  if (!checker) return;
  // Every selected row is accounted for, so a command that queues nothing can say why.
  presenter::CheckRequest request;
  for (int row : SelectedRows()) {
    const results::tUrlResult* result = ResultOfRow(row);
    if (!result) continue;
    // Each result lands in exactly one count. It counts as already checked if its state is not
    // csUnchecked, as queued if Enqueue accepts it, as waiting if MayCheck allows it, and as not
    // here otherwise.
    if (result->CheckState != results::csUnchecked)
      ++request.CheckedAlready;
    else if (checker->Enqueue(result->MainUrl()))
      ++request.Queued;
    else if (checker->MayCheck(result->MainUrl()))
      ++request.Waiting;
    else
      ++request.NotHere;
  }
  const bool queued = request.Queued > 0;
  const settings::tDefaultsList& s = FHost.Settings();
  // The checker's proxy and timeout are taken from the current settings on every run, even when
  // nothing was queued.
  checker->Proxy = s.Proxy();
  checker->Timeout = s.Timeout;

  bool goOn = true;
  // The user is asked only when something was queued and the host reports being offline. A No
  // skips Dispatch, but the queued addresses stay in the checker's queue.
  if (queued && !FHost.IsOnline())
    goOn =
        FHost.AskYesNo(QString::fromUtf8(FHost.Lang().MessageText(lang::kMsgNotConnected)), true);
  // Dispatch starts only if the checker is not already dispatching, so a second command just adds
  // to the running queue.
  if (goOn && !checker->Dispatching()) checker->Dispatch();
  FHost.RepaintStatusBar();
  UpdateItemActions();
  // Work left is the queue length plus the checks in progress. For example, 4 queued and 2 busy
  // gives 6 in the progress text.
  const int left = static_cast<int>(checker->Queue().size()) + checker->BusyCount();
  if (goOn && queued) {
    FHost.ShowStatusText(
        QString::fromStdString(presenter::CheckProgressText(left, {}, FHost.Lang())));
  } else if (const std::string why = presenter::NothingQueuedText(request, FHost.Lang());
             !why.empty()) {
    FHost.ShowInformation(QString::fromStdString(why));
  }
}

void ResultView::MassDelete(const std::string& pattern) {
  // An empty pattern returns before the update bracket, so nothing is matched or redrawn.
  if (pattern.empty()) return;
  BeginUpdate();
  List().DeleteMatching(pattern);
  EndUpdate();
  UpdateItemActions();
}

// Adds one entry and deletes the matching results, asking first when the
// DeleteAfterBlack setting says so.
static void AddAndDeleteMatching(ResultView& view, ResultViewHost& host,
                                 results::tResultsList& list, const std::string& text,
                                 bool permanent) {
  // The entry is added before any question. The returned text is what the user is asked, so a No
  // keeps the new entry but deletes nothing.
  const std::string question = presenter::AddToBlackList(list, text, permanent, host.Lang());
  if (host.Settings().DeleteAfterBlack && !host.AskYesNo(QString::fromUtf8(question), false))
    return;
  view.BeginUpdate();
  list.DeleteMatching(text);
  view.EndUpdate();
}

void ResultView::AddToBlackList(const std::string& text, bool permanent) {
  if (text.empty()) return;
  results::tResultsList& list = List();
  presenter::WithBlackListRefresh(
      list, [&] { AddAndDeleteMatching(*this, FHost, list, text, permanent); });
  UpdateItemActions();
}

void ResultView::StepPreference(const std::string& mask, bool higher) {
  // If the preference cannot be stepped, an error is shown and the scores are neither refreshed
  // nor signalled.
  if (!presenter::StepDomainPreference(List(), FHost.Engines().Registry(), mask, higher)) {
    FHost.ShowError(
        QString::fromStdString(FHost.Lang().MessageText(presenter::kMsgPreferencesNotWritten)));
    return;
  }
  PreferencesChanged();
  emit domainPreferencesChanged();
}

void ResultView::PreferencesChanged() {
  const int rows = FModel->rowCount();
  // Only the Score column is reported changed, from the first row to the last. With no rows the
  // signal is skipped, since index(-1) would be invalid.
  if (rows > 0)
    emit FModel->dataChanged(FModel->index(0, rcScore), FModel->index(rows - 1, rcScore));
  // When the list is ordered by score, the order is applied again, because the changed scores can
  // move rows.
  if (FOrder.Column == rcScore) ShowOrder(FOrder);
}

void ResultView::AddSelectedToBlackList(bool permanent) {
  results::tResultsList& list = List();
  presenter::WithBlackListRefresh(list, [&] {
    // Always the first selected row; its entry may delete it (and others)
    // from the view. A row that is still there afterwards is deselected,
    // so the loop ends when no row is selected.
    int rounds = SelectedCount();
    // rounds caps the passes at the number of rows selected at the start. For example, 3 selected
    // rows allow at most 3 passes, even if a row could not be removed from the selection.
    for (int row = FirstSelectedRow(); row >= 0 && rounds-- > 0; row = FirstSelectedRow()) {
      // A persistent index follows the row when deletes shift the rows above it, and becomes
      // invalid once that row is removed.
      const QPersistentModelIndex index = FModel->index(row, rcTitle);
      if (const results::tUrlResult* result = ResultOfRow(row)) {
        const std::string text = presenter::BlackListTextOfUrl(result->MainUrl(), permanent);
        AddAndDeleteMatching(*this, FHost, list, text, permanent);
      }
      // A row that survived its own entry and is still first selected is deselected, so the next
      // pass moves to the next selected row.
      if (index.isValid() && FirstSelectedRow() == index.row())
        FView->selectionModel()->select(index,
                                        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
  });
  UpdateItemActions();
}

}  // namespace trawler::ui
