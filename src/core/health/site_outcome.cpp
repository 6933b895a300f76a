#include "core/health/site_outcome.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "support/text/web_dates.h"

namespace trawler::core::health {

namespace {

constexpr std::array<std::pair<SiteOutcome, std::string_view>, 8> kNames = {{
    {SiteOutcome::Hits, "hits"},
    {SiteOutcome::NoHits, "no-hits"},
    {SiteOutcome::Broken, "broken"},
    {SiteOutcome::Blocked, "blocked"},
    {SiteOutcome::RateLimited, "rate-limited"},
    {SiteOutcome::TimedOut, "timed-out"},
    {SiteOutcome::NetworkError, "network-error"},
    {SiteOutcome::HttpError, "http-error"},
}};

// Signs that big challenge services and CAPTCHA widgets leave in the pages they serve instead
// of the one asked for. Only the first part of a page is searched: they stand near its top.
constexpr std::array<std::string_view, 12> kChallengeSigns = {
    "cf-chl",          "challenge-platform", "/cdn-cgi/challenge",   "g-recaptcha",
    "h-captcha",       "hcaptcha.com",       "recaptcha/api",        "captcha-delivery",
    "unusual traffic", "are you a robot",    "verify you are human", "ddos protection by",
};
constexpr std::size_t kChallengeScan = 64 * 1024;

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool Contains(std::string_view haystack, std::string_view lowerNeedle) {
  return !lowerNeedle.empty() && haystack.find(lowerNeedle) != std::string_view::npos;
}

}  // namespace

std::string_view OutcomeName(SiteOutcome outcome) {
  for (const auto &[value, name] : kNames)
    if (value == outcome) return name;
  return "hits";
}

std::optional<SiteOutcome> OutcomeFromName(std::string_view name) {
  for (const auto &[value, known] : kNames)
    if (known == name) return value;
  return std::nullopt;
}

bool IsTransientError(SiteOutcome outcome) {
  return outcome == SiteOutcome::TimedOut || outcome == SiteOutcome::NetworkError ||
         outcome == SiteOutcome::HttpError;
}

std::optional<std::int64_t> ParseRetryAfter(std::string_view value, std::int64_t now) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  if (value.empty() || value.size() > 64) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error == std::errc::result_out_of_range) return kDay;
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return std::min(seconds, kDay);
  }
  const double date = text::ParseWebDate(value);
  if (date <= 0) return std::nullopt;
  // The date counts days from 30 Dec 1899; Unix time starts 25569 days later.
  const double unix = std::floor((date - 25569.0) * 86400.0 + 0.5);
  const double wait = unix - static_cast<double>(now);
  if (wait <= 0) return 0;
  return static_cast<std::int64_t>(std::min(wait, static_cast<double>(kDay)));
}

bool LooksLikeChallenge(std::string_view body, const std::vector<std::string> &siteMarkers) {
  const std::string page = LowerAscii(body.substr(0, std::min(body.size(), kChallengeScan)));
  for (std::string_view sign : kChallengeSigns)
    if (Contains(page, sign)) return true;
  for (const std::string &marker : siteMarkers)
    if (Contains(page, LowerAscii(marker))) return true;
  return false;
}

OutcomeVerdict ClassifyAnswer(const AnswerFacts &facts, std::int64_t now) {
  OutcomeVerdict verdict;
  auto is = [&](SiteOutcome outcome) {
    verdict.Outcome = outcome;
    return verdict;
  };
  if (facts.Status == 429 || (facts.Status == 503 && !facts.RetryAfter.empty())) {
    verdict.RetryAfterSeconds = ParseRetryAfter(facts.RetryAfter, now);
    return is(SiteOutcome::RateLimited);
  }
  if (facts.Status == 403) return is(SiteOutcome::Blocked);
  // A challenge may come with 200 or 503 as well; hits found mean it was not one.
  if (facts.Hits == 0 && facts.Status != 0 && LooksLikeChallenge(facts.Body, facts.BlockMarkers))
    return is(SiteOutcome::Blocked);
  if (facts.Hits > 0) return is(SiteOutcome::Hits);
  if (facts.TimedOut) return is(SiteOutcome::TimedOut);
  if (facts.NetworkError || facts.Status == 0) return is(SiteOutcome::NetworkError);
  if (facts.Status >= 400) return is(SiteOutcome::HttpError);
  if (facts.UnreadableStructure) return is(SiteOutcome::Broken);
  const std::string page = LowerAscii(facts.Body);
  if (!facts.ResultMarker.empty())
    return is(Contains(page, LowerAscii(facts.ResultMarker)) ? SiteOutcome::NoHits
                                                             : SiteOutcome::Broken);
  if (facts.Body.size() < kRealPageSize) return is(SiteOutcome::NoHits);
  // A page of real size without hits: an empty result page still names the query ("no results
  // for ..."); a page that names none of its words is not the page the site file describes.
  const bool namesTheQuery =
      facts.QueryWords.empty() ||
      std::any_of(facts.QueryWords.begin(), facts.QueryWords.end(),
                  [&](const std::string &word) { return Contains(page, LowerAscii(word)); });
  return is(namesTheQuery ? SiteOutcome::NoHits : SiteOutcome::Broken);
}

}  // namespace trawler::core::health
