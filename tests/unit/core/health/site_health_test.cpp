// Site health: what an answer amounts to, how long a site rests after it, its history and
// statistics across runs, and the politeness towards one host.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/health/health_history.h"
#include "core/health/host_gate.h"
#include "core/health/search_health.h"
#include "core/health/site_health_store.h"
#include "core/health/site_outcome.h"
#include "core/health/site_pause.h"
#include "core/sdf_records.h"

namespace trawler::core::health {
namespace {

constexpr std::int64_t kNow = 1445412420;  // Wed, 21 Oct 2015 07:27:00 GMT

const std::string kBigUnrelated = "<html><body>" + std::string(2000, 'x') + " welcome</body>";
const std::string kBigEmptyResults =
    "<html><body>" + std::string(2000, 'x') + " No results for Red Fox</body>";

TEST(SiteOutcome, AnswersAreToldApart) {
  struct Case {
    const char *name;
    AnswerFacts facts;
    SiteOutcome want;
    std::optional<std::int64_t> retry = std::nullopt;
  };
  auto facts = [](int status, std::string_view body, int hits) {
    AnswerFacts f;
    f.Status = status;
    f.Body = body;
    f.Hits = hits;
    f.QueryWords = {"red", "fox"};
    return f;
  };
  std::vector<Case> cases = {
      {"hits", facts(200, kBigUnrelated, 3), SiteOutcome::Hits},
      {"empty result page", facts(200, kBigEmptyResults, 0), SiteOutcome::NoHits},
      {"small empty answer", facts(200, "[]", 0), SiteOutcome::NoHits},
      {"unrelated page", facts(200, kBigUnrelated, 0), SiteOutcome::Broken},
      {"403", facts(403, "Forbidden", 0), SiteOutcome::Blocked},
      {"challenge with 200",
       facts(200, "<title>Just a moment...</title><div id=\"cf-chl-widget\">", 0),
       SiteOutcome::Blocked},
      {"captcha with 503", facts(503, "<div class=\"g-recaptcha\"></div>", 0),
       SiteOutcome::Blocked},
      {"429 without a wait", facts(429, "", 0), SiteOutcome::RateLimited},
      {"500", facts(500, "oops", 0), SiteOutcome::HttpError},
      {"503 without Retry-After", facts(503, "down", 0), SiteOutcome::HttpError},
  };
  Case withWait{"429 with Retry-After", facts(429, "", 0), SiteOutcome::RateLimited, 120};
  withWait.facts.RetryAfter = "120";
  cases.push_back(withWait);
  Case busy{"503 with Retry-After", facts(503, "", 0), SiteOutcome::RateLimited, 60};
  busy.facts.RetryAfter = "Wed, 21 Oct 2015 07:28:00 GMT";
  cases.push_back(busy);
  Case siteMarker{"the site's block marker", facts(200, kBigEmptyResults + "Zugriff verweigert", 0),
                  SiteOutcome::Blocked};
  siteMarker.facts.BlockMarkers = {"zugriff VERWEIGERT"};
  cases.push_back(siteMarker);
  Case markerHeld{"result marker held", facts(200, "<div id=results></div>", 0),
                  SiteOutcome::NoHits};
  markerHeld.facts.ResultMarker = "id=results";
  cases.push_back(markerHeld);
  Case markerMissing{"result marker missing", facts(200, kBigEmptyResults, 0), SiteOutcome::Broken};
  markerMissing.facts.ResultMarker = "id=results";
  cases.push_back(markerMissing);
  Case json{"not the JSON expected", facts(200, "<html>maintenance</html>", 0),
            SiteOutcome::Broken};
  json.facts.UnreadableStructure = true;
  cases.push_back(json);
  Case timeout{"timed out", facts(0, "", 0), SiteOutcome::TimedOut};
  timeout.facts.TimedOut = true;
  cases.push_back(timeout);
  Case refused{"refused", facts(0, "", 0), SiteOutcome::NetworkError};
  refused.facts.NetworkError = true;
  cases.push_back(refused);
  Case lateTimeout{"hits, then a later page timed out", facts(200, "", 5), SiteOutcome::Hits};
  lateTimeout.facts.TimedOut = true;
  cases.push_back(lateTimeout);

  for (const Case &c : cases) {
    const OutcomeVerdict verdict = ClassifyAnswer(c.facts, kNow);
    EXPECT_EQ(OutcomeName(verdict.Outcome), OutcomeName(c.want)) << c.name;
    EXPECT_EQ(verdict.RetryAfterSeconds, c.retry) << c.name;
  }
}

TEST(SiteOutcome, RetryAfterReadsSecondsOrADate) {
  const struct {
    const char *text;
    std::optional<std::int64_t> want;
  } cases[] = {{"120", 120},
               {" 5 ", 5},
               {"0", 0},
               {"Wed, 21 Oct 2015 07:28:00 GMT", 60},
               {"Wed, 21 Oct 2015 07:00:00 GMT", 0},  // past
               {"99999999999999999999999", 86400},
               {"1000000", 86400},
               {"-5", std::nullopt},
               {"soon", std::nullopt},
               {"", std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(ParseRetryAfter(c.text, kNow), c.want) << c.text;
}

TEST(SitePause, EachKindRestsAsLongAsItShould) {
  auto after = [](const SiteStanding &before, SiteOutcome outcome,
                  std::optional<std::int64_t> retry = std::nullopt) {
    return StandingAfter(before, {outcome, retry}, kNow);
  };
  EXPECT_EQ(after({}, SiteOutcome::RateLimited).Pause.Until, kNow + 180);
  EXPECT_EQ(after({}, SiteOutcome::RateLimited, 120).Pause.Until, kNow + 120);
  EXPECT_EQ(after({}, SiteOutcome::Blocked).Pause, (SitePause{kNow + 3600, SiteOutcome::Blocked}));
  const SiteStanding broken = after({}, SiteOutcome::Broken);
  EXPECT_TRUE(broken.Broken);
  EXPECT_FALSE(IsPaused(broken, kNow));

  // Errors in a row: the first one alone rests nothing, then 5 s, doubling, never above two
  // minutes; a good answer clears them.
  SiteStanding s;
  std::vector<std::int64_t> pauses;
  for (int i = 0; i < 8; ++i) {
    s = after(s, i % 2 ? SiteOutcome::TimedOut : SiteOutcome::NetworkError);
    pauses.push_back(s.Pause.Until ? s.Pause.Until - kNow : 0);
  }
  EXPECT_EQ(pauses, (std::vector<std::int64_t>{0, 5, 10, 20, 40, 80, 120, 120}));
  EXPECT_TRUE(IsPaused(s, kNow + 119));
  EXPECT_FALSE(IsPaused(s, kNow + 120));
  EXPECT_EQ(after(s, SiteOutcome::NoHits), SiteStanding{});
}

TEST(HealthHistory, KeepsTheLastFiftyAndSummarizes) {
  HealthHistory history;
  for (int i = 1; i <= 60; ++i)
    history.Add({kNow + i, i % 10 == 0 ? SiteOutcome::TimedOut : SiteOutcome::Hits,
                 i % 10 == 0 ? -1 : i, i % 10 == 0 ? -1 : 10 * i, i % 10 == 0 ? 0 : 2});
  ASSERT_EQ(history.Records().size(), 50u);
  EXPECT_EQ(history.Records().front().When, kNow + 11);

  const HealthStats stats = Summarize(history);
  EXPECT_EQ(stats.Searches, 50);
  EXPECT_EQ(stats.Answered, 45);
  EXPECT_DOUBLE_EQ(stats.Reliability(), 0.9);
  EXPECT_EQ(stats.Last, SiteOutcome::TimedOut);
  // The 45 times with a byte: 11..59 without 20, 30, 40, 50.
  EXPECT_EQ(stats.FirstByteMedianMs, 35);
  EXPECT_EQ(stats.FirstByte95Ms, 57);
  EXPECT_EQ(stats.TotalMedianMs, 350);
  EXPECT_DOUBLE_EQ(stats.HitsPerSearch, 1.8);

  EXPECT_EQ(HealthHistory::Parse(history.Serialize()).Records(), history.Records());
  const HealthHistory damaged = HealthHistory::Parse(
      "1 hits 10 20 3\nnot a record\n2 exploded 1 1 1\n3 no-hits -7 1 0\n4 blocked -1 -1 0");
  ASSERT_EQ(damaged.Records().size(), 2u);
  EXPECT_EQ(damaged.Records()[1], (HealthRecord{4, SiteOutcome::Blocked, -1, -1, 0}));
  EXPECT_EQ(Summarize({}).Reliability(), 1.0);
  EXPECT_FALSE(Summarize({}).FirstByteMedianMs);
}

TEST(HostGate, AFewOpenAtOnceAndTheLeastIntervalBetweenStarts) {
  HostGate gate(2);
  EXPECT_FALSE(gate.MayStart("a.lan", 0, 1000).Full);
  gate.Started("a.lan", 0);
  EXPECT_EQ(gate.MayStart("a.lan", 400, 1000).WaitMs, 600);
  EXPECT_EQ(gate.MayStart("a.lan", 400, 0).WaitMs, 0);  // the site asks for no interval
  gate.Started("a.lan", 1000);
  EXPECT_TRUE(gate.MayStart("a.lan", 5000, 0).Full);
  EXPECT_FALSE(gate.MayStart("b.lan", 5000, 1000).Full);  // another host is not held up
  gate.Finished("a.lan");
  EXPECT_EQ(gate.MayStart("a.lan", 5000, 1000).WaitMs, 0);
  EXPECT_EQ(gate.Open("a.lan"), 1);
  gate.Finished("a.lan");
  gate.Finished("a.lan");  // one finish too many does not go below none
  EXPECT_EQ(gate.Open("a.lan"), 0);
}

TEST(HostGate, ARequestCountsAgainstItsHostAndPortAndOnThisMachineAgainstItsSite) {
  const struct {
    const char *url;
    bool loopbackIsOneHost;
    const char *key;
  } cases[] = {
      {"https://Search.Example/q?x=1", false, "search.example:443"},
      {"http://search.example/q", false, "search.example:80"},
      {"http://user:pw@search.example:8080/q", false, "search.example:8080"},
      {"HTTP://[2001:db8::1]:81/", false, "[2001:db8::1]:81"},
      {"http://[2001:db8::1]/", false, "[2001:db8::1]:80"},
      // This machine: each site a host of its own, unless told otherwise.
      {"http://127.0.0.1:4711/site/a/search", false, "127.0.0.1:4711 sim:a"},
      {"http://127.0.0.1:4711/site/a/search", true, "127.0.0.1:4711"},
      {"http://localhost:4711/", false, "localhost:4711 sim:a"},
      {"http://sim.localhost/", false, "sim.localhost:80 sim:a"},
      {"http://[::1]:4711/", false, "[::1]:4711 sim:a"},
      {"http://127.example/", false, "127.example:80"},
      {"http://mylocalhost/", false, "mylocalhost:80"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(GateKeyOf(c.url, "sim:a", c.loopbackIsOneHost), c.key) << c.url;
}

class SiteHealthStoreTest : public ::testing::Test {
 protected:
  SiteHealthStoreTest()
      : root_(std::filesystem::temp_directory_path() /
              ("trawler-health-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::random_device{}()))) {}
  ~SiteHealthStoreTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path root_;
};

TEST_F(SiteHealthStoreTest, StandingAndHistorySurviveAReopenAndResumeEndsThePause) {
  SiteHealth health;
  health.Standing = StandingAfter({}, {SiteOutcome::RateLimited, 120}, kNow);
  health.History.Add({kNow, SiteOutcome::RateLimited, 30, 31, 0});
  {
    platform::RegistryStore store(root_);
    SiteHealthStore sites(store);
    EXPECT_EQ(sites.Load("web:news").History.Records().size(), 0u);  // never seen
    ASSERT_TRUE(sites.Save("web:news", health));
    ASSERT_TRUE(sites.Save("odd\\key", health));
  }
  platform::RegistryStore store(root_);
  SiteHealthStore sites(store);
  const SiteHealth again = sites.Load("web:news");
  EXPECT_EQ(again.Standing, health.Standing);
  EXPECT_EQ(again.History.Records(), health.History.Records());
  EXPECT_TRUE(IsPaused(sites.Load("odd\\key").Standing, kNow + 60));
  EXPECT_EQ(sites.Sites().size(), 2u);

  ASSERT_TRUE(sites.Resume("web:news"));
  EXPECT_FALSE(IsPaused(sites.Load("web:news").Standing, kNow));
  EXPECT_EQ(sites.Load("web:news").History.Records().size(), 1u);  // the history stays

  // A pause whose reason does not read is no pause.
  platform::RegKey key(store);
  ASSERT_TRUE(key.OpenKey(std::string(SiteHealthStore::kKey) + "\\web:news", false));
  ASSERT_TRUE(key.WriteString("PausedUntil", std::to_string(kNow + 999)));
  ASSERT_TRUE(key.WriteString("PauseReason", "gremlins"));
  EXPECT_FALSE(IsPaused(sites.Load("web:news").Standing, kNow));
}

TEST_F(SiteHealthStoreTest, ASearchRecordsItsVerdictAndTheSiteRestsUntilThePauseIsOver) {
  platform::RegistryStore store(root_);
  std::int64_t now = kNow;
  SearchHealth health(store, [&now] { return now; });
  AnswerFacts facts;
  facts.Status = 429;
  facts.RetryAfter = "120";
  const std::vector<TPageTiming> timings = {{12.4, 30.6, "http://a.lan/?q=x", false, 429}};
  EXPECT_EQ(health.Record("a:web", facts, timings).Outcome, SiteOutcome::RateLimited);
  now += 119;
  ASSERT_TRUE(health.PauseOf("a:web"));
  EXPECT_EQ(health.PauseOf("a:web")->Reason, SiteOutcome::RateLimited);
  now += 1;
  EXPECT_FALSE(health.PauseOf("a:web"));
  EXPECT_EQ(health.Load("a:web").History.Records().back(),
            (HealthRecord{kNow, SiteOutcome::RateLimited, 12, 31, 0}));

  // Two pages: the first one's first byte, the time of both together.
  const HealthRecord paged = RecordOf(kNow, {SiteOutcome::Hits}, 20,
                                      {{100, 400, "p1", false, 200}, {-1, 250, "p2", false, 200}});
  EXPECT_EQ(paged, (HealthRecord{kNow, SiteOutcome::Hits, 100, 650, 20}));
  EXPECT_EQ(RecordOf(kNow, {SiteOutcome::NetworkError}, 0, {{-1, -1, "p", false, 0}}),
            (HealthRecord{kNow, SiteOutcome::NetworkError, -1, -1, 0}));
}

}  // namespace
}  // namespace trawler::core::health
