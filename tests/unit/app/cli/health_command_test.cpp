#include "app/cli/health_command.h"

#include <gtest/gtest.h>

namespace trawler::cli {
namespace {

using core::health::SiteHealth;
using core::health::SiteOutcome;

constexpr std::int64_t kNow = 1'700'000'000;  // 2023-11-14T22:13:20Z

SiteHealth Kept(std::initializer_list<core::health::HealthRecord> records) {
  SiteHealth health;
  for (const auto &r : records) health.History.Add(r);
  return health;
}

TEST(SitesHealth, LinesAndJsonOfEachState) {
  SiteHealth paused = Kept({{kNow - 60, SiteOutcome::Hits, 100, 400, 9},
                            {kNow - 30, SiteOutcome::RateLimited, 50, 60, 0}});
  paused.Standing.Pause = {kNow + 180, SiteOutcome::RateLimited};
  SiteHealth broken = Kept({{kNow - 30, SiteOutcome::Broken, 80, 90, 0}});
  broken.Standing.Broken = true;
  SiteHealth over = paused;  // a pause that has ended
  over.Standing.Pause.Until = kNow;
  struct Case {
    const char *name;
    SiteHealth health;
    const char *state;
    const char *lineAfterKey;  // the line's start after "key\t" up to the hits per search
    const char *json;
  } cases[] = {
      {"never searched", SiteHealth{}, "ok",
       "ok\tno searches yet\tfirst byte -\ttotal -\t- hits/search",
       "{\"key\":\"f:s\",\"caption\":\"S\",\"state\":\"ok\",\"paused_until\":null,\"reason\":null,"
       "\"errors_in_a_row\":0,\"searches\":0,\"answered\":0,\"last\":null,\"outcomes\":{},"
       "\"first_byte_ms\":null,\"total_ms\":null,\"hits_per_search\":null}"},
      {"broken", broken, "broken",
       "broken\tlast 1: 1 broken\tfirst byte median 80 ms, p95 80 ms\ttotal median 90 ms, p95 "
       "90 ms\t0.0 hits/search",
       "{\"key\":\"f:s\",\"caption\":\"S\",\"state\":\"broken\",\"paused_until\":null,"
       "\"reason\":null,\"errors_in_a_row\":0,\"searches\":1,\"answered\":0,\"last\":\"broken\","
       "\"outcomes\":{\"broken\":1},\"first_byte_ms\":{\"median\":80,\"p95\":80},\"total_ms\":{"
       "\"median\":90,\"p95\":90},\"hits_per_search\":0.0}"},
      {"paused", paused, "paused", nullptr,
       "{\"key\":\"f:s\",\"caption\":\"S\",\"state\":\"paused\",\"paused_until\":\"2023-11-14T22:"
       "16:20Z\",\"reason\":\"rate-limited\",\"errors_in_a_row\":0,\"searches\":2,\"answered\":1,"
       "\"last\":\"rate-limited\",\"outcomes\":{\"hits\":1,\"rate-limited\":1},\"first_byte_ms\":"
       "{\"median\":50,\"p95\":100},\"total_ms\":{\"median\":60,\"p95\":400},\"hits_per_search\":"
       "4.5}"},
      {"pause over", over, "ok", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HealthState(c.health.Standing, kNow), c.state);
    const std::string line = HealthLine("f:s", c.health, kNow);
    EXPECT_EQ(line.rfind("f:s\t", 0), 0u) << line;
    if (c.lineAfterKey) EXPECT_EQ(line.substr(4), c.lineAfterKey);
    if (c.json) EXPECT_EQ(HealthJson("f:s", "S", c.health, kNow).dump(), c.json);
  }
  // The paused line names the pause's end and reason as the search log does.
  const std::string line = HealthLine("f:s", paused, kNow);
  EXPECT_NE(line.find("\tpaused until "), std::string::npos) << line;
  EXPECT_NE(line.find(" (too many requests)\tlast 2: 1 hits 1 rate-limited\t"), std::string::npos)
      << line;
}

}  // namespace
}  // namespace trawler::cli
