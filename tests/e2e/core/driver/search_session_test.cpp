#include <gtest/gtest.h>

#include "core/engine_report.h"
#include "core/search_session.h"
#include "driver_env.h"
#include "presenter/main/engine_rows.h"
#include "support/lang/lang_list.h"
#include "support/settings/defaults_list.h"
#include "support/settings/program_key.h"

namespace trawler::core::testing {
namespace {

class SearchSessionTest : public DriverTest {
 protected:
  void StartSession(const std::vector<sitesim::SimSite> &sites) {
    Start(sites);
    session_ = std::make_unique<TSearchSession>(*list_, settings_);
    listening_ += session_->OnSearchDone.Subscribe([this] { ++sessionDone_; });
  }
  ~SearchSessionTest() override { session_.reset(); }
  static TSearchRequest Request(const std::string &words) {
    TSearchRequest request;
    request.Category = "0";
    request.Words = words;
    return request;
  }

  settings::tDefaultsList settings_;
  std::unique_ptr<TSearchSession> session_;
  int sessionDone_ = 0;
};

TEST_F(SearchSessionTest, SettingsReachTheEngineList) {
  StartSession({SimSiteNamed("a")});
  EXPECT_EQ(list_->RootKey, settings::kProgramKey.view());
  struct Case {
    int limit;
    bool autoCheck;
    int pauseMode;
    int connections;
    tPauseMode pause;
  } cases[] = {
      {5, true, 1, 4, pmPage},  // one connection is left to the link checker
      {5, false, 2, 5, pmNone},   {1, true, 0, 1, pmLimit},  // a search always keeps one connection
      {8, false, 7, 8, pmLimit},  // an unknown pause mode pauses at the limits
      {8, false, -1, 8, pmLimit},
  };
  for (const Case &c : cases) {
    settings_.ConnectionsLimit = c.limit;
    settings_.AutoCheckLinks = c.autoCheck;
    settings_.PauseMode = c.pauseMode;
    session_->ApplySettings();
    EXPECT_EQ(list_->MaxConnections, c.connections) << c.limit << " " << c.autoCheck;
    EXPECT_EQ(list_->PauseMode, c.pause) << c.pauseMode;
  }
  settings_.HitsPerEngine = 11;
  settings_.HitsPerAll = 22;
  settings_.BytesPerEngine = 33;
  settings_.BytesPerAll = 44;
  settings_.AllowCookie = true;
  settings_.PostStats = true;
  settings_.ExactMode = true;
  settings_.Timeout = 17;
  settings_.ProxyType = "socks5h";
  settings_.ProxyHost = "proxy.example";
  settings_.ProxyPort = 3128;
  settings_.ProxyUser = "u";
  settings_.ProxyPassword = "p";
  settings_.OverrideProxy = "*.local";
  settings_.IdentifyAs = "Agent/1";
  settings_.UrlStatScript = "http://stats.example/";
  session_->ApplySettings();
  EXPECT_EQ(list_->MaxCountPerEngine, 11);
  EXPECT_EQ(list_->MaxCountPerAll, 22);
  EXPECT_EQ(list_->MaxKBytesPerEngine, 33);
  EXPECT_EQ(list_->MaxKBytesPerAll, 44);
  EXPECT_TRUE(list_->AcceptCookies);
  EXPECT_TRUE(list_->PostStats);
  EXPECT_TRUE(list_->ExactMode);
  EXPECT_EQ(list_->Timeout, 17);
  settings::ProxyValue proxy;
  proxy.Kind = platform::ProxyKind::Socks5h;
  proxy.Host = "proxy.example";
  proxy.Port = 3128;
  proxy.User = "u";
  proxy.Password = "p";
  proxy.Bypass = "*.local";
  EXPECT_EQ(list_->Proxy, proxy);
  EXPECT_EQ(list_->IdentifyAs, "Agent/1");
  EXPECT_EQ(list_->AddQuery, "http://stats.example/");
  // Debug logs are written only into a folder that is named.
  settings_.Debug = true;
  session_->ApplySettings();
  EXPECT_FALSE(list_->Debug);
  settings_.DebugDir = "/tmp/logs";
  settings_.DebugNeedResult = true;
  session_->ApplySettings();
  EXPECT_TRUE(list_->Debug);
  EXPECT_TRUE(list_->DebugNeedResult);
  EXPECT_EQ(list_->DebugDir, "/tmp/logs");
}

TEST_F(SearchSessionTest, ASearchRunsWithTheSettingsOfItsStartAndReportsItsEnd) {
  std::vector<sitesim::SimSite> sites;
  for (int i = 0; i < 6; ++i) {
    sites.push_back(SimSiteNamed("s" + std::to_string(i)));
    sites.back().latencyMs = 60;
  }
  StartSession(sites);
  settings_.ConnectionsLimit = 4;
  settings_.AutoCheckLinks = true;
  settings_.PauseMode = pmNone;
  settings_.HitsPerEngine = 10;
  settings_.Timeout = 10;
  session_->SelectCategory("0");
  session_->Start(Request("red fox"));
  EXPECT_TRUE(session_->Running());
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_FALSE(session_->Running());
  EXPECT_EQ(list_->SearchWord, "red fox");
  EXPECT_LE(sim_->maxOpenConnections(), 3);
  for (TEngine *e : list_->Engines) {
    EXPECT_FALSE(e->Active) << e->Id;  // stopped at the limit, not paused
    EXPECT_EQ(e->HitCount, 10) << e->Id;
  }
  EXPECT_TRUE(suspends_.empty());

  // Refresh runs the same search again in refresh mode, and ends the same way.
  sessionDone_ = 0;
  session_->Repeat({});
  EXPECT_TRUE(list_->RefreshMode);
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_EQ(list_->SearchWord, "red fox");

  // A new search leaves refresh mode.
  sessionDone_ = 0;
  session_->Start(Request("blue fox"));
  EXPECT_FALSE(list_->RefreshMode);
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
}

// The search is one request: the session puts it into the engine list, keeps it, and
// Refresh repeats it with the parameters the panel holds then.
TEST_F(SearchSessionTest, TheRequestIsKeptAndRefreshRepeatsIt) {
  StartSession({SimSiteNamed("a")});
  settings_.PauseMode = pmNone;
  settings_.HitsPerEngine = 10;
  session_->SelectCategory("0");
  TSearchRequest request = Request("red fox");
  request.Match = mmAny;
  request.Parameters.Street = "Main St";
  request.Parameters.LangTo = "german";
  session_->Start(request);
  EXPECT_EQ(session_->Request(), request);
  EXPECT_EQ(list_->SearchWord, "red fox");
  EXPECT_EQ(list_->Matchmode, mmAny);
  EXPECT_EQ(list_->Street, "Main St");
  EXPECT_EQ(list_->LangTo, "german");
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));

  list_->SearchWord = "changed in between";
  TSearchParameters now;
  now.Street = "Elm St";
  sessionDone_ = 0;
  session_->Repeat(now);
  EXPECT_TRUE(list_->RefreshMode);
  EXPECT_EQ(list_->SearchWord, "red fox");
  EXPECT_EQ(list_->Matchmode, mmAny);
  EXPECT_EQ(list_->Street, "Elm St");
  EXPECT_EQ(list_->LangTo, "");
  EXPECT_EQ(session_->Request().Parameters, now);
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
}

TEST_F(SearchSessionTest, ASearchWithNothingToAskEndsAtOnce) {
  StartSession({SimSiteNamed("a")});
  for (TEngine *e : list_->Engines) e->Checked = false;
  session_->Start(Request("red fox"));
  EXPECT_EQ(sessionDone_, 1);
  EXPECT_FALSE(session_->Running());
}

// The session, a per-engine report and any other party listen to one search side by side:
// none of them takes the events from another, and one that stopped listening hears nothing.
TEST_F(SearchSessionTest, EveryListenerHearsTheSearchAndOneThatLeftDoesNot) {
  StartSession({SimSiteNamed("a"), SimSiteNamed("b")});
  settings_.PauseMode = pmNone;
  settings_.HitsPerEngine = 10;
  session_->SelectCategory("0");
  const std::vector<TEngine *> selected = list_->SelectedEngines();
  ASSERT_EQ(selected.size(), 2u);
  EngineReports kept;
  auto leaving = std::make_unique<EngineReports>();
  kept.Attach(*list_, selected);
  leaving->Attach(*list_, selected);
  int otherDone = 0;
  event::Subscription other = list_->onSearchDone.Subscribe([&](TEngine *) { ++otherDone; });

  session_->Start(Request("red fox"));
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_GT(doneEvents_, 0);  // the fixture's own listener
  EXPECT_GT(otherDone, 0);
  for (EngineReports *reports : {&kept, leaving.get()})
    for (const EngineReport &r : reports->Items()) {
      EXPECT_EQ(r.state, EngineState::Done) << r.key;
      EXPECT_EQ(r.hits, 10) << r.key;
    }

  // One report goes (by its lifetime), the other listener unsubscribes (by its token).
  leaving.reset();
  other.Reset();
  otherDone = 0;
  sessionDone_ = 0;
  kept.Attach(*list_, selected);
  session_->Start(Request("blue fox"));
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_EQ(otherDone, 0);
  for (const EngineReport &r : kept.Items()) EXPECT_EQ(r.state, EngineState::Done) << r.key;
}

// The session keeps one report of a search that every front end shows: its listeners all hear
// each change; a resting site is in it as paused (the Engines tab's own state and words), and
// searching it anyway ends the pause so that the next search asks it.
TEST_F(SearchSessionTest, TheSessionsReportShowsARestingSiteAndItsResume) {
  auto sites = std::vector<sitesim::SimSite>{SimSiteNamed("a"), SimSiteNamed("b")};
  sites[0].errorStatus = 429;
  sites[0].retryAfter = "600";
  StartSession(sites);
  settings_.PauseMode = pmNone;
  settings_.HitsPerEngine = 10;
  session_->SelectCategory("0");
  EngineReports &reports = session_->Reports();
  int heardA = 0, heardB = 0, resets = 0;
  event::Subscriptions listening;
  listening += reports.OnChange.Subscribe([&](const EngineReport &) { ++heardA; });
  listening += reports.OnChange.Subscribe([&](const EngineReport &) { ++heardB; });
  listening += reports.OnReset.Subscribe([&] { ++resets; });

  session_->Start(Request("red fox"));
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_EQ(resets, 1);
  EXPECT_GT(heardA, 0);
  EXPECT_EQ(heardA, heardB);
  ASSERT_EQ(reports.Items().size(), 2u);
  EXPECT_EQ(reports.Items()[0].outcome, "rate-limited");
  EXPECT_EQ(reports.Items()[1].state, EngineState::Done);
  EXPECT_EQ(reports.Items()[1].hits, 10);

  const lang::tALanglist english;  // the built-in texts
  const std::int64_t now = health::UnixNow();
  auto row = [&](std::size_t i) { return presenter::RowOf(reports.Items()[i], english, now); };
  EXPECT_EQ(row(1).Picture, presenter::epDone);
  EXPECT_EQ(row(1).State, "The search is finished");
  EXPECT_EQ(row(1).Received, "10");

  sessionDone_ = 0;
  const std::size_t asked = SearchRequestsTo("a");
  session_->Start(Request("red fox"));
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_EQ(SearchRequestsTo("a"), asked);
  const EngineReport &resting = reports.Items()[0];
  EXPECT_EQ(resting.state, EngineState::Skipped);
  ASSERT_TRUE(resting.pause);
  EXPECT_EQ(resting.pause->Reason, health::SiteOutcome::RateLimited);
  const std::string until = health::PauseEndText(*resting.pause, now);
  EXPECT_EQ(row(0).Picture, presenter::epPaused);
  EXPECT_EQ(row(0).State, "paused until " + until + " (too many requests)");
  // The site properties read the same report of the engine.
  EXPECT_TRUE(session_->Reports().ReportFor(Engine("a")).pause);

  heardA = 0;
  ASSERT_TRUE(reports.Resume(*list_, Engine("a")));
  EXPECT_EQ(heardA, 1);
  EXPECT_EQ(row(0).State, "No longer paused: asked in the next search");
  EXPECT_FALSE(list_->Health().PauseOf(TEngineList::EngineKey(Engine("a"))));

  sessionDone_ = 0;
  session_->Start(Request("red fox"));
  ASSERT_TRUE(loop_.runUntil([&] { return sessionDone_ > 0; }, 20s));
  EXPECT_EQ(SearchRequestsTo("a"), asked + 1);
  EXPECT_FALSE(reports.Items()[0].pause);
}

}  // namespace
}  // namespace trawler::core::testing
