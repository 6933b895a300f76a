// The small decisions of the result view: view mode from the filter
// buttons, the buttons' hints, which commands are offered, which row is
// selected after a Delete, and the font charset entries.

#include <gtest/gtest.h>

#include "presenter/result_view/filter_buttons.h"
#include "presenter/result_view/font_charsets.h"
#include "presenter/result_view/item_actions.h"
#include "results/results_list.h"
#include "support/lang/lang_list.h"

namespace trawler::presenter {
namespace {

TEST(ViewModeFromFilters, NewBeforeOldPlusDeleted) {
  struct Case {
    bool n, o, d;
    int mode;
  };
  for (const Case& c :
       {Case{false, false, false, 0}, Case{true, false, false, 1}, Case{false, true, false, 2},
        Case{true, true, false, 1}, Case{false, false, true, 4}, Case{true, false, true, 5},
        Case{false, true, true, 6}}) {
    EXPECT_EQ(ViewModeFromFilters(c.n, c.o, c.d), c.mode) << c.n << c.o << c.d;
  }
}

TEST(ComputeFilterButtons, HintsCarryTheCountsAndPictureShowsDeleted) {
  results::tResultsList list;
  lang::tALanglist lang;
  for (const char* url : {"http://a.lan/1", "http://a.lan/2", "http://a.lan/3"}) {
    list.CreateResult().AddUrl(url);
  }
  list.Recount();
  FilterButtonsState s = ComputeFilterButtons(list, lang);
  EXPECT_EQ(s.NewHint, "New links: 3");
  EXPECT_EQ(s.OldHint, "Old links: 0");
  EXPECT_EQ(s.DeletedHint, "Deleted: 0");
  EXPECT_EQ(s.DeletedPicture, 27);

  list.Items(0)->SetIsNew(false);
  list.Items(1)->SetDeleted(true);
  s = ComputeFilterButtons(list, lang);
  EXPECT_EQ(s.OldHint, "Old links: 1");
  EXPECT_EQ(s.DeletedHint, "Deleted: 1");
  EXPECT_EQ(s.DeletedPicture, 28);
}

// A count names the rows its button shows: a deleted result is no new or old link of the
// normal view, and the deleted view counts only its own. The counts follow every mark change,
// a freed result and a recount after a load.
TEST(ComputeFilterButtons, CountsAgreeWithTheRowsOfTheViewShown) {
  results::tResultsList list;
  lang::tALanglist lang;
  for (int i = 0; i < 6; ++i) list.CreateResult().AddUrl("http://a.lan/" + std::to_string(i));
  list.Items(0)->SetIsNew(false);
  list.Items(1)->SetDeleted(true);  // new and deleted
  list.Items(2)->SetDeleted(true);
  list.Items(2)->SetIsNew(false);  // old and deleted
  list.Items(3)->SetIsNew(false);
  list.Items(3)->SetDeleted(true);  // old and deleted, marked in the other order
  const auto rowsShown = [&list](int mode) {
    list.SetViewMode(mode);
    int rows = 0;
    for (int i = 0; i < list.Count(); ++i) rows += list.Items(i)->Visible() ? 1 : 0;
    return rows;
  };
  const auto expectAgreement = [&](const char* step) {
    for (bool deletedView : {false, true}) {
      const int extra = deletedView ? results::vmDeleted : 0;
      list.SetViewMode(extra);
      const FilterButtonsState s = ComputeFilterButtons(list, lang);
      EXPECT_EQ(s.NewHint, "New links: " + std::to_string(rowsShown(results::vmNewOnly + extra)))
          << step << deletedView;
      EXPECT_EQ(s.OldHint, "Old links: " + std::to_string(rowsShown(results::vmOldOnly + extra)))
          << step << deletedView;
      EXPECT_EQ(s.DeletedHint, "Deleted: " + std::to_string(rowsShown(results::vmDeleted))) << step;
    }
  };
  expectAgreement("marked");
  EXPECT_EQ(list.NewCountIn(false), 2);
  EXPECT_EQ(list.OldCountIn(true), 2);
  list.Items(1)->SetIsNew(false);
  expectAgreement("deleted turned old");
  list.Items(2)->SetDeleted(false);
  expectAgreement("undeleted");
  list.FreeResult(list.Items(3));
  expectAgreement("freed");
  list.Recount();
  expectAgreement("recounted");
}

TEST(ComputeItemActions, FollowsSelectionCountAndDeletedView) {
  struct Case {
    int selected;
    bool deletedView;
    bool any, one, undelete;
  };
  for (const Case& c : {Case{0, false, false, false, false}, Case{1, false, true, true, false},
                        Case{2, false, true, false, false}, Case{1, true, true, true, true},
                        Case{3, true, true, false, false}}) {
    const ItemActionStates s = ComputeItemActions(c.selected, c.deletedView);
    const bool any[] = {s.Open,          s.Delete,  s.MassDelete, s.Check, s.MarkChecked,
                        s.MarkUnchecked, s.MarkNew, s.MarkOld,    s.Copy};
    const bool one[] = {s.OpenWith, s.AddToTemporaryBlackList, s.AddToPermanentBlackList,
                        s.Properties, s.ShowHigherLower};
    for (bool b : any) EXPECT_EQ(b, c.any) << c.selected;
    for (bool b : one) EXPECT_EQ(b, c.one) << c.selected;
    EXPECT_EQ(s.Undelete, c.undelete) << c.selected << c.deletedView;
    EXPECT_TRUE(s.SelectAll);
  }
  EXPECT_TRUE(UndeleteOnMenuOpen(true, true));
  EXPECT_FALSE(UndeleteOnMenuOpen(false, true));
  EXPECT_FALSE(UndeleteOnMenuOpen(true, false));
}

TEST(RowToSelectAfterDelete, SamePlaceOrNewLastRow) {
  struct Case {
    int before, rowsAfter;
    bool anySelected;
    int row;
  };
  for (const Case& c : {Case{4, 4, false, 3},  // the last row went: the new last row
                        Case{2, 4, false, 2},  // a middle row went: the row moved up into its place
                        Case{0, 5, false, 0}, Case{3, 0, false, -1}, Case{-1, 3, false, -1},
                        Case{1, 3, true, -1}, Case{7, 2, false, 1}}) {
    EXPECT_EQ(RowToSelectAfterDelete(c.before, c.rowsAfter, c.anySelected), c.row)
        << c.before << " " << c.rowsAfter;
  }
}

TEST(FontCharsets, TagsInOrderWithTheClassicNumbers) {
  ASSERT_EQ(FontCharsets().size(), 14u);
  for (int tag = 0; tag < 14; ++tag) EXPECT_EQ(FontCharsets()[tag].Tag, tag);
  EXPECT_EQ(FontCharsetOfTag(kCyrillicCharsetTag).PlatformNumber, 204);
  EXPECT_EQ(FontCharsetOfTag(kCyrillicCharsetTag).Script, tScript::Cyrillic);
  EXPECT_EQ(FontCharsetOfTag(kAnsiCharsetTag).PlatformNumber, 0);
  EXPECT_EQ(FontCharsetOfTag(99).Caption, "Default");
}

}  // namespace
}  // namespace trawler::presenter
