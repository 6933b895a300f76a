#pragma once
// TSearchSession: how both front ends start a search. It takes the search as one request
// (category, words, match mode, parameters) and keeps it; at every start it copies the
// user's settings into the engine list once (connections, limits, pause mode, cookies,
// statistics, proxy, time-out, user agent), puts the request there, starts the search or
// repeats it (Refresh), and reports the end of the search through OnSearchDone.
//
// The session listens to the engine list's onSearchDone beside anyone else, and keeps the one
// per-engine report of the search (Reports) that every front end shows.

#include <functional>
#include <string>

#include "core/engine_list.h"
#include "core/engine_report.h"
#include "core/search_request.h"
#include "core/search_types.h"

namespace trawler::settings {
class tDefaultsList;
}

namespace trawler::core {

// Connections a search may open: one is left to the link checker when it checks new results
// automatically, and a search always keeps at least one.
int SearchConnections(int connectionsLimit, bool autoCheckLinks);

class TSearchSession {
 public:
  // Names the list as the program's (its registry key and version). The settings are read
  // again at every start, so a search runs with the settings as they are then.
  TSearchSession(TEngineList &list, const settings::tDefaultsList &settings);
  ~TSearchSession();
  TSearchSession(const TSearchSession &) = delete;
  TSearchSession &operator=(const TSearchSession &) = delete;

  // Copies the settings into the engine list.
  void ApplySettings();

  // The category whose engines (ticked, in their order) the next search asks.
  void SelectCategory(const std::string &category);

  // A new search for the request over the engines selected now for its category: the
  // settings applied, every engine reset, the first requests queued.
  void Start(TSearchRequest request);

  // The last search again, as its engines' repeat requests (Refresh), with the parameters
  // given now.
  void Repeat(const TSearchParameters &parameters);

  // The search started last (what Refresh repeats); empty before the first.
  const TSearchRequest &Request() const { return FRequest; }

  // True from a start until the end of the search has been reported.
  bool Running() const { return FRunning; }

  // How each engine of the last search fared; renewed at every start, before the first
  // engine event.
  EngineReports &Reports() { return FReports; }

  // Raised when the search has ended: every engine done or stopped and no request open.
  // The last engines finishing together, or a stop after the end, may report it again, with
  // Running() already false.
  event::Event<> OnSearchDone;

 private:
  void Run(bool refresh);

  TEngineList &FList;
  const settings::tDefaultsList &FSettings;
  bool FRunning = false;
  TSearchRequest FRequest;
  bool FHasRequest = false;
  event::Subscription FListDone;
  EngineReports FReports;
};

}  // namespace trawler::core
