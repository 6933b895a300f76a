#include "core/health/site_pause.h"

#include <algorithm>

namespace trawler::core::health {

SiteStanding StandingAfter(const SiteStanding &before, const OutcomeVerdict &verdict,
                           std::int64_t now) {
  SiteStanding after;
  switch (verdict.Outcome) {
    case SiteOutcome::Hits:
    case SiteOutcome::NoHits:
      break;
    case SiteOutcome::Broken:
      after.Broken = true;
      break;
    case SiteOutcome::RateLimited:
      after.Pause = {now + verdict.RetryAfterSeconds.value_or(kRateLimitPause),
                     SiteOutcome::RateLimited};
      break;
    case SiteOutcome::Blocked:
      after.Pause = {now + kBlockedPause, SiteOutcome::Blocked};
      break;
    case SiteOutcome::TimedOut:
    case SiteOutcome::NetworkError:
    case SiteOutcome::HttpError: {
      after.ErrorsInARow = std::min(before.ErrorsInARow + 1, 30);
      std::int64_t pause = kFirstErrorPause;
      for (int i = 1; i < after.ErrorsInARow && pause < kLongestErrorPause; ++i) pause *= 2;
      after.Pause = {now + std::min(pause, kLongestErrorPause), verdict.Outcome};
      break;
    }
  }
  return after;
}

}  // namespace trawler::core::health
