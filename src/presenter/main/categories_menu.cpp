/*
 * Builds the Categories submenu from the user's categories and the site categories. Each group is
 * sorted on its own, copied into menu entries with captions of title and key, and the two groups
 * are joined by one separator. The column breaks are marked last, over the whole list.
 */
#include "presenter/main/categories_menu.h"

#include <algorithm>

#include "support/text/case_folding.h"
#include "support/text/integer_text.h"

namespace trawler::presenter {

namespace {

// Keys that both read as numbers of 0 or more, and differ, compare by value, so "3" comes before
// "12". In every other case, such as "u0", a negative value or equal numbers, they compare as text
// ignoring case.
bool KeyLess(const std::string &a, const std::string &b) {
  constexpr int kNotNumber = -1;
  const int na = text::IntOfText(a, kNotNumber);
  const int nb = text::IntOfText(b, kNotNumber);
  if (na >= 0 && nb >= 0 && na != nb) return na < nb;
  return text::CompareTextIgnoreCase(a, b) < 0;
}

void SortChoices(std::vector<CategoryChoice> &choices, CategorySort sort) {
  // A stable sort keeps the order the caller gave for entries that compare equal.
  std::stable_sort(choices.begin(), choices.end(),
                   [sort](const CategoryChoice &a, const CategoryChoice &b) {
                     if (sort == CategorySort::ByCategory) return KeyLess(a.Key, b.Key);
                     return text::CompareTextIgnoreCase(a.Title, b.Title) < 0;
                   });
}

void Append(std::vector<CategoryMenuEntry> &entries, const std::vector<CategoryChoice> &choices) {
  for (const CategoryChoice &choice : choices) {
    CategoryMenuEntry entry;
    entry.Key = choice.Key;
    // Title "News" with key "12" gives "News (12)".
    entry.Caption = choice.Title + " (" + choice.Key + ")";
    entry.Hint = choice.Hint;
    entries.push_back(std::move(entry));
  }
}

}  // namespace

void BreakColumns(std::vector<CategoryMenuEntry> &entries, int itemsPerColumn) {
  if (itemsPerColumn <= 0) return;
  int count = 0;
  for (CategoryMenuEntry &entry : entries) {
    entry.NewColumn = false;
    // Example with 2 per column: A and B count 1 and 2, and C starts a new column with the count
    // back at 1. A separator is never a column's first entry: it only adds to the count, and the
    // next entry after it starts the column.
    if (count >= itemsPerColumn && !entry.Separator) {
      entry.NewColumn = true;
      count = 1;
    } else {
      ++count;
    }
  }
}

std::vector<CategoryMenuEntry> BuildCategoryMenu(std::vector<CategoryChoice> user,
                                                 std::vector<CategoryChoice> sites,
                                                 CategorySort sort, int itemsPerColumn) {
  SortChoices(user, sort);
  SortChoices(sites, sort);
  std::vector<CategoryMenuEntry> entries;
  Append(entries, user);
  // The separator only divides two groups, so it is left out when the user has no categories.
  if (!user.empty()) entries.push_back(CategoryMenuEntry{true, false, {}, {}, {}});
  Append(entries, sites);
  BreakColumns(entries, itemsPerColumn);
  return entries;
}

}  // namespace trawler::presenter
