#include "ui/results_model/results_model.h"

#include <QFont>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>

#include "results/result_order.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "support/lang/lang_list.h"
#include "ui/pictures/pictures.h"
#include "ui/results_model/locale_sort_keys.h"
#include "ui/results_model/row_compare.h"

namespace trawler::ui {

namespace {
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A score with two decimals in the user's format; nothing when there is none.
QString ScoreText(double score) {
  return score > 0 ? QLocale().toString(score, 'f', 2) : QString();
}
}  // namespace

// One row of the view: its picture, the texts the result list wrote into it
// that the result does not hold as they are shown (engines, date,
// relevance), and the link back to its result. The title and the main
// address are read from the result rather than copied into every row: the
// list writes a row exactly when they change, so what the row shows is the
// same, and a large set does not hold them twice.
class ResultRow final : public results::ListItem {
 public:
  ResultRow(ResultsModel& model, int index) : FModel(&model), FIndex(index) {}

  std::string Caption() const override { return Text(rcTitle); }
  // text is the result's title, which the row reads from the result. The
  // list refreshes the row whenever the title or the main address changed,
  // so their sort keys go; the next sort makes them again.
  void SetCaption(const std::string&) override {
    DropKey(rcTitle);
    DropKey(rcUrl);
    // The result list rewrites the caption on every refresh, also when only
    // the result's marks or score changed, so the whole row is redrawn.
    FModel->RowChanged(*this, rcTitle, kResultColumnCount - 1);
  }

  int ColumnCount() const override { return FColumnCount; }
  void AddColumn() override {
    if (FColumnCount < rcRelevance) ++FColumnCount;
  }
  std::string Column(int index) const override {
    return index >= 0 && index < FColumnCount ? Text(index + 1) : std::string();
  }
  void SetColumn(int index, const std::string& text) override {
    if (index < 0 || index >= FColumnCount) return;
    // Column 0 is the main address, read from the result.
    if (index > 0) {
      std::string& column = FColumns[static_cast<std::size_t>(index - 1)];
      if (column == text) return;
      column = text;
    }
    if (index + 1 < kKeyedColumns) DropKey(index + 1);
    FModel->RowChanged(*this, index + 1, index + 1);
  }

  void SetImage(int image) override {
    if (image == FImage) return;
    FImage = image;
    FModel->RowChanged(*this, rcTitle, rcTitle);
  }

  void Unbind() override { FResult = nullptr; }
  // May destroy this row; nothing touches it afterwards.
  void Delete() override { FModel->RowDeleted(*this); }

  ResultsModel* FModel;
  results::tUrlResult* FResult = nullptr;
  int FIndex;
  bool FDead = false;  // deleted inside a batch, leaves at the batch's end
  int FImage = results::csUnchecked;
  int FColumnCount = 0;
  std::array<std::string, rcRelevance - rcEngine + 1> FColumns;  // engines, date, relevance

  // The text the row shows in a column from title to relevance.
  const std::string& Text(int column) const {
    static const std::string kNone;
    if (column == rcTitle) return FResult ? FResult->Title : kNone;
    if (column > FColumnCount) return kNone;
    if (column == rcUrl) return FResult ? FResult->MainUrl() : kNone;
    return FColumns[static_cast<std::size_t>(column - rcEngine)];
  }

  // Sort keys of the columns sorted by locale (title, URL, engine), made by
  // the first sort that needs them and dropped when the text changes, so
  // turning a sort over is cheap. Held apart from the row: a row that was
  // never sorted pays one pointer.
  static constexpr int kKeyedColumns = rcEngine + 1;
  using SortKeys = std::array<std::optional<std::string>, kKeyedColumns>;
  std::unique_ptr<SortKeys> FKeys;

  void DropKey(int column) {
    if (FKeys) (*FKeys)[static_cast<std::size_t>(column)].reset();
  }
  void DropKeys() { FKeys.reset(); }
  bool HasKey(int column) const {
    return FKeys && (*FKeys)[static_cast<std::size_t>(column)].has_value();
  }
  void SetKey(int column, const std::string& key) {
    if (!FKeys) FKeys = std::make_unique<SortKeys>();
    (*FKeys)[static_cast<std::size_t>(column)] = key;
  }
  // The key of the column's text, made from text (the column's text) when
  // there is none.
  const std::string& Key(int column, LocaleSortKeys& maker, const std::string* text) {
    if (!FKeys) FKeys = std::make_unique<SortKeys>();
    std::optional<std::string>& key = (*FKeys)[static_cast<std::size_t>(column)];
    if (!key) key.emplace(maker.Key(text ? *text : Text(column)));
    return *key;
  }
};

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {
  for (int column = 0; column < kResultColumnCount; ++column)
    FHeaders[column] = QString::number(kResultColumnTexts[column]);
}

ResultsModel::~ResultsModel() {
  for (auto& row : FRows)
    if (row->FResult && row->FResult->ListItem() == row.get()) row->FResult->BindRow(nullptr);
}

void ResultsModel::SetResultsList(results::tResultsList* list) {
  FListening.Reset();
  Clear();
  FList = list;
  if (list)
    FListening += list->OnResultAdded.Subscribe(
        [this](results::tUrlResult& result) { AppendResult(result); });
}

void ResultsModel::SetHeaderTexts(const lang::tALanglist& lang) {
  for (int column = 0; column < kResultColumnCount; ++column)
    FHeaders[column] = FromUtf8(lang.CaptionText(kResultColumnTexts[column]));
  emit headerDataChanged(Qt::Horizontal, 0, kResultColumnCount - 1);
}

void ResultsModel::SetDisplayOptions(const ResultDisplayOptions& options) {
  FOptions = options;
  if (!FRows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kResultColumnCount - 1));
}

std::unique_ptr<ResultRow> ResultsModel::MakeRow(int index) {
  return std::make_unique<ResultRow>(*this, index);
}

void ResultsModel::Fill(const ProgressCallback& progress) {
  beginResetModel();
  for (auto& row : FRows)
    if (row->FResult && row->FResult->ListItem() == row.get()) row->FResult->BindRow(nullptr);
  FRows.clear();
  FDeadRows = 0;
  FKeyKinds.fill(KeyKind::None);
  if (FList) {
    const int count = FList->Count();
    const int step = std::max(1, count / 100);
    FRows.reserve(static_cast<std::size_t>(count));
    FQuiet = true;
    for (int i = 0; i < count; ++i) {
      if (progress && i % step == 0) progress(i, count);
      results::tUrlResult* result = FList->Items(i);
      if (!result || !Shows(*result)) continue;
      auto row = MakeRow(static_cast<int>(FRows.size()));
      row->FResult = result;
      ResultRow* bound = row.get();
      FRows.push_back(std::move(row));
      result->BindRow(bound);
    }
    FQuiet = false;
  }
  endResetModel();
  emit rowCountChanged(rowCount());
}

void ResultsModel::Clear() {
  if (FRows.empty()) return;
  beginResetModel();
  for (auto& row : FRows)
    if (row->FResult && row->FResult->ListItem() == row.get()) row->FResult->BindRow(nullptr);
  FRows.clear();
  FDeadRows = 0;
  FKeyKinds.fill(KeyKind::None);
  endResetModel();
  emit rowCountChanged(0);
}

bool ResultsModel::Shows(const results::tUrlResult& result) { return result.Visible(); }

int ResultsModel::AppendResult(results::tUrlResult& result) {
  const int shown = RowOf(&result);
  if (shown >= 0 || !Shows(result)) return shown;
  const int index = static_cast<int>(FRows.size());
  beginInsertRows(QModelIndex(), index, index);
  auto row = MakeRow(index);
  row->FResult = &result;
  ResultRow* bound = row.get();
  FRows.push_back(std::move(row));
  FQuiet = true;
  result.BindRow(bound);
  FQuiet = false;
  endInsertRows();
  emit rowCountChanged(rowCount());
  return index;
}

results::tUrlResult* ResultsModel::ResultAt(int row) const {
  if (row < 0 || row >= static_cast<int>(FRows.size())) return nullptr;
  return FRows[static_cast<std::size_t>(row)]->FResult;
}

int ResultsModel::RowOf(const results::tUrlResult* result) const {
  if (!result) return -1;
  const auto* row = dynamic_cast<const ResultRow*>(result->ListItem());
  if (!row || row->FModel != this || row->FDead) return -1;
  return row->FIndex;
}

void ResultsModel::BeginBatch() { ++FBatchDepth; }

void ResultsModel::EndBatch() {
  if (FBatchDepth == 0) return;
  if (--FBatchDepth == 0 && FDeadRows > 0) RemoveDeadRows();
}

void ResultsModel::Renumber(int from) {
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < FRows.size(); ++i)
    FRows[i]->FIndex = static_cast<int>(i);
}

void ResultsModel::RemoveDeadRows() {
  // A few runs of removed rows leave one by one, so the view keeps its
  // selection and scroll position; many scattered removals reset the model
  // once instead of shifting the rows once per run.
  constexpr int kMaxRuns = 16;
  std::vector<std::pair<int, int>> runs;  // first, last
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i) {
    if (!FRows[static_cast<std::size_t>(i)]->FDead) continue;
    if (!runs.empty() && runs.back().second == i - 1)
      runs.back().second = i;
    else
      runs.emplace_back(i, i);
    if (static_cast<int>(runs.size()) > kMaxRuns) break;
  }
  if (static_cast<int>(runs.size()) <= kMaxRuns) {
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      beginRemoveRows(QModelIndex(), it->first, it->second);
      FRows.erase(FRows.begin() + it->first, FRows.begin() + it->second + 1);
      Renumber(it->first);
      endRemoveRows();
    }
  } else {
    beginResetModel();
    std::erase_if(FRows, [](const std::unique_ptr<ResultRow>& row) { return row->FDead; });
    Renumber(0);
    endResetModel();
  }
  FDeadRows = 0;
  emit rowCountChanged(rowCount());
}

void ResultsModel::RowChanged(ResultRow& row, int firstColumn, int lastColumn) {
  if (FQuiet || row.FDead) return;
  emit dataChanged(index(row.FIndex, firstColumn), index(row.FIndex, lastColumn));
}

void ResultsModel::RowDeleted(ResultRow& row) {
  if (row.FDead) return;
  row.FResult = nullptr;
  if (FBatchDepth > 0) {
    row.FDead = true;
    ++FDeadRows;
    return;
  }
  const int index = row.FIndex;
  beginRemoveRows(QModelIndex(), index, index);
  FRows.erase(FRows.begin() + index);  // destroys row
  Renumber(index);
  endRemoveRows();
  emit rowCountChanged(rowCount());
}

void ResultsModel::MakeKeys(int column, const std::vector<const std::string*>& texts,
                            const QLocale& locale, LocaleSortKeys& keyMaker) {
  // Making the keys is most of a first sort of a long list: past a few thousand rows they
  // are made on several threads, each with a collator of its own, each row by one thread.
  constexpr std::size_t kRowsPerThread = 20000;
  const std::size_t rows = FRows.size();
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min({cores, std::size_t{8}, rows / kRowsPerThread + 1});
  auto makeRange = [this, column, &texts](std::size_t from, std::size_t to, LocaleSortKeys& maker) {
    for (std::size_t i = from; i < to; ++i) {
      PrefetchTextAhead(texts, i, to, 0, [](std::size_t at) { return at; });
      FRows[i]->Key(column, maker, texts[i]);
    }
  };
  if (workers < 2) {
    makeRange(0, rows, keyMaker);
    return;
  }
  const std::size_t share = (rows + workers - 1) / workers;
  // The collators are opened here, before any thread runs: the locale is read on one thread.
  std::vector<std::unique_ptr<LocaleSortKeys>> makers;
  for (std::size_t w = 1; w < workers; ++w)
    makers.push_back(std::make_unique<LocaleSortKeys>(locale));
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < workers; ++w) {
    const std::size_t from = std::min(rows, w * share);
    const std::size_t to = std::min(rows, from + share);
    threads.emplace_back(
        [&makeRange, &makers, w, from, to] { makeRange(from, to, *makers[w - 1]); });
  }
  makeRange(0, std::min(rows, share), keyMaker);
  for (std::thread& thread : threads) thread.join();
}

bool ResultsModel::MakeTableKeys(int column, std::vector<const std::string*>& texts,
                                 const LocaleSortKeys& keyMaker) {
  KeyKind& kind = FKeyKinds[static_cast<std::size_t>(column)];
  if (kind == KeyKind::Collator || !keyMaker.HasTable()) return false;
  std::string key;
  const std::size_t rows = FRows.size();
  for (std::size_t i = 0; i < rows; ++i) {
    PrefetchTextAhead(texts, i, rows, 0, [](std::size_t at) { return at; });
    if (!texts[i]) continue;
    if (!keyMaker.TableKey(*texts[i], key)) {
      // A text beyond ASCII: table keys and the collator's never meet in one
      // column, so every row of it is keyed again by the collator.
      for (std::size_t j = 0; j < rows; ++j) {
        FRows[j]->DropKey(column);
        texts[j] = &FRows[j]->Text(column);
      }
      kind = KeyKind::Collator;
      return false;
    }
    FRows[i]->SetKey(column, key);
  }
  kind = KeyKind::Table;
  return true;
}

void ResultsModel::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= kResultColumnCount || FRows.size() < 2) return;
  const int count = static_cast<int>(FRows.size());
  std::vector<int> order;
  if (column == rcScore) {
    // Read from the results once: the score is kept there, not in the row.
    std::vector<std::pair<long long, int>> scores(FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i)
      if (const results::tUrlResult* r = FRows[i]->FResult)
        scores[i] = {results::ScoreKey(r->ShownScore()), r->Relevance};
    order = StableOrder(
        count,
        [&](int a, int b) {
          const auto& x = scores[static_cast<std::size_t>(a)];
          const auto& y = scores[static_cast<std::size_t>(b)];
          return results::CompareScoreKeys(x.first, x.second, y.first, y.second);
        },
        ascending);
  } else if (column == rcDate) {
    std::vector<double> days(FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i)
      days[i] = FRows[i]->FResult ? FRows[i]->FResult->Date : 0;
    order = StableOrder(
        count, [&](int a, int b) { return CompareDays(days[a], days[b]); }, ascending);
  } else if (column == rcRelevance) {
    std::vector<int> values(FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i)
      values[i] = RelevanceOfText(FRows[i]->Text(rcRelevance));
    order = StableOrder(
        count,
        [&](int a, int b) { return values[a] < values[b] ? -1 : (values[a] > values[b] ? 1 : 0); },
        ascending);
  } else {
    // Case-sensitive comparison in the user's locale, through sort keys
    // made once per row rather than once per comparison.
    const QLocale locale;
    if (locale != FKeyLocale) {
      for (auto& row : FRows) row->DropKeys();
      FKeyKinds.fill(KeyKind::None);
      FKeyLocale = locale;
    }
    LocaleSortKeys keyMaker{locale};
    if (keyMaker.Binary()) {
      // UTF-8 bytes compare in code point order: the C locale's order.
      std::vector<const std::string*> texts;
      texts.reserve(FRows.size());
      for (const auto& row : FRows) texts.push_back(&row->Text(column));
      order = StableOrderOfBytes(texts, ascending);
    } else {
      // The texts still without a key are looked up first in a loop of
      // their own: the reads through each row to its result then overlap
      // instead of waiting one by one between the keys being made.
      std::vector<const std::string*> texts(FRows.size(), nullptr);
      for (std::size_t i = 0; i < FRows.size(); ++i)
        if (!FRows[i]->HasKey(column)) texts[i] = &FRows[i]->Text(column);
      if (!MakeTableKeys(column, texts, keyMaker)) {
        MakeKeys(column, texts, locale, keyMaker);
        FKeyKinds[static_cast<std::size_t>(column)] = KeyKind::Collator;
      }
      std::vector<const std::string*> keys;
      keys.reserve(FRows.size());
      for (std::size_t i = 0; i < FRows.size(); ++i)
        keys.push_back(&FRows[i]->Key(column, keyMaker, texts[i]));
      order = StableOrderOfBytes(keys, ascending);
    }
  }

  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newRowOf(FRows.size());
  for (int position = 0; position < count; ++position)
    newRowOf[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])] = position;
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before)
    after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
  std::vector<std::unique_ptr<ResultRow>> sorted;
  sorted.reserve(FRows.size());
  for (int from : order) sorted.push_back(std::move(FRows[static_cast<std::size_t>(from)]));
  FRows = std::move(sorted);
  Renumber(0);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(FRows.size())) return {};
  const ResultRow& row = *FRows[static_cast<std::size_t>(index.row())];
  if (row.FDead) return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == rcScore) return row.FResult ? ScoreText(row.FResult->ShownScore()) : QString();
      return FromUtf8(row.Text(column));
    case Qt::DecorationRole:
      if (column == rcTitle) return pictures::RowPicture(row.FImage);
      return {};
    case Qt::FontRole:
      if (FOptions.UseExtList && FOptions.NewItemsBold && row.FResult && row.FResult->IsNew()) {
        QFont font = FOptions.Font;
        font.setBold(true);
        return font;
      }
      return {};
    case Qt::ForegroundRole:
      if (FOptions.UseExtList && FOptions.NewItemsColor.isValid() && row.FResult &&
          row.FResult->IsNew())
        return FOptions.NewItemsColor;
      return {};
    case Qt::ToolTipRole:
      if (FOptions.ShowItemHint && row.FResult) return FromUtf8(row.FResult->SummaryText());
      return {};
    default:
      return {};
  }
}

bool ResultsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != rcTitle) return false;
  if (index.row() >= static_cast<int>(FRows.size())) return false;
  ResultRow& row = *FRows[static_cast<std::size_t>(index.row())];
  const QByteArray text = value.toString().toUtf8();
  // An empty title is refused; the old one stays.
  if (text.isEmpty() || !row.FResult || row.FDead) return false;
  row.FResult->SetTitle(text.toStdString());
  row.SetCaption(row.FResult->Title);
  return true;
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
  if (index.isValid() && index.column() == rcTitle) flags |= Qt::ItemIsEditable;
  return flags;
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kResultColumnCount)
    return FHeaders[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

bool ResultsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role) {
  if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) ||
      section < 0 || section >= kResultColumnCount)
    return false;
  FHeaders[section] = value.toString();
  emit headerDataChanged(Qt::Horizontal, section, section);
  return true;
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
  SortByColumn(column, order == Qt::AscendingOrder);
}

}  // namespace trawler::ui
