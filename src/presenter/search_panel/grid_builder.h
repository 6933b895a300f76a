#pragma once
// Building the rows of the advanced search parameter grid from the settings and the sites
// of the current category, and storing an edited row back into the settings.

#include <functional>
#include <string>
#include <vector>

#include "core/engine_list.h"
#include "presenter/search_panel/grid_rows.h"
#include "support/settings/defaults_list.h"
#include "support/text/dates.h"

namespace trawler::presenter {

// What the rows show besides the settings: texts of the language pack, the category's
// display name, the query history and the locale's short date format.
struct GridSources {
  std::function<std::string(int)> Caption;  // the caption part of an interface text
  std::vector<std::string> MatchModes;      // the match-mode list
  std::vector<std::string> YesNo;           // Yes, No for the three "search in" rows
  std::vector<std::string> RegExpYesNo;     // Yes, No for "use regular expressions"
  std::string CategoryName;
  std::vector<std::string> History;
  std::function<std::string(text::TDateTime)> FormatDate;
};

struct GridLayout {
  std::vector<GridRow> Rows;
  int FocusRow = 0;  // the row that becomes current when the grid takes the focus
};

// The rows for a web search or, with searchInRetrieved, for filtering the results held.
// Stored values that the lists do not hold are replaced, in the settings too.
GridLayout BuildGridRows(bool searchInRetrieved, settings::tDefaultsList &settings,
                         const core::TEngineList &engines, const GridSources &sources);

// Stores a row's new value text in its setting. True when the grid must be rebuilt: the
// match-mode row shows only while regular expressions are off.
bool StoreGridEdit(const GridRow &row, const std::string &value, settings::tDefaultsList &settings,
                   bool matchRowShown);

}  // namespace trawler::presenter
