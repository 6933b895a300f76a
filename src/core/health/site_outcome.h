#pragma once
// What one site's answer to one search amounted to. A search that "worked" and found nothing is
// told apart from a site whose page stopped matching its description (broken) and from a site
// that refused us (blocked, rate-limited), so that the program can pause the one and flag the
// other instead of showing both as "done, 0 hits".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::core::health {

enum class SiteOutcome {
  Hits,          // at least one hit
  NoHits,        // a normal result page without results
  Broken,        // an answer of the expected kind, but not a result page we can read
  Blocked,       // 403, or a challenge or CAPTCHA page
  RateLimited,   // 429, or 503 with Retry-After
  TimedOut,      // no whole answer in time
  NetworkError,  // name lookup, TLS, refused connection
  HttpError,     // any other error status (500, 404, ...)
};

// The short stable name kept in the store and printed by trawler-cli ("rate-limited").
std::string_view OutcomeName(SiteOutcome outcome);
std::optional<SiteOutcome> OutcomeFromName(std::string_view name);
// Whether the outcome counts as an error for the back-off (timeouts, network and HTTP errors).
bool IsTransientError(SiteOutcome outcome);

// What is known of one answer when the site is done with a search.
struct AnswerFacts {
  bool TimedOut = false;
  bool NetworkError = false;  // no HTTP answer at all (lookup, TLS, refused, reset)
  int Status = 0;             // the HTTP status of the last answer; 0 without one
  std::string RetryAfter;     // the Retry-After header as sent; empty without one
  std::string_view Body;      // the last page (or its first part)
  int Hits = 0;               // hits taken from every page of this search
  // The query's words, lowercase: a result page, even an empty one, names what was asked.
  std::vector<std::string> QueryWords;
  // From the site file: texts that only a page refusing us holds, and a text that every result
  // page of the site holds (empty: none named).
  std::vector<std::string> BlockMarkers;
  std::string ResultMarker;
  // A structured site (JSON, XML) whose answer did not parse as such.
  bool UnreadableStructure = false;
};

struct OutcomeVerdict {
  SiteOutcome Outcome = SiteOutcome::Hits;
  // Seconds the site asked us to wait (Retry-After); nullopt when it did not say.
  std::optional<std::int64_t> RetryAfterSeconds;
};

// Pages smaller than this are not judged broken for holding no hits: a bare "no results" text.
inline constexpr std::size_t kRealPageSize = 512;

// now: Unix seconds, to turn a Retry-After date into a wait.
OutcomeVerdict ClassifyAnswer(const AnswerFacts &facts, std::int64_t now);

// Retry-After as seconds from now: delta-seconds or an HTTP date; nullopt when it reads as
// neither. A date in the past gives 0; very long waits are cut to a day.
std::optional<std::int64_t> ParseRetryAfter(std::string_view value, std::int64_t now);

// Whether a page shows the common signs of a challenge or CAPTCHA page, or one of the site's
// own block markers (ignoring case).
bool LooksLikeChallenge(std::string_view body, const std::vector<std::string> &siteMarkers);

}  // namespace trawler::core::health
