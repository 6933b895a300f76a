#include "app/cli/health_command.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/cli/cli_session.h"
#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "results/export_json.h"

namespace trawler::cli {

namespace {

using Json = nlohmann::ordered_json;
using core::health::HealthStats;
using core::health::SiteHealth;
using core::health::SiteOutcome;

constexpr std::array kOutcomes = {
    SiteOutcome::Hits,         SiteOutcome::NoHits,      SiteOutcome::Broken,
    SiteOutcome::Blocked,      SiteOutcome::RateLimited, SiteOutcome::TimedOut,
    SiteOutcome::NetworkError, SiteOutcome::HttpError,
};

// How often each outcome came in the kept searches, in the outcomes' order.
std::array<int, kOutcomes.size()> OutcomeCounts(const SiteHealth &health) {
  std::array<int, kOutcomes.size()> counts{};
  for (const auto &record : health.History.Records())
    for (std::size_t i = 0; i < kOutcomes.size(); ++i)
      if (record.Outcome == kOutcomes[i]) ++counts[i];
  return counts;
}

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string Timing(const char *name, const std::optional<int> &median,
                   const std::optional<int> &p95) {
  if (!median) return std::string(name) + " -";
  return std::string(name) + " median " + std::to_string(*median) + " ms, p95 " +
         std::to_string(p95.value_or(*median)) + " ms";
}

Json JsonTiming(const std::optional<int> &median, const std::optional<int> &p95) {
  if (!median) return nullptr;
  return Json{{"median", *median}, {"p95", p95.value_or(*median)}};
}

}  // namespace

std::string HealthState(const core::health::SiteStanding &standing, std::int64_t now) {
  if (core::health::IsPaused(standing, now)) return "paused";
  return standing.Broken ? "broken" : "ok";
}

std::string HealthLine(const std::string &key, const SiteHealth &health, std::int64_t now) {
  const core::health::SiteStanding &standing = health.Standing;
  std::string state = HealthState(standing, now);
  if (state == "paused") state = core::health::PauseText(standing.Pause, now);
  const HealthStats stats = core::health::Summarize(health.History);
  std::string outcomes;
  if (stats.Searches == 0) {
    outcomes = "no searches yet";
  } else {
    outcomes = "last " + std::to_string(stats.Searches) + ":";
    const auto counts = OutcomeCounts(health);
    for (std::size_t i = 0; i < kOutcomes.size(); ++i)
      if (counts[i])
        outcomes += " " + std::to_string(counts[i]) + " " +
                    std::string(core::health::OutcomeName(kOutcomes[i]));
  }
  return key + "\t" + state + "\t" + outcomes + "\t" +
         Timing("first byte", stats.FirstByteMedianMs, stats.FirstByte95Ms) + "\t" +
         Timing("total", stats.TotalMedianMs, stats.Total95Ms) + "\t" +
         (stats.Searches ? OneDecimal(stats.HitsPerSearch) : std::string("-")) + " hits/search";
}

Json HealthJson(const std::string &key, const std::string &caption, const SiteHealth &health,
                std::int64_t now) {
  const core::health::SiteStanding &standing = health.Standing;
  const std::string state = HealthState(standing, now);
  const bool paused = state == "paused";
  const HealthStats stats = core::health::Summarize(health.History);
  Json outcomes = Json::object();
  const auto counts = OutcomeCounts(health);
  for (std::size_t i = 0; i < kOutcomes.size(); ++i)
    if (counts[i]) outcomes[std::string(core::health::OutcomeName(kOutcomes[i]))] = counts[i];
  auto outcomeName = [](SiteOutcome outcome) {
    return Json(std::string(core::health::OutcomeName(outcome)));
  };
  return Json{
      {"key", key},
      {"caption", caption},
      {"state", state},
      {"paused_until",
       paused ? Json(core::health::TimeText(standing.Pause.Until, "%Y-%m-%dT%H:%M:%SZ", true))
              : Json()},
      {"reason", paused ? outcomeName(standing.Pause.Reason) : Json()},
      {"errors_in_a_row", standing.ErrorsInARow},
      {"searches", stats.Searches},
      {"answered", stats.Answered},
      {"last", stats.Last ? outcomeName(*stats.Last) : Json()},
      {"outcomes", std::move(outcomes)},
      {"first_byte_ms", JsonTiming(stats.FirstByteMedianMs, stats.FirstByte95Ms)},
      {"total_ms", JsonTiming(stats.TotalMedianMs, stats.Total95Ms)},
      // One decimal, as the text listing shows it.
      {"hits_per_search",
       stats.Searches ? Json(std::round(stats.HitsPerSearch * 10) / 10) : Json()}};
}

int RunSitesHealth(const CliOptions &options) {
  CliSession session;
  if (!session.Open(options)) return 3;
  core::TEngineList &list = session.Engines();
  const std::int64_t now = list.Health().Now();
  const bool json = options.format == OutputFormat::Json;
  std::string out;
  Json sites = Json::array();
  for (const core::TEngine *engine : list.Engines) {
    const std::string key = core::TEngineList::EngineKey(*engine);
    const SiteHealth health = list.Health().Load(key);
    if (json)
      sites.push_back(HealthJson(key, engine->Caption, health, now));
    else
      out += HealthLine(key, health, now) + "\n";
  }
  if (json) out = results::JsonDocumentText(Json{{"sites", std::move(sites)}});
  std::fputs(out.c_str(), stdout);
  return 0;
}

}  // namespace trawler::cli
