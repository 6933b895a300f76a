#pragma once
// The rows of the Engines tab: what the search's engine reports look like there, one row per
// engine that took part, with its state text and picture in the user's language and its
// counters. The rows are computed from the one report the search session keeps; a result set
// stores them and gives them back as reports linked to no engine.

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_report.h"
#include "core/health/site_pause.h"

namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

// Row pictures.
enum EnginePicture : int {
  epQueued = 0,
  epWorking = 1,
  epSuspended = 2,
  epDone = 3,
  epError = 4,
  epPaused = 5,  // the site rested and was not asked
};

struct EngineRow {
  std::string Caption;
  std::string State;
  std::string Received;
  std::string Total;
  std::string Transferred;
  int Picture = epQueued;
  // The site's answer did not look like its result pages: the row is flagged, with a tip.
  bool Broken = false;
  std::string Tip;
};

// The row of one report at time now (Unix seconds, for the end of a pause).
EngineRow RowOf(const core::EngineReport &report, const lang::tALanglist &lang, std::int64_t now);
std::vector<EngineRow> RowsOf(const std::vector<core::EngineReport> &reports,
                              const lang::tALanglist &lang, std::int64_t now);
// Reports for rows read back from a result set: each keeps its saved state text, and its
// picture gives the state (an unknown picture reads as done).
std::vector<core::EngineReport> ReportsFromRows(const std::vector<EngineRow> &rows);

// "paused until 14:32 (too many requests)" in the user's language.
std::string PausedText(const core::health::SitePause &pause, const lang::tALanglist &lang,
                       std::int64_t now);
// An outcome in the user's language ("too many requests", "broken", ...).
std::string OutcomeText(core::health::SiteOutcome outcome, const lang::tALanglist &lang);

}  // namespace trawler::presenter
