/*
 * Tests the black-list editing helpers on a tResultsList: editing a row's address, adding lines
 * from the clipboard, removing rows or moving temporary ones to permanent, and finding the row to
 * select afterwards. Addresses are compared without regard to letter case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/black_list/black_list_edit.h"
#include "results/results_list.h"

namespace trawler::presenter {
namespace {

// Collects the addresses in row order as BlackItems numbers them.
std::vector<std::string> Urls(results::tResultsList &list) {
  std::vector<std::string> urls;
  for (int i = 0; i < list.BlackCount(); ++i) urls.push_back(list.BlackItems(i)->Url());
  return urls;
}

TEST(BlackListEdit, EditIsLowercasedAndNeverASecondCopy) {
  results::tResultsList list;
  list.AddBlack("h://a.lan/", true, true);
  list.AddBlack("h://old.lan/", true, true);
  // Row 1 edited to another row's address in other letters: refused, the old one stays.
  EXPECT_EQ(EditedBlackUrl(list, 1, "H://A.lan/"), std::nullopt);
  EXPECT_EQ(EditedBlackUrl(list, 1, "H://B.lan/"), "h://b.lan/");
  // An empty edit is refused as well.
  EXPECT_EQ(EditedBlackUrl(list, 1, ""), std::nullopt);
  // A row may keep its own address in other letters.
  EXPECT_EQ(EditedBlackUrl(list, 0, "H://A.LAN/"), "h://a.lan/");
}

// The text is split on LF or CR LF, each line is trimmed and empty lines are dropped. A line that
// repeats an earlier one or an existing row in other letters is left out, and the kept lines keep
// their own case.
TEST(BlackListEdit, ClipboardLinesMatchingARowOrAnEarlierLineAreLeftOut) {
  results::tResultsList list;
  list.AddBlack("h://held.lan/", false, true);
  const auto lines =
      ClipboardBlackLines(list, "H://A.lan/\r\nh://a.lan/\n\n  *.ads.lan \nH://HELD.lan/\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"H://A.lan/", "*.ads.lan"}));
  EXPECT_EQ(AddClipboardLines(list, lines), 2);
  EXPECT_EQ(Urls(list), (std::vector<std::string>{"h://held.lan/", "H://A.lan/", "*.ads.lan"}));
  // Entries from the clipboard are in force.
  EXPECT_TRUE(list.BlackItems(1)->Checked());
  EXPECT_TRUE(list.IsBlack("h://a.lan/page"));
}

TEST(BlackListEdit, RemovingRowsSelectsTheRowNowInTheirPlace) {
  results::tResultsList list;
  for (const char *url : {"a", "b", "c", "d", "e"}) list.AddBlack(url, false, true);
  // The duplicate 3 removes only one row. The call returns the lowest removed row, and -1 when no
  // row given is in range.
  EXPECT_EQ(RemoveBlackRows(list, {3, 1, 3}, false), 1);
  EXPECT_EQ(Urls(list), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(RowAfterRemoval(1, list.BlackCount()), 1);  // "c"
  EXPECT_EQ(RemoveBlackRows(list, {2}, false), 2);
  EXPECT_EQ(RowAfterRemoval(2, list.BlackCount()), -1);  // the list ended
  EXPECT_EQ(RemoveBlackRows(list, {7}, false), -1);
}

TEST(BlackListEdit, MoveToPermanentTakesTheSelectedTemporaryEntries) {
  results::tResultsList list;
  list.AddBlack("p", true, true);
  list.AddBlack("t1", true, false);
  list.AddBlack("t2", false, false);
  list.ShowBlackList(false);
  // The second argument true moves the selected rows instead of deleting them. After the move no
  // temporary entry is left, the moved entries follow p, and BlackRowOf finds "T1" regardless of
  // case.
  EXPECT_EQ(RemoveBlackRows(list, {0, 1}, true), 0);
  EXPECT_EQ(list.TemporaryCount(), 0);
  list.ShowBlackList(true);
  EXPECT_EQ(Urls(list), (std::vector<std::string>{"p", "t2", "t1"}));
  EXPECT_EQ(BlackRowOf(list, "T1"), 2);
}

}  // namespace
}  // namespace trawler::presenter
