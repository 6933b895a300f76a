#pragma once
// How each engine fared in a search: its state, pages, hits, bytes, timings and every
// request it sent. It is the one account of a search's engines: the search session keeps it,
// the Engines tab shows it row by row, the site properties show one engine's part, and
// trawler-cli shows it while it runs and lists it under "engines" in its JSON output.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <cstdint>
#include <optional>

#include "core/engine_list.h"
#include "core/health/site_pause.h"

namespace trawler::core {

// Skipped: the engine could not serve the search, or the site rests (then `pause` is set).
enum class EngineState { Waiting, Running, Done, Stopped, Error, Skipped, Suspended };

// The step a running engine is at, for a display that tells them apart.
enum class EngineStep { Queued, Preparing, Started, Receiving, Reading };

// One request of the last search.
struct RequestReport {
  std::string url;
  bool post = false;
  int status = 0;           // 0 while no answer arrived
  double firstByteMs = -1;  // -1 while unknown
  double totalMs = -1;
};

struct EngineReport {
  // None for a row read back from a result set, and once the site files were reloaded.
  TEngine *engine = nullptr;
  std::string key, caption;
  EngineState state = EngineState::Waiting;
  EngineStep step = EngineStep::Queued;
  int pages = 0;
  int hits = 0;
  int total = 0;  // the total the site reported; 0 when none
  long long bytes = 0;
  double firstByteMs = -1;  // of the first request
  double totalMs = 0;       // all requests together
  std::string error;
  int errorCode = 0;  // of a site that cannot serve the search: the message number, else 0
  // The site rested when the search started and was not asked; `resumed` once the user asked
  // for it anyway (it is asked in the next search).
  std::optional<health::SitePause> pause;
  bool resumed = false;
  // A row read back from a result set keeps the state text it was saved with.
  std::string savedText;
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

// Follows the engine list's events and keeps one report per selected engine. The reports
// stay after the search until the next one (or Clear, or Assign) replaces them.
class EngineReports {
 public:
  // One report per selected engine, in their order; listens to the engine list's events
  // (beside any other listener) until Attach is called again or the reports go. Call before
  // StartSearch.
  void Attach(TEngineList &list, const std::vector<TEngine *> &selected);
  // Copies the counters from the engines (pages, hits, bytes, timings).
  void Refresh();
  // Marks every engine still running as stopped (the user interrupted the run).
  void MarkStopped();
  std::vector<EngineReport> &Items() { return items_; }
  const std::vector<EngineReport> &Items() const { return items_; }
  bool AnySucceeded() const;
  EngineReport *Find(const TEngine *engine);
  // The position of a report of Items(); -1 for another.
  int IndexOf(const EngineReport &report) const;
  // The engine's report of this search, or, for an engine that did not take part, what the
  // engine itself remembers of its last search (ReportOf).
  EngineReport ReportFor(TEngine &engine);

  // Removes every report.
  void Clear();
  // Replaces every report (rows read back from a saved result set, linked to no engine).
  void Assign(std::vector<EngineReport> reports);
  // Lets go of every engine (the site files were reloaded); the reports stay as they are.
  void ForgetEngines();
  // The user asked a resting site anyway: its pause is ended in the store and its report,
  // when it has one, says so. False when the store refused.
  bool Resume(TEngineList &list, const TEngine &engine);

  // A report changed (state, step or counters).
  event::Event<const EngineReport &> OnChange;
  // Reports were added or removed.
  event::Event<> OnReset;

 private:
  void Changed(EngineReport &report, EngineState state, EngineStep step);

  std::vector<EngineReport> items_;
  event::Subscriptions listening_;
};

// The "engines" array of the JSON output, one object per engine.
nlohmann::ordered_json EngineReportsJson(const std::vector<EngineReport> &reports);

}  // namespace trawler::core
