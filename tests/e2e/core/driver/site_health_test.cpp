// Site health in real searches against scripted sites on 127.0.0.1: a site that limits our
// rate, shows a challenge page or answers with a page that is not its result page gets its
// verdict; a resting site is not asked until its pause is over, unless the user asks for it,
// and its pause outlives the engine list.

#include <gtest/gtest.h>

#include <thread>

#include "core/health/search_health.h"
#include "driver_env.h"

namespace trawler::core::testing {
namespace {

using namespace std::chrono_literals;

std::vector<sitesim::SimSite> Sites(int count) {
  std::vector<sitesim::SimSite> sites;
  for (int i = 0; i < count; ++i) sites.push_back(SimSiteNamed("s" + std::to_string(i)));
  return sites;
}

class SiteHealthDriverTest : public DriverTest {
 protected:
  void Listen() {
    listening_ += list_->onSearchError.Subscribe([this](TEngine *e, int, const std::string &text) {
      skipped_.push_back((e ? e->Id : std::string("-")) + ": " + text);
    });
  }
  std::string Outcome(const std::string &id) {
    const auto &verdict = Engine(id).Verdict;
    return verdict ? std::string(health::OutcomeName(verdict->Outcome)) : "none";
  }
  health::SiteHealth Stored(const std::string &id) {
    return list_->Health().Load(TEngineList::EngineKey(Engine(id)));
  }
  std::vector<std::string> skipped_;
};

TEST_F(SiteHealthDriverTest, ARateLimitedSiteRestsUntilItsRetryAfterAndIsAskedAgainThen) {
  auto sites = Sites(2);
  sites[0].errorStatus = 429;
  sites[0].retryAfter = "120";
  Start(sites);
  Listen();
  const std::int64_t before = health::UnixNow();
  ASSERT_TRUE(Search());
  EXPECT_EQ(Outcome("s0"), "rate-limited");
  EXPECT_EQ(Outcome("s1"), "hits");
  const health::SiteHealth stored = Stored("s0");
  EXPECT_GE(stored.Standing.Pause.Until, before + 120);
  EXPECT_LE(stored.Standing.Pause.Until, health::UnixNow() + 120);
  ASSERT_EQ(stored.History.Records().size(), 1u);
  EXPECT_EQ(stored.History.Records()[0].Outcome, health::SiteOutcome::RateLimited);

  // The next search does not ask it, says why, and does not wait for it.
  const std::size_t asked = SearchRequestsTo("s0");
  ASSERT_TRUE(Search(5s));
  EXPECT_EQ(SearchRequestsTo("s0"), asked);
  ASSERT_EQ(skipped_.size(), 1u);
  EXPECT_NE(skipped_[0].find("s0: paused until "), std::string::npos) << skipped_[0];
  EXPECT_NE(skipped_[0].find("(too many requests)"), std::string::npos) << skipped_[0];
  EXPECT_EQ(Outcome("s1"), "hits");

  // The user may ask it anyway.
  list_->IncludePaused = true;
  ASSERT_TRUE(Search());
  EXPECT_EQ(SearchRequestsTo("s0"), asked + 1);
  list_->IncludePaused = false;

  // A short Retry-After: once it is over the site is asked again, and answers now.
  sites[0].retryAfter = "1";
  sim_->updateSite(sites[0]);
  list_->IncludePaused = true;
  ASSERT_TRUE(Search());
  list_->IncludePaused = false;
  sites[0].errorStatus = 0;
  sites[0].retryAfter.clear();
  sim_->updateSite(sites[0]);
  std::this_thread::sleep_for(1100ms);
  ASSERT_TRUE(Search());
  EXPECT_EQ(Outcome("s0"), "hits");
  EXPECT_EQ(Engine("s0").HitCount, 30);
}

TEST_F(SiteHealthDriverTest, AChallengePageIsBlockedForAnHourAndAForeignPageIsBroken) {
  auto sites = Sites(3);
  sites[0].otherPage =
      "<html><head><title>Just a moment...</title></head><body><div class=\"cf-chl-widget\">"
      "Checking your browser</div></body></html>";
  sites[0].errorStatus = 503;
  sites[1].otherPage = "<html><body><h1>Welcome to our portal</h1>" + std::string(3000, 'x') +
                       "<p>News, weather and more.</p></body></html>";
  Start(sites);
  Listen();
  ASSERT_TRUE(Search());
  EXPECT_EQ(Outcome("s0"), "blocked");
  EXPECT_EQ(Outcome("s1"), "broken");
  EXPECT_EQ(Outcome("s2"), "hits");
  const std::int64_t now = health::UnixNow();
  EXPECT_GE(Stored("s0").Standing.Pause.Until, now + 3600 - 5);
  EXPECT_TRUE(Stored("s1").Standing.Broken);
  EXPECT_EQ(Stored("s1").Standing.Pause.Until, 0);  // flagged, not paused

  // A new engine list on the same store (the next run of the program) keeps the pause.
  list_.reset();
  listening_.Reset();
  list_ = std::make_unique<TEngineList>(loop_, *registry_);
  list_->RootKey = "\\software\\oxbow\\trawler";
  ASSERT_EQ(list_->LoadSites((root_ / "sites").string()), "");
  list_->LoadRegions();
  list_->Category = "0";
  list_->SelectCategory("0");
  list_->SearchWord = "red fox";
  listening_ += list_->onSearchDone.Subscribe([this](TEngine *) { ++doneEvents_; });
  Listen();
  const std::size_t askedBlocked = SearchRequestsTo("s0");
  const std::size_t askedBroken = SearchRequestsTo("s1");
  ASSERT_TRUE(Search());
  EXPECT_EQ(SearchRequestsTo("s0"), askedBlocked);
  EXPECT_EQ(SearchRequestsTo("s1"), askedBroken + 1);
  ASSERT_EQ(skipped_.size(), 1u);
  EXPECT_NE(skipped_[0].find("(access refused)"), std::string::npos) << skipped_[0];

  // Resuming ends the pause.
  ASSERT_TRUE(list_->Health().Resume(TEngineList::EngineKey(Engine("s0"))));
  ASSERT_TRUE(Search());
  EXPECT_EQ(SearchRequestsTo("s0"), askedBlocked + 1);
}

}  // namespace
}  // namespace trawler::core::testing
