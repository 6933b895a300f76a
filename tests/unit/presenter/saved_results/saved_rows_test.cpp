/*
 * Checks the rules of the saved-results catalogue view. SortSavedRows orders rows by date,
 * category, count or name, SavedMenuStatesFor chooses the enabled commands from the selection
 * count and whether a search may start, and CheckRename judges a new name against a catalogue kept
 * in a scratch store. Rows are built by a local helper and compared by name only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/saved_results/saved_rows.h"
#include "results/saved_results.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

// Gives a row date text only for a positive date, so a row dated 0 keeps an empty DateText; 45000
// gives "d45000".
SavedRow Row(std::string name, std::string category, text::TDateTime date, int count) {
  SavedRow row;
  row.Name = std::move(name);
  row.Category = std::move(category);
  row.Date = date;
  if (date > 0) row.DateText = "d" + std::to_string(static_cast<int>(date));
  row.Count = count;
  return row;
}

std::vector<std::string> Names(const std::vector<SavedRow> &rows) {
  std::vector<std::string> names;
  for (const SavedRow &row : rows) names.push_back(row.Name);
  return names;
}

TEST(SavedRows, DateSortListsTheLatestFirstAndUndatedLast) {
  std::vector<SavedRow> rows = {Row("undated", "1", 0, 1), Row("old", "1", 40000, 1),
                                Row("new", "1", 45000, 1), Row("mid", "1", 42000, 1)};
  // Dated rows come in falling order (45000, 42000, 40000), and the row dated 0 comes after all of
  // them rather than first.
  SortSavedRows(rows, scDate);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"new", "mid", "old", "undated"}));
}

TEST(SavedRows, CategorySortIsNumericWithNumbersBeforeTexts) {
  std::vector<SavedRow> rows = {Row("news", "news", 0, 0), Row("ten", "10", 0, 0),
                                Row("Mp3", "Mp3", 0, 0), Row("two", "2", 0, 0)};
  // Numeric categories compare as numbers, so "2" comes before "10" though it sorts after it as
  // text; the text categories follow every number.
  SortSavedRows(rows, scCategory);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"two", "ten", "Mp3", "news"}));
}

TEST(SavedRows, CountSortListsLargerFirstAndNamesIgnoreCase) {
  std::vector<SavedRow> rows = {Row("b", "", 0, 5), Row("A", "", 0, 50), Row("c", "", 0, 7)};
  SortSavedRows(rows, scCount);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "c", "b"}));
  // Sorting again by name reorders the count order A, c, b into A, b, c.
  SortSavedRows(rows, scName);
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(SavedRows, MenuStates) {
  struct Case {
    int selected;
    bool searchEnabled, open, rename, remove;
  } cases[] = {
      {0, true, false, false, false},
      {1, true, true, true, true},
      {2, true, true, false, true},
      {1, false, false, true, true},  // a search runs: no opening
  };
  for (const Case &c : cases) {
    const SavedMenuStates s = SavedMenuStatesFor(c.selected, c.searchEnabled);
    EXPECT_EQ(s.Open, c.open);
    EXPECT_EQ(s.Rename, c.rename);
    EXPECT_EQ(s.Delete, c.remove);
  }
}

TEST(SavedRows, RenameToANameTheCatalogueHoldsIsRefused) {
  ScratchStore store;
  results::tUPResultsList catalogue(store.Store());
  catalogue.FindOrAddItem("/d/a.twf");
  catalogue.FindOrAddItem("/d/b.twf");
  // A different name the catalogue already holds is Taken, a name differing only in case is
  // Unchanged, and a name not held is Go.
  EXPECT_EQ(CheckRename(catalogue, "/d/a.twf", "/d/b.twf"), RenameCheck::Taken);
  EXPECT_EQ(CheckRename(catalogue, "/d/a.twf", "/d/A.TWF"), RenameCheck::Unchanged);
  EXPECT_EQ(CheckRename(catalogue, "/d/a.twf", "/d/c.twf"), RenameCheck::Go);
}

}  // namespace
}  // namespace trawler::presenter
