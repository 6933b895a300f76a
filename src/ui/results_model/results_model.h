// The result view's model: one row per visible result of a tResultsList.
//
// Each row is bound to its result both ways through results::ListItem, so the
// result list writes a row's texts and picture itself (RefreshRow) and removes
// the row when the result leaves the view. The row keeps the texts the list
// makes for it (engines, date, relevance) and reads the title and the main
// address from its result, which holds them already.
//
// The model never re-sorts by itself: rows added later append, and Fill
// follows the result list's order.
//
// The score column is the one that does not come from the row's texts: it
// shows the result's Score (results/url_result.h), which the result keeps.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "support/event/listeners.h"

namespace trawler::results {
class tResultsList;
class tUrlResult;
}  // namespace trawler::results
namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class LocaleSortKeys;

// Columns of the result view and the interface texts that head them.
enum ResultColumn : int {
  rcTitle = 0,      // 129
  rcUrl = 1,        // 130
  rcEngine = 2,     // 131
  rcDate = 3,       // 238
  rcRelevance = 4,  // 239
  rcScore = 5,      // 385; shown when the user asks for it
  kResultColumnCount = 6,
};
inline constexpr int kResultColumnTexts[kResultColumnCount] = {129, 130, 131, 238, 239, 385};

// How new results are drawn and whether rows show tips (from the settings).
struct ResultDisplayOptions {
  bool UseExtList = false;    // the program draws the rows (bold and colour apply)
  bool NewItemsBold = false;  // new results' rows in bold
  QColor NewItemsColor;       // text colour of new results
  bool ShowItemHint = false;  // tips with the result's summary
  QFont Font;                 // the view's font; new results take it in bold
};

class ResultRow;

class ResultsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using ProgressCallback = std::function<void(int position, int maximum)>;

  explicit ResultsModel(QObject* parent = nullptr);
  ~ResultsModel() override;  // unbinds every row from its result

  // The list whose visible results the model shows; changing it empties the
  // model (call Fill afterwards). None is allowed. The model listens to the list
  // for the results a search adds and appends those the list shows.
  void SetResultsList(results::tResultsList* list);
  results::tResultsList* ResultsList() const { return FList; }

  void SetHeaderTexts(const lang::tALanglist& lang);
  void SetDisplayOptions(const ResultDisplayOptions& options);
  const ResultDisplayOptions& DisplayOptions() const { return FOptions; }

  // Rebuilds every row from the visible results in list order. progress is
  // told (position, number of results) as the fill goes on, at most about a
  // hundred times however long the list is.
  void Fill(const ProgressCallback& progress = {});
  // Unbinds and removes every row.
  void Clear();
  // Adds a row for a result that became visible (a new result of a search: the
  // list's OnResultAdded) and binds it; returns its row. A result already shown keeps its row; one
  // the list does not show (deleted, filtered, another view mode) gets none: -1.
  int AppendResult(results::tUrlResult& result);
  // Whether a result of the list gets a row: the one test on the way to the
  // view. The list decides it (Visible, from its view mode, the deleted and
  // black marks and the search-in-retrieved filter).
  static bool Shows(const results::tUrlResult& result);

  // The result of a row; none for a row outside the model or one unbound.
  results::tUrlResult* ResultAt(int row) const;
  // The row showing a result, or -1.
  int RowOf(const results::tUrlResult* result) const;

  // The result list's OnBeginUpdate / OnEndUpdate: rows removed inside a
  // batch leave the model together when the outermost batch ends, so
  // removing many rows costs one pass, not one pass per row.
  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return FBatchDepth > 0; }

  // Sorts the rows by a column once (stable); later rows are not placed.
  void SortByColumn(int column, bool ascending);

  // QAbstractTableModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Column headers take texts (the language walk sets them this way).
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 signals:
  void rowCountChanged(int rows);

 private:
  friend class ResultRow;

  // Calls from a row (through the result list).
  void RowChanged(ResultRow& row, int firstColumn, int lastColumn);
  void RowDeleted(ResultRow& row);

  std::unique_ptr<ResultRow> MakeRow(int index);
  void RemoveDeadRows();
  void Renumber(int from);
  // Gives every row a sort key of the column (texts[i]: row i's text, or none when it has
  // a key already).
  void MakeKeys(int column, const std::vector<const std::string*>& texts, const QLocale& locale,
                LocaleSortKeys& keyMaker);

  // Gives the rows without a key of the column a table key (see LocaleSortKeys) when
  // the column is keyed that way or not yet at all, the locale has a table and every
  // text is plain ASCII; otherwise drops the column's keys, points texts at every
  // row's text and returns false: the collator keys them all.
  bool MakeTableKeys(int column, std::vector<const std::string*>& texts,
                     const LocaleSortKeys& keyMaker);

  // How the sort keys a column's rows hold were made; one column never mixes both.
  enum class KeyKind { None, Table, Collator };

  results::tResultsList* FList = nullptr;
  event::Subscriptions FListening;  // to FList
  std::vector<std::unique_ptr<ResultRow>> FRows;
  QString FHeaders[kResultColumnCount];
  ResultDisplayOptions FOptions;
  int FBatchDepth = 0;
  int FDeadRows = 0;    // rows deleted inside a batch, still in FRows
  bool FQuiet = false;  // rows being bound: no change signals per cell
  QLocale FKeyLocale;   // the locale the rows' cached sort keys were made in
  std::array<KeyKind, rcEngine + 1> FKeyKinds{};  // per column sorted through keys
};

}  // namespace trawler::ui
