/*
 * Turns a site's stored health record into the texts of the Health page and the mark the site
 * lists show. MarkOf picks the mark from the standing. HealthTexts reuses that mark for the state
 * line, summarises the history into counts, times and hits per search, and lists each kept search.
 * The overloads taking the engine list load the record by the engine's key at call time and pass
 * it on.
 */
#include "presenter/dialogs/site_health.h"

#include <cmath>
#include <optional>

#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "presenter/main/engine_rows.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/text/utf8.h"

namespace trawler::presenter {

namespace {

using core::health::SiteOutcome;

constexpr const char *kUnknown = "-";

std::string Ms(const std::optional<int> &ms) {
  // A missing time shows as "-" rather than a number.
  return ms ? std::to_string(*ms) + " ms" : std::string(kUnknown);
}

std::string MedianAndP95(const std::optional<int> &median, const std::optional<int> &p95,
                         const lang::tALanglist &lang) {
  // Without a median the whole line is "-", even when a 95th percentile exists.
  if (!median) return kUnknown;
  return lang::FormatMessage(lang.MessageText(lang::kMsgMedianAndP95), {Ms(median), Ms(p95)});
}

std::string OneDecimal(double value) {
  // Rounds to tenths, then splits into whole and tenth: 2.46 gives 25 tenths, which prints "2.5";
  // 3 prints "3.0".
  const long tenths = std::lround(value * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

SiteHealthMark MarkOf(const core::health::SiteStanding &standing, const lang::tALanglist &lang,
                      std::int64_t now) {
  SiteHealthMark mark;
  // Whether a site is paused depends on now, so the same standing can be paused earlier and
  // healthy later. A healthy site keeps mark None and an empty tip.
  if (core::health::IsPaused(standing, now)) {
    mark.Mark = SiteMark::Paused;
    mark.Tip = PausedText(standing.Pause, lang, now);
  } else if (standing.Broken) {
    mark.Mark = SiteMark::Broken;
    mark.Tip = lang.MessageText(lang::kMsgSiteBroken);
  }
  return mark;
}

SiteHealthTexts HealthTexts(const core::health::SiteHealth &health, std::string_view lastAnswer,
                            const lang::tALanglist &lang, std::int64_t now) {
  SiteHealthTexts texts;
  const SiteHealthMark mark = MarkOf(health.Standing, lang, now);
  texts.Paused = mark.Mark == SiteMark::Paused;
  // A healthy site's state is the answering message; otherwise the mark's tip serves as the state.
  texts.State = mark.Mark == SiteMark::None ? lang.MessageText(lang::kMsgSiteAnswering) : mark.Tip;
  const core::health::HealthStats stats = core::health::Summarize(health.History);
  // With no searches, outcomes and hits per search show "-". The time lines still go through
  // MedianAndP95, which gives "-" without a median.
  if (stats.Searches == 0) {
    texts.Outcomes = texts.HitsPerSearch = kUnknown;
  } else {
    texts.Outcomes = lang::FormatMessage(lang.MessageText(lang::kMsgSearchesAnswered),
                                         {stats.Answered, stats.Searches});
    if (stats.Last) texts.Outcomes += "; " + OutcomeText(*stats.Last, lang);
    texts.HitsPerSearch = OneDecimal(stats.HitsPerSearch);
  }
  texts.FirstByte = MedianAndP95(stats.FirstByteMedianMs, stats.FirstByte95Ms, lang);
  texts.Total = MedianAndP95(stats.TotalMedianMs, stats.Total95Ms, lang);
  const auto &records = health.History.Records();
  // The records are walked from the end, so the rows list them in reverse of their stored order.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    SiteHealthRow row;
    row.When = core::health::TimeText(it->When, "%Y-%m-%d %H:%M");
    row.Outcome = OutcomeText(it->Outcome, lang);
    // Negative times mean not measured and show as "-".
    row.FirstByte = it->FirstByteMs >= 0 ? Ms(it->FirstByteMs) : kUnknown;
    row.Total = it->TotalMs >= 0 ? Ms(it->TotalMs) : kUnknown;
    row.Hits = std::to_string(it->Hits);
    texts.Rows.push_back(std::move(row));
  }
  if (lastAnswer.empty())
    texts.LastAnswer = lang.MessageText(lang::kMsgNoAnswerKept);
  else
    texts.LastAnswer = text::MakeValidUtf8(text::CutToChars(lastAnswer, kLastAnswerShown));
  return texts;
}

SiteHealthTexts HealthTextsOf(core::TEngineList &list, const core::TEngine &engine,
                              const lang::tALanglist &lang, std::int64_t now) {
  // The store is read on each call. The last answer comes from the engine object, not from the
  // store.
  return HealthTexts(list.Health().Load(core::TEngineList::EngineKey(engine)),
                     engine.LastAnswerSample, lang, now);
}

SiteHealthMark MarkOf(core::TEngineList &list, const core::TEngine &engine,
                      const lang::tALanglist &lang, std::int64_t now) {
  return MarkOf(list.Health().Load(core::TEngineList::EngineKey(engine)).Standing, lang, now);
}

}  // namespace trawler::presenter
