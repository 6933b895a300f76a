#pragma once
// How each engine fared in a search: its state, pages, hits, bytes, timings and every
// request it sent. trawler-cli shows it while it runs and lists it under "engines" in its
// JSON output; the desktop program shows one engine's report in the site properties.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/engine_list.h"

namespace trawler::core {

enum class EngineState { Waiting, Running, Done, Stopped, Error, Skipped };

// One request of the last search.
struct RequestReport {
  std::string url;
  bool post = false;
  int status = 0;           // 0 while no answer arrived
  double firstByteMs = -1;  // -1 while unknown
  double totalMs = -1;
};

struct EngineReport {
  TEngine *engine = nullptr;
  std::string key, caption;
  EngineState state = EngineState::Waiting;
  int pages = 0;
  int hits = 0;
  long long bytes = 0;
  double firstByteMs = -1;  // of the first request
  double totalMs = 0;       // all requests together
  std::string error;
  // What the site's answers amounted to ("hits", "no-hits", "broken", "blocked",
  // "rate-limited", ...); empty while it runs, when it was stopped or not asked.
  std::string outcome;
  std::vector<RequestReport> requests;
};

const char *StateName(EngineState state);

// Copies the counters of the engine's last search into the report (pages, hits, bytes,
// timings, requests); the state is left as it is.
void RefreshCounters(EngineReport &report, const TEngine &engine);

// The report of an engine from what the engine itself remembers of its last search, for a
// reader that did not follow the search's events: running while it is active, an error
// when a failure ended it, done when it sent requests, waiting otherwise.
EngineReport ReportOf(TEngine &engine);

// Follows the engine list's events and keeps one report per selected engine.
class EngineReports {
 public:
  // Listens to the engine list's events (beside any other listener) until Attach is
  // called again or the reports go; call before StartSearch.
  void Attach(TEngineList &list, const std::vector<TEngine *> &selected);
  // Copies the counters from the engines (pages, hits, bytes, timings).
  void Refresh();
  // Marks every engine still running as stopped (the user interrupted the run).
  void MarkStopped();
  std::vector<EngineReport> &Items() { return items_; }
  bool AnySucceeded() const;
  EngineReport *Find(const TEngine *engine);

  // Called after a report changed its state (for the progress display).
  std::function<void(const EngineReport &)> OnChange;

 private:
  std::vector<EngineReport> items_;
  event::Subscriptions listening_;
};

// The "engines" array of the JSON output, one object per engine.
nlohmann::ordered_json EngineReportsJson(const std::vector<EngineReport> &reports);

// A JSON string literal of a UTF-8 text.
std::string JsonQuoted(const std::string &text);

}  // namespace trawler::core
