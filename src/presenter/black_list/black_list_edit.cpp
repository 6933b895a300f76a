/*
 * Rules of the black-list tab that need no widget, working on tResultsList's shown black list,
 * where row i is BlackItems(i). URLs are compared ignoring case, and edited URLs are also
 * lowercased. Adding clipboard lines and removing rows each go through ChangeBlackLists, so a
 * batch is one change.
 */
#include "presenter/black_list/black_list_edit.h"

#include <algorithm>

#include "results/results_list.h"
#include "support/text/case_folding.h"

namespace trawler::presenter {

namespace {

std::string_view Trimmed(std::string_view line) {
  // Also strips carriage returns, so Windows line ends such as "a\r\n" give "a".
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<std::string> EditedBlackUrl(const results::tResultsList &list, int row,
                                          std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The lowercased text is both what FindBlack checks and what is stored.
  std::string lower = text::LowerText(text);
  if (list.FindBlack(lower, false, row) >= 0) return std::nullopt;
  return lower;
}

int BlackRowOf(const results::tResultsList &list, std::string_view url) {
  for (int i = 0; i < list.BlackCount(); ++i)
    if (text::SameTextIgnoreCase(list.BlackItems(i)->Url(), url)) return i;
  return -1;
}

std::vector<std::string> ClipboardBlackLines(const results::tResultsList &list,
                                             std::string_view clipboard) {
  std::vector<std::string> lines;
  while (!clipboard.empty()) {
    // The last line may lack a newline; find then returns npos, which min caps at the remaining
    // size.
    const std::size_t end = std::min(clipboard.find('\n'), clipboard.size());
    const std::string_view line = Trimmed(clipboard.substr(0, end));
    // For "a\nb" the first pass drops 2 characters, the second min(2, 1) = 1, leaving the view
    // empty so the loop ends.
    clipboard.remove_prefix(std::min(end + 1, clipboard.size()));
    if (line.empty() || BlackRowOf(list, line) >= 0) continue;
    // Among lines differing only in case, the first one is kept: "A" then "a" gives only "A".
    const bool taken = std::any_of(lines.begin(), lines.end(), [&](const std::string &earlier) {
      return text::SameTextIgnoreCase(earlier, line);
    });
    if (!taken) lines.emplace_back(line);
  }
  return lines;
}

int AddClipboardLines(results::tResultsList &list, const std::vector<std::string> &lines) {
  const bool permanent = list.ShowsPermanent();
  list.ChangeBlackLists([&] {
    for (const std::string &line : lines) list.AddBlack(line, true, permanent);
  });
  return static_cast<int>(lines.size());
}

int RemoveBlackRows(results::tResultsList &list, std::vector<int> rows, bool toPermanent) {
  // Sorting, removing duplicates and dropping rows out of range turn {3, 1, 3, -1, 9} on 5 rows
  // into {1, 3}.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](int row) { return row < 0 || row >= list.BlackCount(); }),
             rows.end());
  if (rows.empty()) return -1;
  results::tUrlList &shown = list.BlackList();
  list.ChangeBlackLists([&] {
    // Last first, so the rows not yet handled keep their positions.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      if (toPermanent) {
        // A row whose item is null is skipped.
        if (results::tUrlItem *entry = shown.Items(*row)) list.MoveToPermanent(*entry);
      } else {
        shown.Delete(*row);
      }
    }
  });
  // The smallest valid row, e.g. 1 for {1, 3}.
  return rows.front();
}

int RowAfterRemoval(int firstRemoved, int rowCount) {
  // Removing row 4 of 5 leaves 4 rows, so -1; removing row 1 keeps 1 selected.
  return firstRemoved >= 0 && firstRemoved < rowCount ? firstRemoved : -1;
}

}  // namespace trawler::presenter
