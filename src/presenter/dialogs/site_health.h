#pragma once
// What the program shows of a site's health: the Health page of the site properties (state,
// the outcome of its last searches, median and 95th percentile of its times, hits per search,
// its last answer) and the mark and tip the site lists give it (broken: flagged; paused: until
// when; healthy: nothing).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/health/site_health_store.h"

namespace trawler::core {
class TEngine;
class TEngineList;
}  // namespace trawler::core

namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

enum class SiteMark { None, Broken, Paused };

struct SiteHealthMark {
  SiteMark Mark = SiteMark::None;
  std::string Tip;  // empty for a healthy site
};

// A resting site is marked paused (its pause outranks a broken flag); a flagged one broken.
SiteHealthMark MarkOf(const core::health::SiteStanding &standing, const lang::tALanglist &lang,
                      std::int64_t now);

struct SiteHealthRow {
  std::string When, Outcome, FirstByte, Total, Hits;
};

struct SiteHealthTexts {
  std::string State;
  bool Paused = false;  // the page offers to search the site anyway
  std::string Outcomes;
  std::string FirstByte, Total;     // "median 120 ms, 95th percentile 300 ms"; "-" without any
  std::string HitsPerSearch;        // one decimal; "-" without a search
  std::vector<SiteHealthRow> Rows;  // the kept searches, newest first
  std::string LastAnswer;
};

// The longest part of the last answer the page shows.
inline constexpr std::size_t kLastAnswerShown = 4096;

SiteHealthTexts HealthTexts(const core::health::SiteHealth &health, std::string_view lastAnswer,
                            const lang::tALanglist &lang, std::int64_t now);
// The same for a site of the engine list, read from the store now; the last answer is the one
// this run kept in memory.
SiteHealthTexts HealthTextsOf(core::TEngineList &list, const core::TEngine &engine,
                              const lang::tALanglist &lang, std::int64_t now);
SiteHealthMark MarkOf(core::TEngineList &list, const core::TEngine &engine,
                      const lang::tALanglist &lang, std::int64_t now);

}  // namespace trawler::presenter
