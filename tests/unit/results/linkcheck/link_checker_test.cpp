// The link checker against real servers on 127.0.0.1: the site simulator for
// ordinary pages, the scripted server for slow, bare and counted answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "closing_listener.h"
#include "fixed_zone.h"
#include "platform/poll_event_loop.h"
#include "results/list_search_bot.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/text/dates.h"
#include "testlib/microsocks_server.h"
#include "testlib/scripted_http_server.h"

namespace trawler::results {
namespace {

using namespace std::chrono_literals;
using testsupport::ScriptedHttpServer;
using Connection = ScriptedHttpServer::Connection;
using Request = ScriptedHttpServer::Request;

// Holds each answer back a while, so that checks overlap.
ScriptedHttpServer::Handler Held(std::chrono::milliseconds delay) {
  // Copies the delay into the handler, which sleeps on the connection and then sends a 200
  // text/plain answer "held".
  return [delay](const Request&, Connection& c) {
    c.Sleep(delay);
    c.SendResponse(200, "OK", {"Content-Type: text/plain"}, "held");
  };
}

// Every test gets a new simulator, a scripted server, an event loop and a checker driven by that
// loop; results collects each reported result in report order.
class LinkChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    // A zero from start fails the test before any check runs.
    ASSERT_NE(sim.start(), 0);
    bots.OnResult = [this](const tBotResult& r) { results.push_back(r); };
  }

  // Dispatches and runs the loop until every queued address is checked.
  bool CheckAll(std::chrono::milliseconds limit = 10s) {
    // Dispatch starts checks for the queued addresses. runUntil then turns the loop until the
    // checker is idle or the limit passes, and its bool is what tests assert on.
    bots.Dispatch();
    return loop.runUntil([&] { return bots.Idle(); }, limit);
  }

  // Linear search returning the first result for the address, or nullptr if none was reported.
  const tBotResult* ResultFor(const std::string& url) const {
    for (const tBotResult& r : results)
      if (r.Url == url) return &r;
    return nullptr;
  }

  sitesim::SiteSimulator sim{{}};
  ScriptedHttpServer server;
  platform::PollEventLoop loop;
  // Declared after loop because members are built in declaration order and the checker is given
  // the loop at construction.
  tListSearchBot bots{loop};
  std::vector<tBotResult> results;
};

// In a demo only this machine is asked; the simulated results' hosts are never looked up.
TEST_F(LinkChecker, LoopbackOnlyQueuesNothingBeyondThisMachine) {
  bots.LoopbackOnly = true;
  const struct {
    const char* Url;
    bool Queued;
  } cases[] = {
      {"http://127.0.0.1:8080/page", true}, {"http://LocalHost/x", true},
      {"http://127.1.2.3/", true},          {"http://[::1]:81/", true},
      {"http://alpha.example/1", false},    {"https://www.example.org/", false},
      {"http://127.0.0.1.example/", false}, {"http://user@10.0.0.1/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bots.Enqueue(c.Url), c.Queued) << c.Url;
  // Clearing the flag lets an outside host be queued again.
  bots.LoopbackOnly = false;
  EXPECT_TRUE(bots.Enqueue("http://alpha.example/1"));
}

TEST_F(LinkChecker, ChecksSimulatorPagesAndAppliesTheOutcome) {
  FixedZone zone;  // nine hours east of UTC
  const std::string base = sim.baseUrl();
  struct Case {
    std::string path;
    bool deleteBad;
    bool kept;
    int state;
    std::string mainUrl;  // after the check
    std::vector<std::string> urls;
  } cases[] = {
      {"/doc/a", false, true, csGood, base + "/doc/a", {base + "/doc/a"}},
      {"/gone/b", false, true, csBad, base + "/gone/b", {base + "/gone/b"}},
      {"/gone/b", true, false, 0, "", {}},
      {"/moved/c", true, true, csGood, base + "/doc/c", {base + "/moved/c", base + "/doc/c"}},
      {"/found/d", true, true, csGood, base + "/found/d", {base + "/found/d"}},
  };
  // Each case uses a fresh list holding one unchecked hit. With deleteBad, the 404 at /gone/b
  // removes the result. The 301 at /moved/c makes /doc/c the main address and keeps both
  // addresses. The 302 at /found/d changes nothing but the state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.deleteBad ? " deleting bad links" : ""));
    tResultsList list;
    tHit hit;
    hit.Url = base + c.path;
    hit.Title = c.path;
    hit.Engine = "e";
    hit.CheckState = csUnchecked;
    list.AddHit(hit, false);
    // Replaced per case and capturing list and c by reference. results still accumulates across
    // cases, so ResultFor later finds the first /gone/b report.
    bots.OnResult = [&](const tBotResult& r) {
      results.push_back(r);
      list.ApplyCheckResult(r, c.deleteBad);
    };
    ASSERT_TRUE(bots.Enqueue(hit.Url));
    ASSERT_TRUE(CheckAll());
    ASSERT_EQ(list.Count(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    tUrlResult& r = *list.Items(0);
    EXPECT_EQ(r.CheckState, c.state);
    EXPECT_EQ(r.MainUrl(), c.mainUrl);
    EXPECT_EQ(r.Urls(), c.urls);
  }

  // What the answers said, as the checker read them.
  const tBotResult* doc = ResultFor(base + "/doc/a");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->Code, "200");
  EXPECT_EQ(doc->Reason, "HTTP/1.1 200 OK");
  EXPECT_EQ(doc->Server, " trawler-sitesim");
  EXPECT_EQ(doc->ContentType, " text/html; charset=utf-8");
  EXPECT_EQ(doc->Size, "55 bytes");
  // Last-Modified 2023-11-14 22:13:20 UTC is 07:13:20 the next morning here.
  text::CalendarDateTime local = text::DecodeDateTime(doc->Date);
  EXPECT_EQ((std::vector<int>{local.Year, local.Month, local.Day, local.Hour, local.Minute,
                              local.Second}),
            (std::vector<int>{2023, 11, 15, 7, 13, 20}));
  const tBotResult* gone = ResultFor(base + "/gone/b");
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->Code, "404");
  EXPECT_EQ(gone->Reason, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(gone->Size, "36");  // no Accept-Ranges
  EXPECT_EQ(gone->Date, 0);
  const tBotResult* found = ResultFor(base + "/found/d");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Code, "302");
  // A 302 answer's Location is not read, so the address stays as queued.
  EXPECT_EQ(found->Location, "");
}

TEST_F(LinkChecker, OnlyGonePagesAreFreedAndTryLaterKeepsTheResultUnchecked) {
  const struct {
    int status;
    const char* reason;
    bool kept;
    int state;
  } cases[] = {
      {503, "Service Unavailable", true, csUnchecked},
      {429, "Too Many Requests", true, csUnchecked},
      {500, "Internal Server Error", true, csUnchecked},
      {410, "Gone", false, 0},
      {404, "Not Found", false, 0},
      {403, "Forbidden", true, csBad},
  };
  for (const auto& c : cases) {
    const std::string path = "/status" + std::to_string(c.status);
    // All handlers are registered before any check; c is copied into each handler because it runs
    // on the server's side after the loop has moved on.
    server.Handle(path, [c](const ScriptedHttpServer::Request&, Connection& connection) {
      connection.SendResponse(c.status, c.reason, {}, "");
    });
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string url =
        "http://127.0.0.1:" + std::to_string(server.Port()) + "/status" + std::to_string(c.status);
    tResultsList list;
    tHit hit;
    hit.Url = url;
    hit.Title = "t";
    hit.Engine = "e";
    hit.CheckState = csUnchecked;
    list.AddHit(hit, false);
    // deleteBad is on, so only 410 and 404 remove the result. 503, 429 and 500 leave it unchecked
    // for a later try, and 403 marks it bad; each kept result stores the numeric status in Code.
    bots.OnResult = [&](const tBotResult& r) { list.ApplyCheckResult(r, true); };
    ASSERT_TRUE(bots.Enqueue(url));
    ASSERT_TRUE(CheckAll());
    ASSERT_EQ(list.Count(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    EXPECT_EQ(list.Items(0)->CheckState, c.state);
    EXPECT_EQ(list.Items(0)->Code, c.status);
  }
}

TEST_F(LinkChecker, AsksHttpsServersAndAnswersOtherSchemesAtOnce) {
  ClosingListener listener;
  ASSERT_NE(listener.Port(), 0);
  const std::string https = "https://127.0.0.1:" + std::to_string(listener.Port()) + "/page";
  struct Case {
    std::string url;
    std::string code;
    std::string reason;
  } cases[] = {
      // The listener speaks no TLS: the check was made and failed.
      {https, "", kCheckConnectionFailed},
      {"ftp://files.example/a.zip", "0", "Protocol FTP not supported"},
      {"mailto:someone@example.org", "0", "Protocol MAILTO not supported"},
      {"gopher://old.example/", "0", "Protocol GOPHER not supported"},
  };
  // All four are queued before one CheckAll. Only the https address makes a connection, so
  // Accepted must be 1. The other schemes are answered with code "0" and the scheme in upper case,
  // without any network use.
  for (const Case& c : cases) ASSERT_TRUE(bots.Enqueue(c.url));
  ASSERT_TRUE(CheckAll());
  for (const Case& c : cases) {
    const tBotResult* r = ResultFor(c.url);
    ASSERT_NE(r, nullptr) << c.url;
    EXPECT_EQ(r->Code, c.code) << c.url;
    EXPECT_EQ(r->Reason, c.reason) << c.url;
  }
  EXPECT_EQ(listener.Accepted(), 1);
  // Each address is reported exactly once.
  EXPECT_EQ(results.size(), std::size(cases));
}

TEST_F(LinkChecker, ARefusedConnectionIsNoAnswer) {
  const std::string url = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/doc/a";
  tResultsList list;
  tHit hit;
  hit.Url = url;
  hit.Title = "t";
  hit.CheckState = csUnchecked;
  // A reference into the list is taken before the check so its state can be watched after
  // ApplyCheckResult.
  tUrlResult& r = *list.AddHit(hit, false).Result;
  bots.OnResult = [&](const tBotResult& result) { list.ApplyCheckResult(result, true); };
  bots.Enqueue(url);
  ASSERT_TRUE(CheckAll());
  // A refused connection leaves the result unchecked with code 0 rather than marking it bad.
  EXPECT_EQ(r.CheckState, csUnchecked);
  EXPECT_EQ(r.Reason, kCheckConnectionFailed);
  EXPECT_EQ(r.Code, 0);
}

TEST_F(LinkChecker, ATimedOutCheckReportsOnceAndTheCheckerGoesOn) {
  // Header lines trickle in, so only the checker's own time limit ends it.
  server.Handle("/slow", [](const Request&, Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\n");
    for (int i = 0; i < 30 && c.Send("X-Wait: 1\r\n"); ++i) c.Sleep(100ms);
  });
  server.Handle("/quick", [](const Request&, Connection& c) {
    c.SendResponse(200, "OK", {"Server: quick"}, "");
  });
  bots.MaxBots = 0;  // one checker for both addresses
  // A limit of 1 must end the slow check well inside the 2.5 s bound checked below.
  bots.Timeout = 1;
  const std::string slow = server.Url("/slow");
  const std::string quick = server.Url("/quick");
  bots.Enqueue(slow);
  bots.Enqueue(quick);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(CheckAll());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
  loop.runFor(300ms);  // anything late would arrive now
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Url, slow);
  EXPECT_EQ(results[0].Code, "");
  EXPECT_EQ(results[0].Reason, kCheckTimedOut);
  EXPECT_EQ(results[1].Url, quick);
  EXPECT_EQ(results[1].Code, "200");
  EXPECT_EQ(results[1].Server, " quick");
  // One checker did both addresses, in queue order, after the time-out.
  EXPECT_EQ(bots.BotCount(), 1);
}

TEST_F(LinkChecker, AsksWithAHeadRequestPastAnyCache) {
  server.Handle("/page", ScriptedHttpServer::Echo());
  // An empty agent must send no User-Agent header at all; a non-empty one is sent as given. Each
  // round reads the request the Echo handler last saw.
  for (const char* agent : {"", "Trawler/2.0"}) {
    bots.UserAgent = agent;
    bots.Enqueue(server.Url("/page"));
    ASSERT_TRUE(CheckAll());
    const Request request = server.LastRequest();
    EXPECT_EQ(request.method, "HEAD");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");
    EXPECT_EQ(request.Header("User-Agent"), agent);
    EXPECT_EQ(request.HasHeader("User-Agent"), agent[0] != 0);
  }
}

TEST_F(LinkChecker, AReusedCheckerStartsWithAnEmptySize) {
  server.Handle("/bare", [](const Request&, Connection& c) {
    c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
  });
  // A single checker handles the simulator page and then the bare answer. The second result must
  // have no Size, Server or Date carried over from the first.
  bots.MaxBots = 0;
  const std::string doc = sim.baseUrl() + "/doc/a";
  bots.Enqueue(doc);
  bots.Enqueue(server.Url("/bare"));
  ASSERT_TRUE(CheckAll());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Size, "55 bytes");
  EXPECT_NE(results[0].Date, 0);
  EXPECT_EQ(results[1].Code, "200");
  EXPECT_EQ(results[1].Size, "");
  EXPECT_EQ(results[1].Server, "");
  EXPECT_EQ(results[1].Date, 0);
}

// Counts, on the server's side, the requests whose answers are being held
// at one moment. (A count of open connections would also see a connection
// whose answer was sent but whose socket is not closed yet.)
class HeldCounter {
 public:
  // The count rises under the mutex as a request starts being held and FMost keeps its peak. It
  // falls before the answer is sent, so an answered request waiting for its socket to close is not
  // counted. The mutex is needed because overlapping connections run their handlers at the same
  // time.
  ScriptedHttpServer::Handler Handler(std::chrono::milliseconds delay) {
    return [this, delay](const Request&, Connection& c) {
      {
        std::lock_guard<std::mutex> lock(FMutex);
        FMost = std::max(FMost, ++FHeld);
      }
      c.Sleep(delay);
      {
        std::lock_guard<std::mutex> lock(FMutex);
        --FHeld;
      }
      c.SendResponse(200, "OK", {"Content-Type: text/plain"}, "held");
    };
  }
  int Most() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FMost;
  }

 private:
  std::mutex FMutex;
  int FHeld = 0;
  int FMost = 0;
};

TEST_F(LinkChecker, MaxBotsGivesOneCheckerMoreThanItsValue) {
  struct Case {
    int maxBots;
    int urls;
    int parallel;
  } cases[] = {{0, 4, 1}, {10, 15, 11}};
  // MaxBots n allows n+1 checkers: 0 gives one check at a time, and 10 with 15 addresses holds 11
  // at once while 4 wait. A fresh counter and server per case keep the peaks apart, and Stop ends
  // the checkers before the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE("MaxBots " + std::to_string(c.maxBots));
    HeldCounter counter;
    ScriptedHttpServer counted;
    counted.Handle("/held", counter.Handler(250ms));
    results.clear();
    bots.MaxBots = c.maxBots;
    // The "?n=" suffix keeps the addresses distinct, as Enqueue drops an address already queued.
    for (int i = 0; i < c.urls; ++i) bots.Enqueue(counted.Url("/held") + "?n=" + std::to_string(i));
    ASSERT_TRUE(CheckAll());
    EXPECT_EQ(counter.Most(), c.parallel);
    EXPECT_EQ(static_cast<int>(results.size()), c.urls);
    EXPECT_EQ(bots.BotCount(), c.maxBots + 1);
    bots.Stop();
  }
}

TEST_F(LinkChecker, QueuesAnAddressOnceIgnoringCase) {
  // Enqueue trims blanks and keeps the trimmed spelling. It refuses an address equal to a queued
  // one ignoring case, as well as an all-blank one.
  EXPECT_TRUE(bots.Enqueue("  http://h.example/Page  "));
  EXPECT_FALSE(bots.Enqueue("HTTP://H.EXAMPLE/page"));
  EXPECT_FALSE(bots.Enqueue("   "));
  EXPECT_TRUE(bots.Enqueue("http://h.example/other"));
  EXPECT_EQ(bots.Queue(),
            (std::deque<std::string>{"http://h.example/Page", "http://h.example/other"}));
  bots.ClearQueue();
  EXPECT_TRUE(bots.Queue().empty());
  // Once it left the queue, the address may be queued again.
  EXPECT_TRUE(bots.Enqueue("http://h.example/page"));
}

// FTP and news addresses end at once, so a single Dispatch reports all three without the loop
// turning, empties the queue and is no longer dispatching when it returns.
TEST_F(LinkChecker, OneDispatchWorksThroughAddressesThatEndAtOnce) {
  bots.MaxBots = 0;
  for (const char* url : {"ftp://a.example/1", "ftp://a.example/2", "news:comp.lang"})
    bots.Enqueue(url);
  bots.Dispatch();
  EXPECT_EQ(results.size(), 3u);
  EXPECT_TRUE(bots.Queue().empty());
  EXPECT_FALSE(bots.Dispatching());
}

TEST_F(LinkChecker, RebalancePutsRunningChecksBackAndEveryAddressReportsOnce) {
  server.Handle("/held", Held(250ms));
  bots.MaxBots = 10;
  std::set<std::string> urls;
  for (int i = 0; i < 15; ++i) {
    urls.insert(server.Url("/held") + "?n=" + std::to_string(i));
    bots.Enqueue(server.Url("/held") + "?n=" + std::to_string(i));
  }
  bots.Dispatch();
  // 15 addresses with MaxBots 10 leave 11 checks running and 4 queued.
  EXPECT_EQ(bots.BusyCount(), 11);
  bots.MaxBots = 1;
  // Cutting MaxBots to 1 keeps two checkers busy. The nine checks taken away go back to the queue,
  // giving 4 + 9 = 13 queued.
  bots.Rebalance();
  EXPECT_EQ(bots.BotCount(), 2);
  EXPECT_EQ(bots.BusyCount(), 2);
  EXPECT_EQ(bots.Queue().size(), 13u);
  ASSERT_TRUE(loop.runUntil([&] { return bots.Idle(); }, 10s));
  loop.runFor(100ms);
  std::multiset<std::string> reported;
  for (const tBotResult& r : results) {
    reported.insert(r.Url);
    EXPECT_EQ(r.Code, "200") << r.Url;
  }
  // A multiset catches an address reported twice, for example by an abandoned check and again
  // after it was queued anew.
  EXPECT_EQ(reported, std::multiset<std::string>(urls.begin(), urls.end()));
}

TEST_F(LinkChecker, StopEndsEveryCheckSilently) {
  server.Handle("/held", Held(300ms));
  bots.MaxBots = 2;
  for (int i = 0; i < 5; ++i) bots.Enqueue(server.Url("/held") + "?n=" + std::to_string(i));
  bots.Dispatch();
  // MaxBots 2 runs three checks and leaves two queued.
  EXPECT_EQ(bots.BusyCount(), 3);
  bots.Stop();
  EXPECT_EQ(bots.BotCount(), 0);
  // The held answers come after 300 ms, so 600 ms is long enough for any report from a stopped
  // check to show up.
  loop.runFor(600ms);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(bots.Queue().size(), 2u);  // the queue stays for a later dispatch
}

TEST_F(LinkChecker, AHandlerMayStopOrFeedTheChecker) {
  bots.MaxBots = 0;
  // Stopping from the handler ends the dispatch that raised it.
  bots.OnResult = [&](const tBotResult& r) {
    results.push_back(r);
    bots.Stop();
  };
  for (const char* url : {"ftp://a.example/1", "ftp://a.example/2"}) bots.Enqueue(url);
  // The first FTP result stops the checker inside its own Dispatch, so the second address stays
  // queued.
  bots.Dispatch();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(bots.Queue().size(), 1u);

  // Addresses queued by the handler are checked too.
  results.clear();
  bots.ClearQueue();
  const std::string doc = sim.baseUrl() + "/doc/";
  bots.OnResult = [&](const tBotResult& r) {
    results.push_back(r);
    // Each report queues the next page until four are done, so the reports come in order /doc/0 to
    // /doc/3.
    if (results.size() < 4) bots.Enqueue(doc + std::to_string(results.size()));
  };
  bots.Enqueue(doc + "0");
  ASSERT_TRUE(CheckAll());
  ASSERT_EQ(results.size(), 4u);
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].Url, doc + std::to_string(i));
    EXPECT_EQ(results[i].Code, "200");
  }
}

TEST_F(LinkChecker, GoesThroughTheProxyUnlessTheHostIsExempt) {
  // The target the proxy is asked for is served by the proxy itself.
  ScriptedHttpServer proxy;
  const std::string target = server.Url("/page");
  // The proxy is asked with the full target address as the request path, so its handler is
  // registered under that address.
  proxy.Handle(target, [](const Request&, Connection& c) {
    c.SendResponse(200, "OK", {"Server: the proxy"}, "");
  });
  server.Handle("/page", [](const Request&, Connection& c) {
    c.SendResponse(200, "OK", {"Server: the site"}, "");
  });
  bots.Proxy.Host = "127.0.0.1";
  bots.Proxy.Port = proxy.Port();
  struct Case {
    const char* bypass;
    const char* server;
  } cases[] = {{"", " the proxy"}, {"*.example;127.0.0.1", " the site"}};
  for (const Case& c : cases) {
    results.clear();
    bots.Proxy.Bypass = c.bypass;
    bots.Enqueue(target);
    ASSERT_TRUE(CheckAll());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Server, c.server) << c.bypass;
  }
}

TEST_F(LinkChecker, ChecksThroughASocks5ProxyThatLooksTheNamesUp) {
  // The test needs the microsocks program and is skipped when it is not installed.
  if (!testsupport::MicrosocksServer::Installed())
    GTEST_SKIP() << testsupport::MicrosocksServer::kMissing;
  testsupport::MicrosocksServer proxy;
  server.Handle("/page", [](const Request&, Connection& c) {
    c.SendResponse(200, "OK", {"Server: the site"}, "");
  });
  // Socks5h leaves name lookup to the proxy, so the target uses the name localhost, which the
  // proxy's log must show it connected to.
  bots.Proxy.Kind = platform::ProxyKind::Socks5h;
  bots.Proxy.Host = "127.0.0.1";
  bots.Proxy.Port = proxy.Port();
  bots.Proxy.User = proxy.User();
  bots.Proxy.Password = proxy.Password();
  const std::string target = "http://localhost:" + std::to_string(server.Port()) + "/page";
  bots.Enqueue(target);
  ASSERT_TRUE(CheckAll());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Code, "200");
  EXPECT_EQ(results[0].Server, " the site");
  // The proxy was asked for the name: the check went through it, and nothing was looked up
  // here.
  EXPECT_NE(proxy.Log().find("connected to localhost:" + std::to_string(server.Port())),
            std::string::npos)
      << proxy.Log();
}

}  // namespace
}  // namespace trawler::results
