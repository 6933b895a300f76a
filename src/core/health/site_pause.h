#pragma once
// How long a site rests after an answer: a site that asked us to slow down or refused us is
// not asked again at once, and one that keeps failing is asked less and less often. Times are
// wall-clock Unix seconds, so a pause holds across runs of either program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/health/site_outcome.h"

namespace trawler::core::health {

inline constexpr std::int64_t kRateLimitPause = 3 * 60;
inline constexpr std::int64_t kBlockedPause = 60 * 60;
inline constexpr std::int64_t kFirstErrorPause = 5;
inline constexpr std::int64_t kLongestErrorPause = 2 * 60;

struct SitePause {
  std::int64_t Until = 0;  // Unix seconds; 0: not paused
  SiteOutcome Reason = SiteOutcome::Hits;
  bool operator==(const SitePause &) const = default;
};

// The state a site carries from one search to the next.
struct SiteStanding {
  SitePause Pause;
  int ErrorsInARow = 0;  // timeouts, network and HTTP errors since the last good answer
  bool Broken = false;   // the last answer did not match the site file (flagged, not paused)
  bool operator==(const SiteStanding &) const = default;
};

// The standing after a verdict at time now: rate-limited rests until Retry-After or 3 minutes,
// blocked one hour; from the second error in a row 5 s, doubling up to 2 minutes; a good
// answer clears it.
SiteStanding StandingAfter(const SiteStanding &before, const OutcomeVerdict &verdict,
                           std::int64_t now);

// What a user reads of a pause: "paused until 14:32 (too many requests)"; the day is added
// when the pause ends on another day than now ("paused until 14 Dec 09:05 (...)").
std::string PauseText(const SitePause &pause, std::int64_t now);
// The end of the pause alone, as PauseText shows it: "14:32", or "14 Dec 09:05".
std::string PauseEndText(const SitePause &pause, std::int64_t now);
// A moment (Unix seconds) in a strftime format, in local time or in UTC.
std::string TimeText(std::int64_t when, const char *format, bool utc = false);
// The reason alone: "too many requests", "access refused", "timed out", ...
std::string_view PauseReasonText(SiteOutcome reason);

// Whether a site is resting at time now.
inline bool IsPaused(const SiteStanding &standing, std::int64_t now) {
  return standing.Pause.Until > now;
}

}  // namespace trawler::core::health
