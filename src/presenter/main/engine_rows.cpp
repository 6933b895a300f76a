#include "presenter/main/engine_rows.h"

#include <cstdlib>
#include <utility>

#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/text/integer_text.h"

namespace trawler::presenter {

namespace {

using core::EngineState;
using core::EngineStep;

int StepMessage(EngineStep step) {
  switch (step) {
    case EngineStep::Queued:
      return lang::kMsgQueued;
    case EngineStep::Preparing:
      return lang::kMsgPreparationStarted;
    case EngineStep::Started:
      return lang::kMsgSearchStarted;
    case EngineStep::Receiving:
      return lang::kMsgReceiving;
    case EngineStep::Reading:
      return lang::kMsgProcessingResults;
  }
  return lang::kMsgQueued;
}

int PictureOf(const core::EngineReport &r) {
  switch (r.state) {
    case EngineState::Waiting:
      return epQueued;
    case EngineState::Running:
      return epWorking;
    case EngineState::Suspended:
      return epSuspended;
    case EngineState::Done:
    case EngineState::Stopped:
      return epDone;
    case EngineState::Error:
      return epError;
    case EngineState::Skipped:
      return r.pause ? epPaused : epError;
  }
  return epDone;
}

}  // namespace

std::string OutcomeText(core::health::SiteOutcome outcome, const lang::tALanglist &lang) {
  const std::vector<std::string> names = lang.ItemList(lang::kTextOutcomes);
  const auto index = static_cast<std::size_t>(outcome);
  if (index < names.size() && !names[index].empty()) return names[index];
  return std::string(core::health::OutcomeName(outcome));
}

std::string PausedText(const core::health::SitePause &pause, const lang::tALanglist &lang,
                       std::int64_t now) {
  return lang::FormatMessage(
      lang.MessageText(lang::kMsgPausedUntil),
      {core::health::PauseEndText(pause, now), OutcomeText(pause.Reason, lang)});
}

EngineRow RowOf(const core::EngineReport &r, const lang::tALanglist &lang, std::int64_t now) {
  EngineRow row;
  row.Caption = r.caption;
  row.Picture = PictureOf(r);
  if (!r.savedText.empty()) {
    row.State = r.savedText;
  } else if (r.state == EngineState::Skipped && r.pause) {
    row.State =
        r.resumed ? lang.MessageText(lang::kMsgAskedNextSearch) : PausedText(*r.pause, lang, now);
  } else if (r.state == EngineState::Error) {
    row.State = r.error;
  } else if (r.state == EngineState::Skipped) {
    // A site that cannot serve the search names its reason by a message number.
    const std::string known = r.errorCode > 0 ? lang.MessageText(r.errorCode, "\x01") : "\x01";
    row.State = known == "\x01" ? r.error : known;
  } else if (r.state == EngineState::Suspended) {
    row.State = lang.MessageText(lang::kMsgSearchSuspended);
  } else if (r.state == EngineState::Done || r.state == EngineState::Stopped) {
    row.State = lang.MessageText(lang::kMsgSearchFinished);
  } else {
    row.State = lang.MessageText(StepMessage(r.step));
  }
  if (r.hits > 0) row.Received = std::to_string(r.hits);
  if (r.total > 0) row.Total = std::to_string(r.total);
  row.Transferred = std::to_string(r.bytes);
  row.Broken = r.outcome == core::health::OutcomeName(core::health::SiteOutcome::Broken);
  if (row.Broken) row.Tip = lang.MessageText(lang::kMsgSiteBroken);
  return row;
}

std::vector<EngineRow> RowsOf(const std::vector<core::EngineReport> &reports,
                              const lang::tALanglist &lang, std::int64_t now) {
  std::vector<EngineRow> rows;
  rows.reserve(reports.size());
  for (const core::EngineReport &r : reports) rows.push_back(RowOf(r, lang, now));
  return rows;
}

std::vector<core::EngineReport> ReportsFromRows(const std::vector<EngineRow> &rows) {
  std::vector<core::EngineReport> reports;
  for (const EngineRow &row : rows) {
    core::EngineReport r;
    r.caption = row.Caption;
    r.savedText = row.State;
    switch (row.Picture) {
      case epQueued:
        r.state = EngineState::Waiting;
        break;
      case epWorking:
        r.state = EngineState::Running;
        break;
      case epSuspended:
        r.state = EngineState::Suspended;
        break;
      case epError:
        r.state = EngineState::Error;
        r.error = row.State;
        break;
      case epPaused:
        r.state = EngineState::Skipped;
        r.pause = core::health::SitePause{};
        r.error = row.State;
        break;
      default:
        r.state = EngineState::Done;
        break;
    }
    r.hits = std::max(0, text::IntOfText(row.Received, 0));
    r.total = std::max(0, text::IntOfText(row.Total, 0));
    r.bytes = std::max(0LL, std::strtoll(row.Transferred.c_str(), nullptr, 10));
    reports.push_back(std::move(r));
  }
  return reports;
}

}  // namespace trawler::presenter
