#include "core/engine_report.h"

#include <cmath>
#include <cstdio>

#include "results/export_json.h"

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
  }
  return "";
}

void EngineReports::Attach(TEngineList &list, const std::vector<TEngine *> &selected) {
  listening_.Reset();
  items_.clear();
  for (TEngine *e : selected) {
    EngineReport r;
    r.engine = e;
    r.key = TEngineList::EngineKey(*e);
    r.caption = e->Caption;
    items_.push_back(r);
  }
  auto change = [this](EngineReport *r, EngineState state, const std::string &error = {}) {
    if (!r) return;
    // The first verdict stands: an engine that failed is not "done" when it leaves.
    if (r->state == EngineState::Error || r->state == EngineState::Skipped) return;
    r->state = state;
    if (!error.empty()) r->error = error;
    Refresh();
    if (OnChange) OnChange(*r);
  };
  listening_ += list.onSearchStart.Subscribe([this, change](TEngine *e) {
    if (!e) return;
    EngineReport *r = Find(e);
    if (r && r->state == EngineState::Waiting) change(r, EngineState::Running);
  });
  listening_ += list.onSearchEngineDone.Subscribe(
      [this, change](TEngine *e) { change(Find(e), EngineState::Done); });
  listening_ +=
      list.onSearchEngineError.Subscribe([this, change](TEngine *e, const std::string &message) {
        if (e) change(Find(e), EngineState::Error, message);
      });
  listening_ +=
      list.onSearchError.Subscribe([this, change](TEngine *e, int, const std::string &message) {
        change(Find(e), EngineState::Skipped, message);
      });
  listening_ += list.onSearchProgress.Subscribe([this](TEngine *e, results::tUrlResult *) {
    if (EngineReport *r = Find(e); r && OnChange) {
      Refresh();
      OnChange(*r);
    }
  });
}

EngineReport *EngineReports::Find(const TEngine *engine) {
  for (auto &r : items_)
    if (r.engine == engine) return &r;
  return nullptr;
}

void RefreshCounters(EngineReport &r, const TEngine &e) {
  r.hits = e.HitCount;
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
  if (!e.Timings.empty()) r.firstByteMs = e.Timings.front().FirstByteMs;
  r.outcome = e.Verdict ? std::string(health::OutcomeName(e.Verdict->Outcome)) : std::string();
}

EngineReport ReportOf(TEngine &engine) {
  EngineReport r;
  r.engine = &engine;
  r.key = TEngineList::EngineKey(engine);
  r.caption = engine.Caption;
  RefreshCounters(r, engine);
  r.error = engine.ErrorText;
  if (engine.Active)
    r.state = EngineState::Running;
  else if (!engine.ErrorText.empty())
    r.state = EngineState::Error;
  else if (!engine.Timings.empty())
    r.state = EngineState::Done;
  return r;
}

void EngineReports::Refresh() {
  for (auto &r : items_) RefreshCounters(r, *r.engine);
}

void EngineReports::MarkStopped() {
  for (auto &r : items_)
    if (r.state == EngineState::Waiting || r.state == EngineState::Running)
      r.state = EngineState::Stopped;
}

bool EngineReports::AnySucceeded() const {
  for (const auto &r : items_)
    if (r.state == EngineState::Done || r.state == EngineState::Stopped) return true;
  return false;
}

std::string JsonQuoted(const std::string &text) { return results::JsonString(text); }

nlohmann::ordered_json EngineReportsJson(const std::vector<EngineReport> &reports) {
  using Json = nlohmann::ordered_json;
  Json out = Json::array();
  for (const EngineReport &r : reports) {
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
