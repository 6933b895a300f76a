// Politeness towards one host in real searches against the simulator on 127.0.0.1: at most a
// few requests open to one host at once while several sites of it page through their results,
// and the least interval a site file asks for between two requests to its host. Sites on this
// machine count as hosts of their own unless the list is told otherwise (the simulator plays
// every site on one address, as the demo does).

#include <gtest/gtest.h>

#include <algorithm>

#include "driver_env.h"

namespace trawler::core::testing {
namespace {

using namespace std::chrono_literals;

// Sites of five pages each, slow enough that their requests overlap.
std::vector<sitesim::SimSite> PagingSites(int count) {
  std::vector<sitesim::SimSite> sites;
  for (int i = 0; i < count; ++i) {
    sitesim::SimSite site = SimSiteNamed("p" + std::to_string(i), 50);
    site.latencyMs = 60;
    sites.push_back(site);
  }
  return sites;
}

class PolitenessTest : public DriverTest {};

TEST_F(PolitenessTest, NeverMoreThanTheLimitOpenToOneHostWhileItsSitesPageThrough) {
  const struct {
    int perHost;
    bool oneHost;
    int mostOpen;  // what the simulator saw at once
  } cases[] = {
      {1, true, 1},
      {2, true, 2},
      {3, true, 3},
      // Sites on this machine count as hosts of their own: the five connections serve all four.
      {1, false, 4},
  };
  Start(PagingSites(4));
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.perHost) + (c.oneHost ? " one host" : " a host each"));
    list_->MaxConnectionsPerHost = c.perHost;
    list_->LoopbackIsOneHost = c.oneHost;
    sim_->clearRequests();
    sim_->resetMaxOpenConnections();
    Results().Clear();  // pages already listed would end each site's paging early
    ASSERT_TRUE(Search());
    EXPECT_EQ(sim_->maxOpenConnections(), c.mostOpen);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SearchRequestsTo("p" + std::to_string(i)), 5u) << i;
    EXPECT_EQ(list_->Gate().Open(list_->HostOf(Engine("p0"))), 0);  // every request let go
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
}

TEST_F(PolitenessTest, TheIntervalASiteAsksForSeparatesItsRequestsAndHoldsUpNoOtherSite) {
  auto sites = PagingSites(2);
  sites[0].requestIntervalMs = 150;
  for (auto &site : sites) site.latencyMs = 0;
  Start(sites);
  ASSERT_EQ(Engine("p0").RequestIntervalMs, 150);
  ASSERT_TRUE(Search());
  const auto slow = sim_->requestsTo("/site/p0/");
  const auto quick = sim_->requestsTo("/site/p1/");
  ASSERT_EQ(slow.size(), 5u);
  ASSERT_EQ(quick.size(), 5u);
  for (std::size_t i = 1; i < slow.size(); ++i)
    EXPECT_GE(slow[i].received - slow[i - 1].received, 140ms) << "page " << i + 1;
  // The other site did not wait for it.
  EXPECT_LT(quick.back().received - quick.front().received, 4 * 150ms);
  EXPECT_LT(quick.back().received, slow.back().received);
}

}  // namespace
}  // namespace trawler::core::testing
