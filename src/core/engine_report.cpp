/*
 * Keeps one report per selected engine and updates it from the engine list's events. Every handler
 * finds the engine's report, and Changed records the new state and step, copies the engine's
 * counters and raises OnChange. Attach, Clear, Assign and ForgetEngines first drop the
 * subscriptions and then raise OnReset. RefreshCounters and ReportOf build report fields from what
 * the engine itself holds, and EngineReportsJson turns reports into the JSON "engines" array.
 */
#include "core/engine_report.h"

#include <cmath>
#include <cstdio>


namespace trawler::core {

const char *StateName(EngineState state) {
  switch (state) {
    case EngineState::Waiting:
      return "waiting";
    case EngineState::Running:
      return "running";
    case EngineState::Done:
      return "done";
    case EngineState::Stopped:
      return "stopped";
    case EngineState::Error:
      return "error";
    case EngineState::Skipped:
      return "skipped";
    case EngineState::Suspended:
      return "suspended";
  }
  // A value outside the listed ones yields an empty name, so its JSON "state" is an empty string.
  return "";
}

void EngineReports::Attach(TEngineList &list, const std::vector<TEngine *> &selected) {
  // The old subscriptions go before the rows are rebuilt, so no handler from an earlier Attach can
  // write into the new reports.
  listening_.Reset();
  items_.clear();
  for (TEngine *e : selected) {
    EngineReport r;
    r.engine = e;
    r.key = TEngineList::EngineKey(*e);
    r.caption = e->Caption;
    items_.push_back(r);
  }
  // OnReset fires once every row exists and before any event can change one.
  OnReset();
  // Events for engines that were not selected find no report and are ignored.
  auto change = [this](TEngine *e, EngineState state, EngineStep step) {
    if (EngineReport *r = e ? Find(e) : nullptr) Changed(*r, state, step);
  };
  listening_ += list.onSearchQueue.Subscribe(
      [change](TEngine *e) { change(e, EngineState::Waiting, EngineStep::Queued); });
  listening_ += list.onSearchStart.Subscribe([change](TEngine *e) {
    // An engine that has StatsPosted shows Preparing, and any other shows Started.
    if (e)
      change(e, EngineState::Running, e->StatsPosted ? EngineStep::Preparing : EngineStep::Started);
  });
  listening_ += list.OnGetSearch.Subscribe([change](TEngine *e) {
    if (e && e->Active && !e->Suspended) change(e, EngineState::Running, EngineStep::Receiving);
  });
  // An engine that is no longer active keeps its state, but its counters are still copied and
  // shown.
  listening_ += list.onSearchProgress.Subscribe([this, change](TEngine *e, results::tUrlResult *) {
    if (e && e->Active) {
      change(e, EngineState::Running, EngineStep::Reading);
    } else if (EngineReport *r = e ? Find(e) : nullptr) {
      RefreshCounters(*r, *e);
      OnChange(*r);
    }
  });
  listening_ += list.onSearchSuspend.Subscribe([this](TEngine *e) {
    if (EngineReport *r = e ? Find(e) : nullptr) Changed(*r, EngineState::Suspended, r->step);
  });
  listening_ += list.onSearchEngineDone.Subscribe([this](TEngine *e) {
    if (EngineReport *r = e ? Find(e) : nullptr) Changed(*r, EngineState::Done, r->step);
  });
  listening_ += list.onSearchEngineError.Subscribe([this](TEngine *e, const std::string &message) {
    EngineReport *r = e ? Find(e) : nullptr;
    // The first failure stands, so a later error message never overwrites an earlier one.
    if (!r || r->state == EngineState::Error || r->state == EngineState::Skipped) return;
    r->error = message;
    Changed(*r, EngineState::Error, r->step);
  });
  listening_ +=
      list.onSearchError.Subscribe([this](TEngine *e, int code, const std::string &message) {
        EngineReport *r = e ? Find(e) : nullptr;
        if (!r || r->state == EngineState::Error || r->state == EngineState::Skipped) return;
        r->error = message;
        r->errorCode = code;
        // The pause is copied from the engine's Resting, and `resumed` is cleared so that a pause
        // from an earlier search does not count as resumed.
        r->pause = e->Resting;
        r->resumed = false;
        Changed(*r, EngineState::Skipped, r->step);
      });
  // Repeating an engine's last request starts it afresh, whatever ended it.
  listening_ += list.onSearchRepeat.Subscribe([this](TEngine *e) {
    EngineReport *r = e ? Find(e) : nullptr;
    if (!r) return;
    // The state is set before Changed is called, because Changed keeps Error and Skipped. Clearing
    // them first lets Changed record Started.
    r->state = EngineState::Running;
    r->error.clear();
    r->errorCode = 0;
    r->pause.reset();
    Changed(*r, EngineState::Running, EngineStep::Started);
  });
}

void EngineReports::Changed(EngineReport &r, EngineState state, EngineStep step) {
  // The first verdict stands: an engine that failed or was not asked is not "done" when it
  // leaves, nor queued when the driver finishes it at its next turn.
  if (r.state != EngineState::Error && r.state != EngineState::Skipped) {
    r.state = state;
    r.step = step;
  }
  if (r.engine) RefreshCounters(r, *r.engine);
  OnChange(r);
}

// Addresses are compared, so only a reference into Items() matches; a copy of a report gives -1.
int EngineReports::IndexOf(const EngineReport &report) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (&items_[i] == &report) return static_cast<int>(i);
  return -1;
}

EngineReport EngineReports::ReportFor(TEngine &engine) {
  if (const EngineReport *r = Find(&engine)) return *r;
  return ReportOf(engine);
}

void EngineReports::Clear() {
  listening_.Reset();
  items_.clear();
  OnReset();
}

void EngineReports::Assign(std::vector<EngineReport> reports) {
  listening_.Reset();
  items_ = std::move(reports);
  OnReset();
}

void EngineReports::ForgetEngines() {
  listening_.Reset();
  // With a null engine, Refresh and Changed leave the counters as they are.
  for (auto &r : items_) r.engine = nullptr;
  OnReset();
}

bool EngineReports::Resume(TEngineList &list, const TEngine &engine) {
  // When the store refuses, the report is not touched.
  if (!list.Health().Resume(TEngineList::EngineKey(engine))) return false;
  EngineReport *r = Find(&engine);
  // Only a paused report that is not yet resumed changes, so calling Resume again raises no second
  // OnChange.
  if (r && r->pause && !r->resumed) {
    r->resumed = true;
    OnChange(*r);
  }
  return true;
}

EngineReport *EngineReports::Find(const TEngine *engine) {
  if (!engine) return nullptr;
  for (auto &r : items_)
    if (r.engine == engine) return &r;
  return nullptr;
}

// All timings become requests, but only those with TotalMs >= 0 count as pages. For example,
// timings with TotalMs 120, -1 and 80 give three requests, pages 2 and totalMs 200.
void RefreshCounters(EngineReport &r, const TEngine &e) {
  r.hits = e.HitCount;
  r.total = e.TotalCount;
  r.bytes = e.BytesReceived;
  r.pages = 0;
  r.totalMs = 0;
  r.firstByteMs = -1;
  r.requests.clear();
  for (const auto &t : e.Timings) {
    r.requests.push_back({t.Url, t.Post, t.Status, t.FirstByteMs, t.TotalMs});
    if (t.TotalMs < 0) continue;
    ++r.pages;
    r.totalMs += t.TotalMs;
  }
  // The first timing's FirstByteMs is taken even when it is -1.
  if (!e.Timings.empty()) r.firstByteMs = e.Timings.front().FirstByteMs;
  r.outcome = e.Verdict ? std::string(health::OutcomeName(e.Verdict->Outcome)) : std::string();
}

// The tests run in order, so an active engine counts as running even while Resting is set. An
// engine with no error and no timings stays Waiting.
EngineReport ReportOf(TEngine &engine) {
  EngineReport r;
  r.engine = &engine;
  r.key = TEngineList::EngineKey(engine);
  r.caption = engine.Caption;
  RefreshCounters(r, engine);
  r.error = engine.ErrorText;
  if (engine.Active) {
    r.state = EngineState::Running;
  } else if (engine.Resting) {
    r.state = EngineState::Skipped;
    r.pause = engine.Resting;
  } else if (!engine.ErrorText.empty()) {
    r.state = EngineState::Error;
  } else if (!engine.Timings.empty()) {
    r.state = EngineState::Done;
  }
  return r;
}

void EngineReports::Refresh() {
  for (auto &r : items_)
    if (r.engine) RefreshCounters(r, *r.engine);
}

void EngineReports::MarkStopped() {
  // Done, Error, Skipped and Stopped reports keep their state.
  for (auto &r : items_)
    if (r.state == EngineState::Waiting || r.state == EngineState::Running ||
        r.state == EngineState::Suspended)
      r.state = EngineState::Stopped;
}

bool EngineReports::AnySucceeded() const {
  for (const auto &r : items_)
    if (r.state == EngineState::Done || r.state == EngineState::Stopped) return true;
  return false;
}

nlohmann::ordered_json EngineReportsJson(const std::vector<EngineReport> &reports) {
  using Json = nlohmann::ordered_json;
  Json out = Json::array();
  for (const EngineReport &r : reports) {
    // An empty error or outcome is written as JSON null, not as "".
    const auto textOrNull = [](const std::string &text) {
      return text.empty() ? Json(nullptr) : Json(text);
    };
    out.push_back(Json{
        {"key", r.key},
        {"caption", r.caption},
        {"state", StateName(r.state)},
        {"pages", r.pages},
        {"hits", r.hits},
        {"bytes", r.bytes},
        {"first_byte_ms", r.firstByteMs < 0 ? Json(nullptr) : Json(std::lround(r.firstByteMs))},
        {"total_ms", std::lround(r.totalMs)},
        {"error", textOrNull(r.error)},
        {"outcome", textOrNull(r.outcome)},
    });
  }
  return out;
}

}  // namespace trawler::core
