#pragma once
// trawler-cli sites --health: every loaded site's standing and history as the settings store
// keeps them: ok, broken or paused until when (and why), how its last searches went, the
// median and 95th percentile of its times, and its hits per search.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/cli/cli_options.h"
#include "core/health/site_health_store.h"

namespace trawler::cli {

// "ok", "broken", or "paused" while the pause lasts at time now.
std::string HealthState(const core::health::SiteStanding &standing, std::int64_t now);

// One line of the text listing, fields separated by tabs: key, state (with the pause's end
// and reason), the last outcomes, the times to the first byte and in all, hits per search.
std::string HealthLine(const std::string &key, const core::health::SiteHealth &health,
                       std::int64_t now);

// One object of the JSON listing.
nlohmann::ordered_json HealthJson(const std::string &key, const std::string &caption,
                       const core::health::SiteHealth &health, std::int64_t now);

int RunSitesHealth(const CliOptions &options);

}  // namespace trawler::cli
