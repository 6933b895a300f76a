#include "core/health/site_pause.h"

#include <algorithm>
#include <ctime>

namespace trawler::core::health {

std::string_view PauseReasonText(SiteOutcome reason) {
  switch (reason) {
    case SiteOutcome::RateLimited:
      return "too many requests";
    case SiteOutcome::Blocked:
      return "access refused";
    case SiteOutcome::TimedOut:
      return "timed out";
    case SiteOutcome::NetworkError:
      return "network error";
    case SiteOutcome::HttpError:
      return "server error";
    case SiteOutcome::Broken:
      return "answers do not match the site file";
    case SiteOutcome::Hits:
    case SiteOutcome::NoHits:
      break;
  }
  return "resting";
}

std::string PauseEndText(const SitePause &pause, std::int64_t now) {
  const std::time_t until = static_cast<std::time_t>(pause.Until);
  const std::time_t today = static_cast<std::time_t>(now);
  std::tm end{}, start{};
  localtime_r(&until, &end);
  localtime_r(&today, &start);
  char when[32];
  const bool sameDay = end.tm_year == start.tm_year && end.tm_yday == start.tm_yday;
  std::strftime(when, sizeof when, sameDay ? "%H:%M" : "%d %b %H:%M", &end);
  return when;
}

std::string TimeText(std::int64_t when, const char *format, bool utc) {
  const std::time_t t = static_cast<std::time_t>(when);
  std::tm parts{};
  if (utc)
    gmtime_r(&t, &parts);
  else
    localtime_r(&t, &parts);
  char text[64];
  return std::strftime(text, sizeof text, format, &parts) ? text : "";
}

std::string PauseText(const SitePause &pause, std::int64_t now) {
  return "paused until " + PauseEndText(pause, now) + " (" +
         std::string(PauseReasonText(pause.Reason)) + ")";
}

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
      // One failure may be chance; from the second in a row the site rests, longer each time.
      after.ErrorsInARow = std::min(before.ErrorsInARow + 1, 30);
      if (after.ErrorsInARow < 2) break;
      std::int64_t pause = kFirstErrorPause;
      for (int i = 2; i < after.ErrorsInARow && pause < kLongestErrorPause; ++i) pause *= 2;
      after.Pause = {now + std::min(pause, kLongestErrorPause), verdict.Outcome};
      break;
    }
  }
  return after;
}

}  // namespace trawler::core::health
