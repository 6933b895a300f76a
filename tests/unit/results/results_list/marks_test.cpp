// New/old marks and the mark timer, view modes, the selection commands and
// black-listed hits arriving deleted.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/poll_event_loop.h"
#include "results/results_list.h"
#include "results_fixture.h"

namespace trawler::results {
namespace {

using namespace std::chrono_literals;
using testing::ExpectCountsMatchMarks;
using testing::Hit;
using testing::VisibleUrls;

// The fixture's members are destroyed in reverse order, so the list goes first, while the rows it
// may still write to and the loop it was given for its mark timer are both still alive.
class MarksTest : public ::testing::Test {
 protected:
  platform::PollEventLoop loop;
  testing::RowKeeper rows;  // outlives the list, as the view does
  tResultsList list{&loop};

  // AddHit only hands back a non-null Result for a result of its own, so every test passes a URL
  // that is not already in the list before dereferencing it.
  tUrlResult& Add(const std::string& url) { return *list.AddHit(Hit(url), false).Result; }
};

// ---- Mark timer

TEST_F(MarksTest, PositiveIntervalTurnsSelectedResultOldWhenTimerFires) {
  // Any positive interval makes selection start the mark timer instead of marking at once; the
  // wait the timer actually uses is the one the message below states.
  list.SetMarkInterval(4);
  tUrlResult& r = Add("http://a.lan/");
  testing::FakeRow& row = rows.Bind(r);

  r.SetSelected(true);
  EXPECT_TRUE(r.IsNew());
  EXPECT_EQ(list.MarkCandidate(), &r);
  EXPECT_TRUE(list.MarkTimerRunning());
  // 100 ms is well short of the timer's wait, so the result must still be new here and the counts
  // must still add up mid-wait.
  loop.runFor(100ms);
  EXPECT_TRUE(r.IsNew()) << "the timer waits 2000 ms";
  ExpectCountsMatchMarks(list);

  // runUntil drives the loop for up to 5 s; ASSERT stops the test there if the timer never fires,
  // rather than checking a state that was never reached.
  ASSERT_TRUE(loop.runUntil([&] { return !r.IsNew(); }, 5s));
  EXPECT_FALSE(list.MarkTimerRunning());
  // Turning old leaves the selection in place, and the bound row's image is redrawn as
  // csUnchecked.
  EXPECT_TRUE(r.Selected());
  EXPECT_EQ(row.image, csUnchecked);
  EXPECT_EQ(list.NewCount(), 0);
  EXPECT_EQ(list.OldCount(), 1);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, ZeroIntervalTurnsSelectedResultOldAtOnce) {
  list.SetMarkInterval(0);
  tUrlResult& r = Add("http://a.lan/");
  // Saved is set first so the test can show that the timer's own old-marking leaves it set,
  // whereas MarkSelected clears it.
  list.SetSaved(true);

  r.SetSelected(true);

  EXPECT_FALSE(r.IsNew());
  EXPECT_FALSE(list.MarkTimerRunning());
  EXPECT_TRUE(list.Saved()) << "automatic transitions leave Saved alone";
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, NegativeIntervalKeepsSelectedResultNew) {
  // A negative interval turns automatic marking off, so neither marking nor a timer follows
  // selection, even after the loop has run.
  list.SetMarkInterval(-1);
  tUrlResult& r = Add("http://a.lan/");

  r.SetSelected(true);
  loop.runFor(50ms);

  EXPECT_TRUE(r.IsNew());
  EXPECT_FALSE(list.MarkTimerRunning());
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, DeselectingTheCandidateStopsTheTimer) {
  // No interval is set, so the list's default one is in force, and it is one that starts the
  // timer.
  tUrlResult& r = Add("http://a.lan/");
  r.SetSelected(true);
  ASSERT_TRUE(list.MarkTimerRunning());

  r.SetSelected(false);

  EXPECT_EQ(list.MarkCandidate(), nullptr);
  EXPECT_FALSE(list.MarkTimerRunning());
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, SettingIntervalToZeroWhileTimerRunsTurnsCandidateOldAtOnce) {
  tUrlResult& r = Add("http://a.lan/");
  r.SetSelected(true);
  ASSERT_TRUE(list.MarkTimerRunning());

  // Setting a zero interval acts on the pending candidate at once and stops the timer, rather than
  // waiting for it to fire.
  list.SetMarkInterval(0);

  EXPECT_FALSE(r.IsNew());
  EXPECT_FALSE(list.MarkTimerRunning());
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, FreeingTheCandidateStopsTheTimer) {
  tUrlResult& r = Add("http://a.lan/");
  // The second result keeps the list non-empty, so the count of 1 proves that only the candidate
  // was freed.
  Add("http://b.lan/");
  r.SetSelected(true);
  ASSERT_EQ(list.MarkCandidate(), &r);

  list.DeleteSelected(/*permanently=*/true);

  EXPECT_EQ(list.MarkCandidate(), nullptr);
  EXPECT_FALSE(list.MarkTimerRunning());
  // Running the loop lets any timer callback that is still queued fire; it must not touch the
  // freed result or change the count.
  loop.runFor(10ms);
  EXPECT_EQ(list.Count(), 1);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, ResultTurningOldInNewOnlyViewLeavesTheView) {
  list.SetMarkInterval(0);
  tUrlResult& r = Add("http://a.lan/");
  list.SetViewMode(vmNewOnly);
  testing::FakeRow& row = rows.Bind(r);

  // In vmNewOnly a result that turns old leaves the view: it is hidden, deselected and cut from
  // its row, and that row is reported deleted.
  r.SetSelected(true);

  EXPECT_FALSE(r.IsNew());
  EXPECT_FALSE(r.Visible());
  EXPECT_FALSE(r.Selected());
  EXPECT_EQ(r.ListItem(), nullptr);
  EXPECT_TRUE(row.unbound);
  EXPECT_TRUE(row.deleted);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, MarkSelectedMovesMarksAndClearsSaved) {
  tUrlResult& a = Add("http://a.lan/");
  tUrlResult& b = Add("http://b.lan/");
  Add("http://c.lan/");
  // Automatic marking is turned off before selecting, so the only mark changes the test sees come
  // from MarkSelected.
  list.SetMarkInterval(-1);
  a.SetSelected(true);
  b.SetSelected(true);
  list.SetSaved(true);
  int begins = 0, ends = 0;
  const trawler::event::Subscription listen1 =
      list.OnBeginUpdate.Subscribe([&](tResultsList&) { ++begins; });
  const trawler::event::Subscription listen2 =
      list.OnEndUpdate.Subscribe([&](tResultsList&) { ++ends; });

  // Unlike a timer transition, MarkSelected clears Saved.
  list.MarkSelected(false);
  EXPECT_FALSE(a.IsNew());
  EXPECT_FALSE(b.IsNew());
  EXPECT_EQ(list.OldCount(), 2);
  EXPECT_FALSE(list.Saved());
  ExpectCountsMatchMarks(list);

  // Marking new again: NewCount is 3, being a and b plus c, which was never marked. Each
  // MarkSelected call raises one begin/end pair, so two calls give 2 and 2.
  list.MarkSelected(true);
  EXPECT_TRUE(a.IsNew());
  EXPECT_EQ(list.NewCount(), 3);
  EXPECT_EQ(begins, 2);
  EXPECT_EQ(ends, 2);
  ExpectCountsMatchMarks(list);
}

// ---- View modes

struct ViewCase {
  // mode is passed straight to SetViewMode; visible is the VisibleUrls the case expects, in list
  // order.
  int mode;
  std::vector<std::string> visible;
};

class ViewModes : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewModes, ShowTheMarksTheModeAsksFor) {
  // The four results cover each mix of new or old with deleted or not, so each mode's filter is
  // checked against all of them.
  tResultsList list;
  list.AddHit(Hit("http://new.lan/"), false);
  list.AddHit(Hit("http://old.lan/"), false).Result->SetIsNew(false);
  list.AddHit(Hit("http://deleted-new.lan/"), false).Result->SetDeleted(true);
  tUrlResult* deletedOld = list.AddHit(Hit("http://deleted-old.lan/"), false).Result;
  deletedOld->SetDeleted(true);
  deletedOld->SetIsNew(false);
  // One result is selected so the test can show that SetViewMode drops every selection.
  list.Items(0)->SetSelected(true);
  int updates = 0;
  const trawler::event::Subscription listen3 =
      list.OnUpdate.Subscribe([&](tResultsList&) { ++updates; });

  list.SetViewMode(GetParam().mode);

  EXPECT_EQ(VisibleUrls(list), GetParam().visible);
  EXPECT_EQ(list.FirstSelected(), nullptr) << "changing the view deselects everything";
  EXPECT_EQ(updates, 1);
  ExpectCountsMatchMarks(list);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ViewModes,
    ::testing::Values(ViewCase{0, {"http://new.lan/", "http://old.lan/"}},
                      ViewCase{1, {"http://new.lan/"}}, ViewCase{2, {"http://old.lan/"}},
                      ViewCase{4, {"http://deleted-new.lan/", "http://deleted-old.lan/"}},
                      ViewCase{5, {"http://deleted-new.lan/"}},
                      ViewCase{6, {"http://deleted-old.lan/"}}));

// ---- Deleting

TEST_F(MarksTest, DeleteSelectedOutsideDeletedViewMarksAndHides) {
  tUrlResult& a = Add("http://a.lan/");
  Add("http://b.lan/");
  testing::FakeRow& row = rows.Bind(a);
  a.SetSelected(true);
  bool updateRaised = false;
  const trawler::event::Subscription listen4 =
      list.OnUpdate.Subscribe([&](tResultsList&) { updateRaised = true; });

  // Outside the deleted view, a soft delete keeps the result in the list (Count stays 2) but marks
  // it deleted, hides it and deselects it. OnUpdate is held back while this happens and reattached
  // afterwards.
  list.DeleteSelected(false);

  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(a.Deleted());
  EXPECT_FALSE(a.Visible());
  EXPECT_FALSE(a.Selected());
  EXPECT_TRUE(row.deleted);
  EXPECT_EQ(list.DeletedCount(), 1);
  EXPECT_FALSE(updateRaised);
  EXPECT_TRUE(static_cast<bool>(list.OnUpdate)) << "the held-back handler is restored";
  ExpectCountsMatchMarks(list);

  // Once the view switches to the deleted one, the soft-deleted result shows up.
  list.SetViewMode(vmDeleted);
  EXPECT_EQ(VisibleUrls(list), (std::vector<std::string>{"http://a.lan/"}));
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, DeleteSelectedInDeletedViewFreesTheResults) {
  Add("http://a.lan/").SetDeleted(true);
  Add("http://b.lan/").SetDeleted(true);
  Add("http://c.lan/");
  list.SetViewMode(vmDeleted);
  rows.BindVisible(list);
  // In vmDeleted, Items(0) is a, the first result added.
  list.Items(0)->SetSelected(true);

  // Inside the deleted view, deleting frees the result outright. b stays as the only deleted
  // result and c is left untouched.
  list.DeleteSelected(false);

  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://b.lan/");
  EXPECT_EQ(list.DeletedCount(), 1);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, PermanentDeleteFreesInAnyView) {
  Add("http://a.lan/").SetSelected(true);
  Add("http://b.lan/");
  Add("http://c.lan/").SetSelected(true);

  // A permanent delete frees the selected results whatever the view, and the survivor is reindexed
  // down to position 0.
  list.DeleteSelected(true);

  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://b.lan/");
  EXPECT_EQ(list.IndexOf(list.Items(0)), 0);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, UndeleteSelectedWorksOnlyInDeletedView) {
  tUrlResult& a = Add("http://a.lan/");
  a.SetSelected(true);
  list.DeleteSelected(false);
  // a is hidden by now, but it can still be selected directly.
  a.SetSelected(true);  // hidden, but selected by hand

  list.UndeleteSelected();
  EXPECT_TRUE(a.Deleted()) << "outside the deleted view nothing is restored";
  ExpectCountsMatchMarks(list);

  list.SetViewMode(vmDeleted);
  // Changing the view deselected a, so it has to be selected again before UndeleteSelected.
  a.SetSelected(true);
  list.UndeleteSelected();
  EXPECT_FALSE(a.Deleted());
  EXPECT_FALSE(a.Visible()) << "a restored result leaves the deleted view";
  EXPECT_EQ(list.DeletedCount(), 0);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, PurgeDeletedFreesOnlyDeletedResults) {
  Add("http://a.lan/").SetDeleted(true);
  Add("http://b.lan/");
  Add("http://c.lan/").SetDeleted(true);

  // PurgeDeleted goes by the deleted mark alone; nothing is selected here.
  list.PurgeDeleted();

  EXPECT_EQ(VisibleUrls(list), (std::vector<std::string>{"http://b.lan/"}));
  EXPECT_EQ(list.Count(), 1);
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, ClearFreesEverythingButKeepsTheSearch) {
  list.Keywords = "query";
  list.FileName = "/tmp/set.twf";
  Add("http://a.lan/");
  rows.BindVisible(list);
  // The black-list entry is added after the result, and it still shows in TemporaryCount after
  // Clear.
  list.AddBlack("*.bad.lan", true, false);

  // Clear frees every result, empties FileName and clears Saved, but keeps Keywords.
  list.Clear();

  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FileName, "");
  EXPECT_EQ(list.Keywords, "query");
  EXPECT_EQ(list.TemporaryCount(), 1);
  EXPECT_FALSE(list.Saved());
  ExpectCountsMatchMarks(list);
}

TEST_F(MarksTest, RowErrorsAreIgnored) {
  tUrlResult& r = Add("http://a.lan/");
  testing::FakeRow& row = rows.Bind(r);
  // With throwOnWrite set, every write to the row throws; the list must swallow those errors and
  // still apply its own state changes.
  row.throwOnWrite = true;

  r.SetCheckState(csGood);
  r.RefreshRow();
  r.SetSelected(true);
  list.DeleteSelected(false);

  // The check state, the deleted mark and the dropped row link all persist even though every row
  // write failed.
  EXPECT_EQ(r.CheckState, csGood);
  EXPECT_TRUE(r.Deleted());
  EXPECT_EQ(r.ListItem(), nullptr);
  ExpectCountsMatchMarks(list);
}

// ---- Black-listed hits

TEST_F(MarksTest, BlackHitArrivesDeleted) {
  list.AddBlack("*.bad.lan", true, true);

  // The hit matches the wildcard entry, so it is added as a result of its own but arrives already
  // deleted. It is reported as hsSamePage with a non-null Result and is counted as both deleted
  // and new.
  const auto added = list.AddHit(Hit("http://w.bad.lan/p"), false);

  ASSERT_NE(added.Result, nullptr);
  EXPECT_EQ(added.Status, hsSamePage);
  EXPECT_TRUE(added.Result->Deleted());
  EXPECT_FALSE(added.Result->Visible());
  EXPECT_EQ(list.DeletedCount(), 1);
  EXPECT_EQ(list.NewCount(), 1);
  ExpectCountsMatchMarks(list);

  // Only the deleted view shows the black-listed result.
  list.SetViewMode(vmDeleted);
  EXPECT_TRUE(added.Result->Visible());

  // Unchecked entries are not in force.
  list.BlackList().Items(0)->SetChecked(false);
  // With the entry unchecked, a hit it would have matched is added as an ordinary new result.
  EXPECT_EQ(list.AddHit(Hit("http://v.bad.lan/p"), false).Status, hsNew);
  ExpectCountsMatchMarks(list);
}

}  // namespace
}  // namespace trawler::results
