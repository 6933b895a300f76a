#pragma once
// The rules of the black-list tab that need no widget: what an in-place edit stores, which
// clipboard lines become entries, where the new entry "http://" goes, and which row is
// selected after rows were removed. Row i always stands for entry i of the list shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::results {
class tResultsList;
}

namespace trawler::presenter {

// The caption of the entry Add makes for the user to edit.
inline constexpr std::string_view kNewBlackEntry = "http://";

// The URL an edit of row `row` stores: the new text lowercased, unless it is empty or
// another entry of the shown list already holds it. None: the row keeps its old URL.
std::optional<std::string> EditedBlackUrl(const results::tResultsList &list, int row,
                                          std::string_view text);

// The row of the shown list whose URL is `url` ignoring case, or -1.
int BlackRowOf(const results::tResultsList &list, std::string_view url);

// The lines of a clipboard text that become new entries: each line trimmed, empty lines
// dropped, and a line that a row shows already - or an earlier line of the same text -
// compared ignoring case, left out.
std::vector<std::string> ClipboardBlackLines(const results::tResultsList &list,
                                             std::string_view clipboard);

// Adds the lines as checked entries of the shown list (one write of the stored list).
// Returns the number added.
int AddClipboardLines(results::tResultsList &list, const std::vector<std::string> &lines);

// Frees (or, with toPermanent, moves to the permanent list) the entries of the shown list
// at the given rows, in one change. Returns the first of those rows, -1 when none.
int RemoveBlackRows(results::tResultsList &list, std::vector<int> rows, bool toPermanent);

// The row to select after rows were removed from `firstRemoved` on: the row now there, or
// -1 when the list ends before it.
int RowAfterRemoval(int firstRemoved, int rowCount);

}  // namespace trawler::presenter
