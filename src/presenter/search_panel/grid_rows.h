#pragma once
// The rows of the advanced search parameter grid: what each row is for, how its value is
// edited, and the texts it shows. No widgets here; the window turns rows into grid lines.

#include <string>
#include <vector>

namespace trawler::presenter {

// A row's kind: which setting its value edits. The numbers are stored nowhere, but they
// are the row tags the rest of the window knows.
enum class GridKind : int {
  Category = 2,
  Keywords = 3,
  MatchMode = 4,
  Sort = 5,
  Language = 6,
  Charset = 7,
  DateFrom = 8,
  DateBefore = 9,
  LangFrom = 10,
  LangTo = 11,
  NewsGroup = 12,
  NewsSubject = 13,
  SubWhere = 15,
  InTitles = 16,
  InLinks = 17,
  InDescriptions = 18,
  Country = 19,
  City = 20,
  LastName = 21,
  Phone = 22,
  Street = 23,
  House = 24,
  Room = 25,
  NewsAuthor = 26,
  SubRegion = 27,
  UseRegExp = 28,
};

enum class GridEditMode { Simple, PickList, Ellipsis };

struct GridRow {
  GridKind Kind = GridKind::Category;
  std::string Label;
  std::string Value;
  GridEditMode EditMode = GridEditMode::Simple;
  bool ReadOnly = false;  // a pick list that takes only its own entries; an ellipsis row
  std::vector<std::string> PickList;
  int DropDownRows = 8;
};

// The interface text whose caption labels a row of this kind and whose hint is its tip.
int GridKindString(GridKind kind);

// The interface text whose hint is the row's tip; 0 for the rows that have none.
int GridKindHintString(GridKind kind);

// True for the kinds whose setting holds the index of the value in the row's list rather
// than its text.
bool GridKindStoresIndex(GridKind kind);

}  // namespace trawler::presenter
