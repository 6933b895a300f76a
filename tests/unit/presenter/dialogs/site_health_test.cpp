#include "presenter/dialogs/site_health.h"

#include <gtest/gtest.h>

#include "support/lang/lang_list.h"

namespace trawler::presenter {
namespace {

using core::health::HealthRecord;
using core::health::SiteHealth;
using core::health::SiteOutcome;

constexpr std::int64_t kNow = 1'700'000'000;

// The mark of the site lists: a pause outranks a broken flag; a pause that is over marks
// nothing; a healthy site has neither mark nor tip.
TEST(SiteHealthMark, PausedOverBrokenOverNothing) {
  const lang::tALanglist english;
  struct Case {
    std::int64_t until;
    bool broken;
    SiteMark mark;
    const char *tipStart;
  } cases[] = {
      {0, false, SiteMark::None, ""},
      {kNow - 1, false, SiteMark::None, ""},
      {0, true, SiteMark::Broken, "broken: "},
      {kNow + 180, true, SiteMark::Paused, "paused until "},
      {kNow + 180, false, SiteMark::Paused, "paused until "},
  };
  for (const Case &c : cases) {
    core::health::SiteStanding standing;
    standing.Pause = {c.until, SiteOutcome::RateLimited};
    standing.Broken = c.broken;
    const SiteHealthMark mark = MarkOf(standing, english, kNow);
    EXPECT_EQ(mark.Mark, c.mark) << c.until << c.broken;
    EXPECT_EQ(mark.Tip.rfind(c.tipStart, 0), 0u) << mark.Tip;
    EXPECT_EQ(mark.Tip.empty(), c.mark == SiteMark::None);
  }
}

// The Health page of a site with five searches kept: newest first, the share answered and the
// last outcome, the median and 95th percentile of the times, hits per search.
TEST(SiteHealthTexts, SummaryAndRowsOfTheKeptSearches) {
  const lang::tALanglist english;
  SiteHealth health;
  const HealthRecord records[] = {
      {kNow - 500, SiteOutcome::Hits, 100, 300, 10},
      {kNow - 400, SiteOutcome::Hits, 120, 320, 8},
      {kNow - 300, SiteOutcome::NoHits, 140, 200, 0},
      {kNow - 200, SiteOutcome::TimedOut, -1, -1, 0},
      {kNow - 100, SiteOutcome::RateLimited, 90, 95, 0},
  };
  for (const HealthRecord &r : records) health.History.Add(r);
  health.Standing.Pause = {kNow + 120, SiteOutcome::RateLimited};

  const SiteHealthTexts texts =
      HealthTexts(health, "<html>Too many requests</html>", english, kNow);
  EXPECT_TRUE(texts.Paused);
  EXPECT_EQ(texts.State.rfind("paused until ", 0), 0u) << texts.State;
  EXPECT_NE(texts.State.find("(too many requests)"), std::string::npos);
  EXPECT_EQ(texts.Outcomes, "3 of the last 5 searches answered; too many requests");
  EXPECT_EQ(texts.FirstByte, "median 100 ms, 95th percentile 140 ms");
  EXPECT_EQ(texts.Total, "median 200 ms, 95th percentile 320 ms");
  EXPECT_EQ(texts.HitsPerSearch, "3.6");
  ASSERT_EQ(texts.Rows.size(), 5u);
  EXPECT_EQ(texts.Rows[0].Outcome, "too many requests");
  EXPECT_EQ(texts.Rows[1].Outcome, "timed out");
  EXPECT_EQ(texts.Rows[1].FirstByte, "-");
  EXPECT_EQ(texts.Rows[4].Hits, "10");
  EXPECT_EQ(texts.Rows[4].Total, "300 ms");
  EXPECT_EQ(texts.LastAnswer, "<html>Too many requests</html>");

  // A site never searched: answering, nothing measured, no answer kept.
  const SiteHealthTexts fresh = HealthTexts(SiteHealth{}, "", english, kNow);
  EXPECT_FALSE(fresh.Paused);
  EXPECT_EQ(fresh.State, "answering");
  EXPECT_EQ(fresh.Outcomes, "-");
  EXPECT_EQ(fresh.FirstByte, "-");
  EXPECT_EQ(fresh.HitsPerSearch, "-");
  EXPECT_TRUE(fresh.Rows.empty());
  EXPECT_EQ(fresh.LastAnswer, "No answer kept in this run");

  // A long answer is cut, never inside a character.
  const std::string longAnswer(kLastAnswerShown - 1, 'a');
  const SiteHealthTexts cut = HealthTexts(SiteHealth{}, longAnswer + "\xC3\xA9zz", english, kNow);
  EXPECT_EQ(cut.LastAnswer, longAnswer + "\xC3\xA9");
}

}  // namespace
}  // namespace trawler::presenter
