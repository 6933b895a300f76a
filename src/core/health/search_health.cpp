#include "core/health/search_health.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/sdf_records.h"

namespace trawler::core::health {

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<SitePause> SearchHealth::PauseOf(std::string_view siteKey) const {
  const SiteHealth health = FSites.Load(siteKey);
  if (!IsPaused(health.Standing, FClock())) return std::nullopt;
  return health.Standing.Pause;
}

OutcomeVerdict SearchHealth::Record(std::string_view siteKey, const AnswerFacts &facts,
                                    const std::vector<TPageTiming> &timings) {
  const std::int64_t now = FClock();
  const OutcomeVerdict verdict = ClassifyAnswer(facts, now);
  SiteHealth health = FSites.Load(siteKey);
  health.Standing = StandingAfter(health.Standing, verdict, now);
  health.History.Add(RecordOf(now, verdict, facts.Hits, timings));
  FSites.Save(siteKey, health);
  return verdict;
}

HealthRecord RecordOf(std::int64_t when, const OutcomeVerdict &verdict, int hits,
                      const std::vector<TPageTiming> &timings) {
  HealthRecord record{when, verdict.Outcome, -1, -1, hits < 0 ? 0 : hits};
  if (!timings.empty() && timings.front().FirstByteMs >= 0)
    record.FirstByteMs = static_cast<int>(std::lround(timings.front().FirstByteMs));
  double total = 0;
  bool any = false;
  for (const TPageTiming &t : timings)
    if (t.TotalMs >= 0) {
      total += t.TotalMs;
      any = true;
    }
  if (any) record.TotalMs = static_cast<int>(std::lround(std::min(total, 1e9)));
  return record;
}

}  // namespace trawler::core::health
