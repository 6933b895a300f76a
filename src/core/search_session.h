#pragma once
// TSearchSession: how both front ends start a search. It copies the user's settings into the
// engine list (connections, limits, pause mode, cookies, statistics, proxy, time-out, user
// agent), sets the query and the engines to ask, starts the search or repeats it (Refresh),
// and reports the end of the search through OnSearchDone.
//
// The session listens to the engine list's onSearchDone beside anyone else.

#include <functional>
#include <string>

#include "core/engine_list.h"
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

  // A new search for `words` in `mode` over the engines selected now for `category`:
  // the settings applied, every engine reset, the first requests queued.
  void Start(const std::string &category, const std::string &words, tMatchMode mode);

  // The last search again, as its engines' repeat requests (Refresh).
  void Repeat();

  // True from a start until the end of the search has been reported.
  bool Running() const { return FRunning; }

  // Raised when the search has ended: every engine done or stopped and no request open.
  // The last engines finishing together, or a stop after the end, may report it again, with
  // Running() already false.
  event::Event<> OnSearchDone;

 private:
  void Run(bool refresh);

  TEngineList &FList;
  const settings::tDefaultsList &FSettings;
  bool FRunning = false;
  event::Subscription FListDone;
};

}  // namespace trawler::core
