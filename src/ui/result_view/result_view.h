#pragma once

// The result view: the table lvExt over the results model, its item commands
// and context menu, the Properties tab's preview hl with the web-view menu,
// the Filters toolbar's buttons and the HTML page of the result list.
//
// It and its model listen to the result list itself (a result a search adds gets
// its row, a bulk change is one BeginUpdate / EndUpdate batch of the model, a
// rebuilt list is a Fill) for as long as they live. The window that embeds it
// (ResultViewHost) puts FilterActions on its Filters toolbar and tells it when
// the Properties tab becomes active. Every command acts on the host's result list.
//
// The work is spread over several source files:
//   result_view.cpp           creation, filling, selection, sorting, settings
//   result_view_actions.cpp   the actions and the two context menus
//   result_view_commands.cpp  the item commands (open, copy, delete, marks, check, black lists)
//   result_view_html.cpp      the preview, the properties window, the HTML page, web-view options

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "presenter/result_view/describe_result.h"
#include "presenter/result_view/list_order.h"
#include "support/event/listeners.h"
#include "ui/result_view/result_view_actions.h"

class QAction;
class QActionGroup;
class QDialog;
class QMenu;
class QModelIndex;
class QPersistentModelIndex;
class QTableView;
class QTextBrowser;
class QTimer;
class QUrl;
class QWidget;
class QItemSelection;

namespace trawler::results {
class tResultsList;
class tUrlResult;
}  // namespace trawler::results

namespace trawler::ui {

class ResultViewHost;
class ResultsModel;
class TfrmHTMLView;
class TfrmProperty;

class ResultView : public QObject {
  Q_OBJECT
 public:
  ResultView(ResultViewHost& host, QTableView* lvExt, QTextBrowser* hl, QWidget* window);
  ~ResultView() override;

  // --- for the main window ---
  QMenu* ItemMenu() const { return FItemMenu; }        // pmItem
  QMenu* WebViewMenu() const { return FWebViewMenu; }  // pmWebView
  QMenu* ColumnMenu() const { return FColumnMenu; }    // pmColumns, the header's menu
  // tbFilter1, tbFilter2, a separator, tbFilter3: the Filters toolbar.
  QList<QAction*> FilterActions() const;
  // Rebuilds every row from the visible results (FillResultView).
  void Fill();
  // Batch updates of the result list: removed rows leave together.
  void BeginUpdate();
  void EndUpdate();
  // Enabled state of the item commands, the filter buttons' hints and the
  // deleted-view picture; then the host updates what it owns.
  void UpdateItemActions();
  // Font size, tips, grid lines, drawing of new results.
  void ApplySettings();
  // The view's own texts (the column headers) from the language pack, after it changed.
  void ApplyTexts();
  // The Properties tab became active (true) or another tab did (false).
  void PropertiesTabActivated(bool active);
  int RowCount() const;

  // The column widths, kept in the registry store under views\1; written a
  // moment after the user resizes a column, and when the window closes.
  void SaveColumnWidths();
  // Shows or hides the Score column (shown until the user hides it) and keeps the
  // choice beside the widths.
  void ShowScoreColumn(bool shown);

  // A search starts: rows come in as they arrive, unsorted, so no column shows an order.
  void SearchStarted();
  // The search ended: the best-scored pages first, or the order the user chose while it ran.
  void SearchEnded();
  // A result set was opened: the order the user chose last (kept between runs), if any.
  void ApplyChosenOrder();

  ResultsModel& Model() const { return *FModel; }
  QTableView* View() const { return FView; }
  QTextBrowser* Preview() const { return FPreview; }
  // An action of the view by objectName (aItemOpen, tbFilter1, d2, miRL, ...).
  const ResultViewActions& Actions() const { return FAct; }

  // --- web-view options, kept by the main window between runs ---
  // A Font charset entry by its number (0..13), as if the user chose it.
  void SetFontCharset(int tag);
  int FontCharset() const { return FCharsetTag; }
  QColor PreviewBackground() const;
  QColor PreviewFontColor() const;
  void SetPreviewColors(const QColor& background, const QColor& text);
  // The view the web-view commands act on: the preview, or the properties
  // window's view while it is used.
  QTextBrowser* ActiveViewer() const;

  // --- the item commands, also reachable through their actions ---
  void OpenSelected(const std::string& browser);
  void CopySelected();
  void DeleteSelected(bool permanently);
  void SelectAll();
  void CheckSelected();
  void AddSelectedToBlackList(bool permanent);  // Ctrl+Backspace, Ctrl+Shift+Backspace
  void AddToBlackList(const std::string& text, bool permanent);
  void MassDelete(const std::string& pattern);
  // Show Higher / Show Lower on a host mask: one step of its factor, stored at once.
  void StepPreference(const std::string& mask, bool higher);
  // The domain preferences changed (here or on their tab): the scores are new, so the
  // rows are drawn again and, when the list is ordered, ordered again.
  void PreferencesChanged();
  void ShowProperties();
  void ShowResultsPage();
  // Sorts by a column as a header click does: a new column starts with texts from A to Z
  // and numbers best first, the column sorted now turns round.
  void SortByColumn(int column);
  // Sorts the rows and shows the order on the header (column -1: no order shown).
  void ShowOrder(const presenter::ListOrder& order);
  bool SortAscending() const { return FOrder.Ascending; }
  // The order shown now (column -1: as the results arrived).
  presenter::ListOrder Order() const { return FOrder; }
  // The description shown for a result under the current options.
  std::string Describe(const results::tUrlResult& result) const;
  // The properties window and the result page window, once created.
  QDialog* PropertiesWindow() const;
  QDialog* ResultsPageWindow() const;

 signals:
  // Show Higher / Show Lower stored a new factor (the Domain Preferences tab shows it).
  void domainPreferencesChanged();

 private:
  // result_view.cpp
  results::tResultsList& List() const;
  void SetupView();
  void LoadColumnSettings();
  void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void RefreshPreviewFor(const QModelIndex& row, bool selected);
  void RerunSelectionHandler();
  int FirstSelectedRow() const;
  QList<int> SelectedRows() const;
  int SelectedCount() const;
  results::tUrlResult* ResultOfRow(int row) const;
  void StartDrag(int row);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // result_view_actions.cpp
  QAction* MakeAction(const char* name, int tag, bool listShortcut = false);
  void CreateItemActions();
  void CreateWebViewActions();
  void CreateFilterActions();
  void CreateColumnMenu();
  void BuildItemMenu();
  void BuildWebViewMenu();
  void ItemMenuAboutToShow();
  void WebViewMenuAboutToShow();
  void FilterClicked();

  // result_view_html.cpp
  presenter::DescribeOptions Options() const;
  void ApplyCharset(QTextBrowser& view) const;
  void ShareLookOfPreview(QTextBrowser& view) const;
  void WireHtmlView(QTextBrowser& view);
  void LinkHovered(const QUrl& url);
  void LinkClicked(const QUrl& url);
  void ChooseColor(bool background);

  ResultViewHost& FHost;
  QTableView* FView;
  QTextBrowser* FPreview;
  QWidget* FWindow;
  ResultsModel* FModel;             // child of this
  event::Subscriptions FListening;  // to the result list, while the view lives

  QMenu* FItemMenu = nullptr;
  QMenu* FWebViewMenu = nullptr;
  QMenu* FColumnMenu = nullptr;
  QMenu* FOpenWithMenu = nullptr;
  QMenu* FMassDeleteMenu = nullptr;
  QMenu* FTemporaryMenu = nullptr;
  QMenu* FPermanentMenu = nullptr;
  QMenu* FHigherMenu = nullptr;  // Show Higher
  QMenu* FLowerMenu = nullptr;   // Show Lower
  QActionGroup* FNewOldGroup = nullptr;
  QActionGroup* FCharsetGroup = nullptr;
  QActionGroup* FDecodingGroup = nullptr;
  QAction* FFilterSeparator = nullptr;

  QPointer<QTextBrowser> FActiveViewer;
  QPointer<TfrmProperty> FPropertiesWindow;
  QPointer<QTextBrowser> FPropertiesView;
  QPointer<TfrmHTMLView> FPageWindow;
  QPointer<QTextBrowser> FPageView;

  // The actions made here by objectName: commands are looked up per added
  // row during a search, so no walk over the window's children.
  ResultViewActions FAct;
  QTimer* FSaveWidthsTimer = nullptr;
  presenter::ListOrder FOrder;  // shown now
  // The order the user last chose by a click (kept under views\1), and whether a search runs
  // and the user chose during it.
  presenter::ListOrder FChosenOrder;
  bool FSearching = false;
  std::optional<presenter::ListOrder> FChosenDuringSearch;
  bool FSelectionDetached = false;
  bool FPreviewActive = false;
  int FCharsetTag = 0;
  std::string FHoverUrl;
  std::string FCopyUrl;
  // A drag starts when the mouse moves far enough from where it was pressed.
  int FPressRow = -1;
  QPoint FPressPos;
};

}  // namespace trawler::ui
