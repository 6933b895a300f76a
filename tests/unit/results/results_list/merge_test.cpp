// Merging hits into the result list: every status AddHit reports, and which
// result a hit lands in.

#include <gtest/gtest.h>

#include "results/results_list.h"
#include "results_fixture.h"
#include "support/text/url.h"

namespace trawler::results {
namespace {

using testing::ExpectCountsMatchMarks;
using testing::Hit;

// Most merge cases build their single existing result from this page, and every case expects that
// address to stay the main one.
constexpr const char* kPage = "http://a.lan/x";

// One case: the list starts with a single result made from existing (optionally marked old), then
// hit is added with refreshing; the rest is what AddHit should report and what the list should
// hold afterwards.
struct MergeCase {
  const char* name;
  tHit existing;     // the hit that made the one result before
  bool existingOld;  // the result was marked old before the hit arrives
  tHit hit;
  // This is passed as AddHit's second argument; the IdenticalWhileRefreshing case shows it turns
  // what would be hsDuplicate into hsMerged.
  bool refreshing;
  // The expected status; the test also requires Result to be non-null exactly when this is hsNew.
  int status;
  int results;                       // results after the hit
  std::vector<std::string> urls;     // of the first result
  std::vector<std::string> engines;  // of the first result
  // The cases expect 0 wherever neither hit carries a date.
  text::TDateTime date;              // of the first result
};

class MergeStatus : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeStatus, ReportsWhatTheHitAdded) {
  const MergeCase& c = GetParam();
  tResultsList list;
  list.AddHit(c.existing, false);
  // The result is marked old after it is added, so existingOld describes the state the hit
  // actually finds.
  if (c.existingOld) list.Items(0)->SetIsNew(false);
  // The counts are checked before the hit too, so a mismatch found later points at AddHit and not
  // at the setup.
  ExpectCountsMatchMarks(list);
  std::vector<tUrlResult*> announced;
  // The subscription lives in a local, so it stays attached for the whole test and records every
  // result announced during AddHit.
  auto listening =
      list.OnResultAdded.Subscribe([&](tUrlResult& result) { announced.push_back(&result); });

  const auto added = list.AddHit(c.hit, c.refreshing);

  EXPECT_EQ(added.Status, c.status);
  // For these hits, which match no black list, only a result of its own comes back; merges,
  // same-page hits and duplicates all return a null Result.
  EXPECT_EQ(added.Result != nullptr, c.status == hsNew);
  EXPECT_EQ(announced, added.Result ? std::vector<tUrlResult*>{added.Result}
                                    : std::vector<tUrlResult*>{})
      << "only a result of its own is announced, never a merge";
  // ASSERT guards the Items(0) dereference below when the count is wrong.
  ASSERT_EQ(list.Count(), c.results);
  const tUrlResult& first = *list.Items(0);
  EXPECT_EQ(first.Urls(), c.urls);
  // Whatever spelling the hit uses, the first result keeps existing.Url as its main address. In
  // LeadingWww, for example, kPage stays first and the www form is appended after it.
  EXPECT_EQ(first.MainUrl(), c.existing.Url) << "the main address never moves in a merge";
  EXPECT_EQ(first.Engines, c.engines);
  EXPECT_EQ(first.Date, c.date);
  ExpectCountsMatchMarks(list);
}

// kUndated carries no date, so the date cases can show a merged hit supplying one.
const tHit kUndated = Hit(kPage, "e1");
// kDated starts with a date of its own, so the last case can show that a later hit's date does not
// replace it.
const tHit kDated = Hit(kPage, "e1", 40000.0);

// The cases, in brief. A case-only difference is hsSamePage with the same engine and hsMerged with
// another engine; an engine key differing only in case counts as the same engine. A www prefix in
// any case, user information or a port is merged, and that spelling is kept as a further address.
// An identical hit from the same engine is hsDuplicate, but hsMerged if the result is old or the
// list is refreshing. A different path or query, or a separate hit, makes a second result. An
// undated result takes the hit's date; a dated one keeps its own. Each instance is named after its
// case.
INSTANTIATE_TEST_SUITE_P(Spellings, MergeStatus,
                         ::testing::Values(MergeCase{"CaseOnlySameEngine",
                                                     kUndated,
                                                     false,
                                                     Hit("HTTP://A.LAN/x", "e1"),
                                                     false,
                                                     hsSamePage,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"CaseOnlyOtherEngine",
                                                     kUndated,
                                                     false,
                                                     Hit("HTTP://A.LAN/x", "e2"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage},
                                                     {"e1", "e2"},
                                                     0},
                                           MergeCase{"EngineKeyDiffersInCase",
                                                     kUndated,
                                                     false,
                                                     Hit("HTTP://A.LAN/x", "E1"),
                                                     false,
                                                     hsSamePage,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"LeadingWww",
                                                     kUndated,
                                                     false,
                                                     Hit("http://www.a.lan/x", "e1"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage, "http://www.a.lan/x"},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"LeadingWwwAnyCase",
                                                     kUndated,
                                                     false,
                                                     Hit("http://wWw.a.lan/x", "e1"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage, "http://wWw.a.lan/x"},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"UserInformation",
                                                     kUndated,
                                                     false,
                                                     Hit("http://me:pw@a.lan/x", "e1"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage, "http://me:pw@a.lan/x"},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"Port",
                                                     kUndated,
                                                     false,
                                                     Hit("http://a.lan:8080/x", "e1"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage, "http://a.lan:8080/x"},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"IdenticalSameEngineNew",
                                                     kUndated,
                                                     false,
                                                     Hit(kPage, "e1"),
                                                     false,
                                                     hsDuplicate,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"IdenticalOtherEngine",
                                                     kUndated,
                                                     false,
                                                     Hit(kPage, "e2"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage},
                                                     {"e1", "e2"},
                                                     0},
                                           MergeCase{"IdenticalSameEngineOld",
                                                     kUndated,
                                                     true,
                                                     Hit(kPage, "e1"),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"IdenticalWhileRefreshing",
                                                     kUndated,
                                                     false,
                                                     Hit(kPage, "e1"),
                                                     true,
                                                     hsMerged,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"OtherPage",
                                                     kUndated,
                                                     false,
                                                     Hit("http://a.lan/y", "e1"),
                                                     false,
                                                     hsNew,
                                                     2,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"OtherQuery",
                                                     kUndated,
                                                     false,
                                                     Hit("http://a.lan/x?p=2", "e1"),
                                                     false,
                                                     hsNew,
                                                     2,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"SeparateHitOfIdenticalAddress",
                                                     kUndated,
                                                     false,
                                                     Hit(kPage, "e1", 0, /*separate=*/true),
                                                     false,
                                                     hsNew,
                                                     2,
                                                     {kPage},
                                                     {"e1"},
                                                     0},
                                           MergeCase{"DateIntoUndatedIdentical",
                                                     kUndated,
                                                     false,
                                                     Hit(kPage, "e1", 41000.0),
                                                     false,
                                                     hsMerged,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     41000.0},
                                           MergeCase{"DateIntoUndatedOtherSpelling",
                                                     kUndated,
                                                     false,
                                                     Hit("HTTP://A.LAN/x", "e1", 41000.0),
                                                     false,
                                                     hsSamePage,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     41000.0},
                                           MergeCase{"DatedResultKeepsItsDate",
                                                     kDated,
                                                     false,
                                                     Hit(kPage, "e1", 41000.0),
                                                     false,
                                                     hsDuplicate,
                                                     1,
                                                     {kPage},
                                                     {"e1"},
                                                     40000.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every party that listens hears a new result, a black one (arriving deleted) too;
// one that let go does not.
TEST(MergeHit, EveryListenerHearsANewResultUntilItLetsGo) {
  tResultsList list;
  // The entry names this exact address, so the second hit below is black-listed.
  list.AddBlack("http://black.lan/", true, false);
  std::vector<std::string> first, second, gone;
  auto a = list.OnResultAdded.Subscribe([&](tUrlResult& r) { first.push_back(r.MainUrl()); });
  auto b = list.OnResultAdded.Subscribe([&](tUrlResult& r) { second.push_back(r.MainUrl()); });
  auto c = list.OnResultAdded.Subscribe([&](tUrlResult& r) { gone.push_back(r.MainUrl()); });
  // Resetting c detaches its handler before any hit arrives, so gone must stay empty.
  c.Reset();

  list.AddHit(Hit("http://a.lan/", "e1"), false);
  // The black-listed hit still yields a result of its own, and is announced like any other, though
  // it arrives deleted.
  const auto black = list.AddHit(Hit("http://black.lan/", "e1"), false);

  ASSERT_TRUE(black.Result);
  EXPECT_TRUE(black.Result->Deleted());
  const std::vector<std::string> expected{"http://a.lan/", "http://black.lan/"};
  // Both attached handlers hear both results, in the order they were added.
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
  EXPECT_TRUE(gone.empty());
}

TEST(MergeHit, HitMatchingOnlyAFurtherAddressMakesANewResult) {
  tResultsList list;
  // Hit with no engine argument uses the engine e1, as later engine lists in this file show.
  list.AddHit(Hit(kPage), false);
  // The www spelling from another engine merges into the first result and becomes its second
  // address.
  list.AddHit(Hit("http://www.a.lan/x", "e2"), false);  // now a further address
  ASSERT_EQ(list.Items(0)->Urls().size(), 2u);
  // Adding b.lan/y by hand gives the first result a further address that only AddOtherUrl put
  // there.
  list.Items(0)->AddOtherUrl("http://b.lan/y");

  // Only main addresses act as lookup keys, so a hit matching nothing but a further address is not
  // merged and makes a second result.
  const auto added = list.AddHit(Hit("http://b.lan/y"), false);

  EXPECT_EQ(added.Status, hsNew);
  EXPECT_EQ(list.Count(), 2);
  ExpectCountsMatchMarks(list);
}

TEST(MergeHit, FirstResultInListOrderWins) {
  tResultsList list;
  // Two results that both name the page: separate hits are never merged.
  list.AddHit(Hit("http://a.lan/x", "e1", 0, true), false);
  list.AddHit(Hit("http://A.LAN/x", "e2", 0, true), false);

  // When two results share a key, the hit merges into the earlier one in list order, so e3 joins
  // index 0 and index 1 is left alone.
  EXPECT_EQ(list.AddHit(Hit("http://A.LAN/x", "e3"), false).Status, hsMerged);

  EXPECT_EQ(list.Items(0)->Engines, (std::vector<std::string>{"e1", "e3"}));
  EXPECT_EQ(list.Items(1)->Engines, (std::vector<std::string>{"e2"}));
  ExpectCountsMatchMarks(list);
}

TEST(MergeHit, ResultThatTakesANewMainAddressKeepsItsPlaceInListOrder) {
  tResultsList list;
  list.AddHit(Hit("http://c.lan/old"), false);
  list.AddHit(Hit("http://a.lan/x", "e2", 0, true), false);
  // The earlier result moves to the page the later one names (as a link
  // check that follows a redirect does).
  list.Items(0)->AddUrl("http://a.lan/x");

  // Item 0 now has a.lan/x as its main address, and being first in list order, it catches the hit,
  // not the later result that named the page before it did.
  EXPECT_EQ(list.AddHit(Hit("http://a.lan/x", "e3"), false).Status, hsMerged);
  EXPECT_EQ(list.Items(0)->Engines, (std::vector<std::string>{"e1", "e3"}));
  EXPECT_EQ(list.Items(1)->Engines, (std::vector<std::string>{"e2"}));

  // The old main address is no longer the key of anything.
  EXPECT_EQ(list.AddHit(Hit("http://c.lan/old"), false).Status, hsNew);
  ExpectCountsMatchMarks(list);
}

TEST(MergeHit, FreedResultNoLongerCatchesHits) {
  tResultsList list;
  list.AddHit(Hit("http://a.lan/x"), false);
  list.AddHit(Hit("http://b.lan/"), false);
  // Freeing a result removes it from the lookup as well as from the list.
  list.FreeResult(list.Items(0));
  ExpectCountsMatchMarks(list);

  // Without the freed result, this case-only variant finds no key. It becomes a new result placed
  // after b, at index 1.
  const auto added = list.AddHit(Hit("http://A.lan/x"), false);

  EXPECT_EQ(added.Status, hsNew);
  EXPECT_EQ(list.IndexOf(added.Result), 1);
  ExpectCountsMatchMarks(list);
}

TEST(MergeHit, ChangesClearSavedOnlyWhenSomethingWasAdded) {
  tResultsList list;
  int savedEvents = 0;
  const trawler::event::Subscription listen1 =
      list.OnSavedChange.Subscribe([&](tResultsList&) { ++savedEvents; });
  list.AddHit(Hit(kPage), false);
  // The counter is reset after SetSaved so that only events raised by the hits below are counted.
  list.SetSaved(true);
  savedEvents = 0;

  // An identical hit from the same engine is a duplicate; it adds nothing, so Saved stays set and
  // no event is raised.
  list.AddHit(Hit(kPage), false);  // identical, nothing added
  EXPECT_TRUE(list.Saved());
  EXPECT_EQ(savedEvents, 0);

  // A new engine counts as a change, so Saved is cleared and OnSavedChange fires.
  list.AddHit(Hit(kPage, "e2"), false);  // an engine added
  EXPECT_FALSE(list.Saved());
  EXPECT_GT(savedEvents, 0);
  ExpectCountsMatchMarks(list);
}

TEST(MergeHit, MergedResultRowIsRefreshed) {
  testing::RowKeeper rows;  // the view outlives the list
  tResultsList list;
  // OnEngineTitle turns an engine key into display text; the engines column shows those titles
  // joined by spaces.
  list.OnEngineTitle = [](const std::string& key, std::string& text) { text = "Engine " + key; };
  list.AddHit(Hit(kPage), false);
  testing::FakeRow& row = rows.Bind(*list.Items(0));
  EXPECT_EQ(row.columns.at(1), "Engine e1");

  // The merge re-renders the bound row: column 0 still shows the main address, and column 1 now
  // lists both engine titles.
  list.AddHit(Hit("http://www.a.lan/x", "e2"), false);

  EXPECT_EQ(row.columns.at(0), kPage);
  EXPECT_EQ(row.columns.at(1), "Engine e1 Engine e2");
  ExpectCountsMatchMarks(list);
}

// The index replaces one-by-one CompareUrls: equal keys must mean exactly
// CompareUrls >= 0.
TEST(SamePageKey, AgreesWithCompareUrls) {
  // The addresses vary case, www prefixes (single, repeated, mixed case), user information, ports
  // (including 80), query case, path, scheme, a missing scheme, non-ASCII letters, a trailing
  // slash, the empty string and a mailto address.
  const std::vector<std::string> urls = {"http://a.lan/x",
                                         "HTTP://A.LAN/X",
                                         "http://www.a.lan/x",
                                         "http://WWW.a.lan/x",
                                         "http://www.www.a.lan/x",
                                         "http://u:p@a.lan/x",
                                         "http://u@www.a.lan:81/x",
                                         "http://a.lan:8080/x",
                                         "http://a.lan/x?q=1",
                                         "http://a.lan/x?Q=1",
                                         "http://a.lan/y",
                                         "https://a.lan/x",
                                         "a.lan/x",
                                         "www.a.lan",
                                         "http://a.lan",
                                         "http://ä.lan/Ä",
                                         "http://Ä.LAN/ä",
                                         "http://a.lan/x/",
                                         "",
                                         "http://a.lan:80",
                                         "mailto:me@a.lan"};
  // Every ordered pair is checked, including a with itself and both orders of each pair: 21 × 21 =
  // 441 checks. Since key equality is symmetric, CompareUrls >= 0 must also hold symmetrically
  // across these inputs.
  for (const std::string& a : urls) {
    for (const std::string& b : urls) {
      EXPECT_EQ(text::CompareUrls(a, b) >= 0, SamePageKey(a) == SamePageKey(b))
          << "'" << a << "' vs '" << b << "'";
    }
  }
}

}  // namespace
}  // namespace trawler::results
