// The score of a result: how many sites found the page and how high they
// placed it, kept as the hits arrive; and the orders a reader can ask for.

#include <gtest/gtest.h>

#include <cmath>

#include "results/result_order.h"
#include "results/results_list.h"
#include "results_fixture.h"

namespace trawler::results {
namespace {

using testing::ExpectCountsMatchMarks;

struct Placed {
  const char* url;
  const char* engine;
  int position;
  bool separate = false;
};

tHit PlacedHit(const Placed& p) {
  tHit hit = testing::Hit(p.url, p.engine, 0, p.separate);
  hit.Position = p.position;
  return hit;
}

struct ScoreCase {
  const char* name;
  std::vector<Placed> hits;
  std::vector<double> scores;  // of the results, in list order
};

class ScoreOfHits : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreOfHits, SumsEachSitesBestPlace) {
  const ScoreCase& c = GetParam();
  tResultsList list;
  for (const Placed& p : c.hits) list.AddHit(PlacedHit(p), false);
  ASSERT_EQ(list.Count(), static_cast<int>(c.scores.size()));
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_NEAR(list.Items(i)->Score, c.scores[static_cast<std::size_t>(i)], 1e-12) << i;
  ExpectCountsMatchMarks(list);
}

constexpr const char* kA = "http://a.lan/x";
constexpr const char* kB = "http://b.lan/y";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreOfHits,
    ::testing::Values(
        ScoreCase{"OneSiteFirstPlace", {{kA, "e1", 1}}, {1.0}},
        ScoreCase{"OneSiteFourthPlace", {{kA, "e1", 4}}, {0.25}},
        ScoreCase{"ManySitesAddTheirShares", {{kA, "e1", 1}, {kA, "e2", 2}, {kA, "e3", 4}}, {1.75}},
        ScoreCase{
            "EachPageItsOwnPlaces", {{kA, "e1", 1}, {kB, "e1", 2}, {kB, "e2", 1}}, {1.0, 1.5}},
        ScoreCase{
            "SameSiteAgainHigherCountsOnceAtTheBetterPlace", {{kA, "e1", 5}, {kA, "e1", 2}}, {0.5}},
        ScoreCase{"SameSiteAgainLowerChangesNothing", {{kA, "e1", 2}, {kA, "e1", 5}}, {0.5}},
        // Another spelling of the page, the engine key in other letter case.
        ScoreCase{"SameSiteUnderAnotherSpelling",
                  {{kA, "e1", 4}, {"http://WWW.a.lan/x", "E1", 2}},
                  {0.5}},
        ScoreCase{"OtherSiteUnderAnotherSpelling",
                  {{kA, "e1", 4}, {"http://a.lan:80/x", "e2", 1}},
                  {1.25}},
        ScoreCase{"UnknownPlaceAddsNothing", {{kA, "e1", 0}, {kA, "e2", 2}}, {0.5}},
        // More sites than a result keeps places for inside itself, an unknown place among
        // them; then better places from the last and the first.
        ScoreCase{"ManySitesThenBetterPlaces",
                  {{kA, "e1", 8},
                   {kA, "e2", 2},
                   {kA, "e3", 0},
                   {kA, "e4", 4},
                   {kA, "e5", 5},
                   {kA, "e6", 10},
                   {kA, "e7", 10},
                   {kA, "e7", 1},
                   {kA, "e1", 2}},
                  {0.5 + 0.5 + 0.25 + 0.2 + 0.1 + 1.0}},
        ScoreCase{
            "SeparateHitsStandAlone", {{kA, "e1", 1, true}, {kA, "e2", 2, true}}, {1.0, 0.5}}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

TEST(Score, ABetterPlaceChangesTheScoreAndTheSavedMarkButNotTheStatus) {
  testing::RowKeeper rows;  // outlives the list, which lets go of its rows last
  tResultsList list;
  list.AddHit(PlacedHit({kA, "e1", 3}), false);
  testing::FakeRow& row = rows.Bind(*list.Items(0));
  list.SetSaved(true);

  const auto worse = list.AddHit(PlacedHit({kA, "e1", 7}), false);
  EXPECT_EQ(worse.Status, hsDuplicate);
  EXPECT_DOUBLE_EQ(list.Items(0)->Score, 1.0 / 3);
  EXPECT_TRUE(list.Saved());

  row.caption.clear();
  const auto better = list.AddHit(PlacedHit({kA, "e1", 1}), false);
  EXPECT_EQ(better.Status, hsDuplicate) << "the driver counts statuses; a place is not a hit";
  EXPECT_DOUBLE_EQ(list.Items(0)->Score, 1.0);
  EXPECT_FALSE(list.Saved());
  EXPECT_EQ(row.caption, list.Items(0)->Title) << "the row was refreshed";
}

TEST(Score, EnginesOfALoadedResultKeepTheShareTheyCameWith) {
  tResultsList list;
  tUrlResult& loaded = list.CreateResult();  // as a result-set file makes it
  loaded.AddUrl(kA);
  loaded.Title = "loaded";
  loaded.Engines = {"e1", "e2"};
  loaded.Score = 2;
  loaded.SetIsNew(false);

  list.AddHit(PlacedHit({kA, "e1", 1}), true);
  EXPECT_DOUBLE_EQ(loaded.Score, 2) << "e1's place in the file is not known";
  list.AddHit(PlacedHit({kA, "e3", 4}), true);
  EXPECT_DOUBLE_EQ(loaded.Score, 2.25);
  list.AddHit(PlacedHit({kA, "e3", 2}), true);
  EXPECT_DOUBLE_EQ(loaded.Score, 2.5);
  EXPECT_EQ(loaded.Engines, (std::vector<std::string>{"e1", "e2", "e3"}));
}

// ---- Orders

struct Shape {
  const char* title;
  double score;
  int relevance;
  double date;
  int engines;
};

void AddShaped(tResultsList& list, const Shape& s) {
  tUrlResult& r = list.CreateResult();
  r.AddUrl(std::string("http://") + s.title + ".lan/");
  r.Title = s.title;
  r.Score = s.score;
  r.Relevance = s.relevance;
  r.Date = s.date;
  for (int i = 0; i < s.engines; ++i) r.AddEngine("e" + std::to_string(i));
}

std::vector<std::string> TitlesOf(const tResultsList& list) {
  std::vector<std::string> titles;
  for (int i = 0; i < list.Count(); ++i) titles.push_back(list.Items(i)->Title);
  return titles;
}

TEST(ResultOrder, EachOrderPutsWhatTheReaderWantsFirst) {
  // title, score, relevance, date, engines
  const std::vector<Shape> shapes = {
      {"delta", 1.0, 99, 40000, 1},    {"Bravo", 20.0, 50, 0, 20},  {"alpha", 1.0, 99, 41000, 1},
      {"charlie", 1.0, 100, 39000, 1}, {"echo", 1.5, 10, 41000, 2},
  };
  const struct {
    tResultOrder order;
    std::vector<std::string> titles;
  } cases[] = {
      // Ties of the score go to the relevance, then stay in list order.
      {tResultOrder::Score, {"Bravo", "echo", "charlie", "delta", "alpha"}},
      {tResultOrder::Relevance, {"charlie", "delta", "alpha", "Bravo", "echo"}},
      // Newest first; a tie of dates by the score; no date last.
      {tResultOrder::Date, {"echo", "alpha", "delta", "charlie", "Bravo"}},
      {tResultOrder::Title, {"alpha", "Bravo", "charlie", "delta", "echo"}},
      {tResultOrder::Engines, {"Bravo", "echo", "charlie", "delta", "alpha"}},
  };
  for (const auto& c : cases) {
    tResultsList list;
    for (const Shape& s : shapes) AddShaped(list, s);
    list.SetSaved(true);
    SortResults(list, c.order);
    EXPECT_EQ(TitlesOf(list), c.titles) << static_cast<int>(c.order);
    EXPECT_FALSE(list.Saved()) << "the order is saved with the set";
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOf(list.Items(i)), i);
  }
}

TEST(ResultOrder, TheSameSharesSummedInAnotherOrderScoreAlike) {
  tResultsList list;
  AddShaped(list, {"first", (0.1 + 0.2) + 0.3, 10, 0, 3});
  AddShaped(list, {"second", 0.1 + (0.2 + 0.3), 90, 0, 3});
  ASSERT_NE(list.Items(0)->Score, list.Items(1)->Score) << "the sums differ in their last bit";
  EXPECT_EQ(CompareScores(*list.Items(0), *list.Items(1)), -1) << "the relevance decides";
  SortResults(list, tResultOrder::Score);
  EXPECT_EQ(TitlesOf(list), (std::vector<std::string>{"second", "first"}));
}

TEST(ResultOrder, AfterReorderingHitsMergeIntoTheResultNowFirst) {
  // Two results of one page (separate hits); the later one scores higher.
  tResultsList list;
  list.AddHit(PlacedHit({kA, "e1", 9, true}), false);
  list.AddHit(PlacedHit({kA, "e2", 1, true}), false);
  list.AddHit(PlacedHit({kB, "e1", 3}), false);
  SortResults(list, tResultOrder::Score);
  ASSERT_EQ(list.Items(0)->Engines, std::vector<std::string>{"e2"});

  const auto merged = list.AddHit(PlacedHit({kA, "e3", 1}), false);
  EXPECT_EQ(merged.Status, hsMerged);
  EXPECT_EQ(list.Items(0)->Engines, (std::vector<std::string>{"e2", "e3"}));
  EXPECT_EQ(list.Items(2)->Engines, std::vector<std::string>{"e1"});
  EXPECT_EQ(list.FindByUrl(kA, false, 0, false), list.Items(0));
  EXPECT_EQ(list.FindByUrl(kA, false, 1, false), list.Items(2));
  EXPECT_EQ(list.FindByUrl(kB, false, 0, false), list.Items(1));

  // A result made after the reordering comes last in list order.
  list.AddHit(PlacedHit({"http://c.lan/", "e1", 1}), false);
  EXPECT_EQ(list.Items(3)->MainUrl(), "http://c.lan/");
  list.AddHit(PlacedHit({"http://c.lan/", "e2", 1}), false);
  EXPECT_EQ(list.Items(3)->Engines.size(), 2u);
}

}  // namespace
}  // namespace trawler::results
