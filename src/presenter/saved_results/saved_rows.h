#pragma once
// The rows of the saved-results list and its rules that need no widget: the columns, the
// order a header click gives, which menu entries are offered, and whether a rename may go.

#include <string>
#include <string_view>
#include <vector>

#include "support/text/dates.h"

namespace trawler::results {
class tUPResultsList;
}

namespace trawler::presenter {

enum SavedColumn { scName = 0, scKeywords, scCategory, scDate, scCount, kSavedColumnCount };

// The interface text numbers of the column headers.
inline constexpr int kSavedColumnTags[kSavedColumnCount] = {347, 121, 119, 348, 349};

struct SavedRow {
  std::string Name;  // the file's full path
  std::string Keywords;
  std::string Category;
  text::TDateTime Date = 0;  // 0: no date
  std::string DateText;      // the locale's short date; empty without a date
  int Count = 0;
};

// One row per catalogue item, in catalogue order.
std::vector<SavedRow> SavedRowsOf(const results::tUPResultsList &catalogue);

// The comparison of a header click (always ascending): names and keywords as texts ignoring
// case; categories as integers (a number before a text, two texts ignoring case); dates so
// that the latest search comes first and rows without a date last; counts so that larger
// counts come first. Negative when a goes before b.
int CompareSavedRows(const SavedRow &a, const SavedRow &b, SavedColumn column);

// Sorts the rows by the column, keeping the order of rows that compare equal.
void SortSavedRows(std::vector<SavedRow> &rows, SavedColumn column);

struct SavedMenuStates {
  bool Open = false;  // also Add to current results
  bool Rename = false;
  bool Delete = false;
};

// When the menu opens: Delete needs a selected row; Open and Add to current results also
// need the search to be idle (aSearch enabled); Rename exactly one selected row.
SavedMenuStates SavedMenuStatesFor(int selectedRows, bool searchEnabled);

enum class RenameCheck { Unchanged, Taken, Go };

// A new name that differs from the old one only in letter case changes nothing; a name the
// catalogue already holds is refused (message 56).
RenameCheck CheckRename(const results::tUPResultsList &catalogue, const std::string &oldName,
                        const std::string &newName);

}  // namespace trawler::presenter
