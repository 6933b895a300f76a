/*
 * Turns the saved-results catalogue into display rows and orders them by column. Each row keeps
 * both the raw date and its formatted text, and the date comparison uses the empty text to mean
 * "no date". Sorting is stable, so after a click on a second column, rows that tie there keep the
 * order of the previous sort. The menu states and the rename check depend only on their arguments
 * and the catalogue.
 */
#include "presenter/saved_results/saved_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "results/saved_results.h"
#include "support/text/case_folding.h"
#include "support/text/integer_text.h"

namespace trawler::presenter {

namespace {

int Sign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int CompareCategories(const std::string &a, const std::string &b) {
  // The smallest int marks a category that is not a number.
  constexpr int kNotNumber = std::numeric_limits<int>::min();
  const int x = text::IntOfText(a, kNotNumber), y = text::IntOfText(b, kNotNumber);
  // The subtraction is done in long long so extreme values cannot overflow. For example, "9"
  // against "10" gives -1, so 9 sorts first, whereas text order would put "10" first.
  if (x != kNotNumber && y != kNotNumber) return Sign(static_cast<long long>(x) - y);
  // A numeric category sorts before a text category.
  if (x != kNotNumber) return -1;
  if (y != kNotNumber) return 1;
  return text::CompareTextIgnoreCase(a, b);
}

int CompareDates(const SavedRow &a, const SavedRow &b) {
  // The later date sorts first: with a at 45000 and b at 44990, b minus a is -10, so the sign is
  // -1 and a goes first.
  if (!a.DateText.empty() && !b.DateText.empty())
    return Sign(static_cast<long long>(std::ceil(b.Date - a.Date)));
  // When only one row has a date, the difference of the text lengths puts the dated row first. Two
  // undated rows compare equal.
  return Sign(static_cast<long long>(b.DateText.size()) -
              static_cast<long long>(a.DateText.size()));
}

}  // namespace

std::vector<SavedRow> SavedRowsOf(const results::tUPResultsList &catalogue) {
  std::vector<SavedRow> rows;
  rows.reserve(static_cast<std::size_t>(catalogue.Count()));
  for (int i = 0; i < catalogue.Count(); ++i) {
    const results::tUPResult &item = *catalogue.Items(i);
    SavedRow row;
    row.Name = item.FileName;
    row.Keywords = item.Keywords;
    row.Category = item.Category;
    row.Date = item.Date;
    // A date of 0 leaves DateText empty, which CompareDates reads as "no date".
    if (item.Date > 0) row.DateText = text::FormatLocaleShortDate(item.Date);
    row.Count = item.Count;
    rows.push_back(std::move(row));
  }
  return rows;
}

int CompareSavedRows(const SavedRow &a, const SavedRow &b, SavedColumn column) {
  switch (column) {
    case scName:
      return text::CompareTextIgnoreCase(a.Name, b.Name);
    case scKeywords:
      return text::CompareTextIgnoreCase(a.Keywords, b.Keywords);
    case scCategory:
      return CompareCategories(a.Category, b.Category);
    case scDate:
      return CompareDates(a, b);
    case scCount:
      // a=5 and b=3 give 3-5=-2, so the larger count sorts first.
      return Sign(static_cast<long long>(b.Count) - a.Count);
    // Any other column value compares every pair as equal, so the sort leaves the rows as they
    // were.
    default:
      return 0;
  }
}

void SortSavedRows(std::vector<SavedRow> &rows, SavedColumn column) {
  // A stable sort keeps the earlier order of rows that compare equal.
  std::stable_sort(rows.begin(), rows.end(), [column](const SavedRow &a, const SavedRow &b) {
    return CompareSavedRows(a, b, column) < 0;
  });
}

SavedMenuStates SavedMenuStatesFor(int selectedRows, bool searchEnabled) {
  SavedMenuStates states;
  states.Delete = selectedRows > 0;
  // For example, 2 selected rows while a search runs enable only Delete.
  states.Open = selectedRows > 0 && searchEnabled;
  states.Rename = selectedRows == 1;
  return states;
}

RenameCheck CheckRename(const results::tUPResultsList &catalogue, const std::string &oldName,
                        const std::string &newName) {
  // An empty new name, or a change of letter case only such as "Set.twf" to "set.TWF", is treated
  // as no change.
  if (newName.empty() || text::SameTextIgnoreCase(oldName, newName)) return RenameCheck::Unchanged;
  if (catalogue.FindItem(newName)) return RenameCheck::Taken;
  return RenameCheck::Go;
}

}  // namespace trawler::presenter
