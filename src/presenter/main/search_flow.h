#pragma once
// The main window's search flow, without widgets: whether a search runs or is paused,
// whether a result set is being opened, and whether there is a search for Refresh to repeat
// (one that ended, or one a result set was opened with). The window moves it on its
// commands and on the engine list's events, and shows what it says.

#include "presenter/main/command_states.h"

namespace trawler::presenter {

class SearchFlow {
 public:
  SearchState State() const { return FState; }
  bool Loading() const { return FLoading; }
  bool HasSearchToRepeat() const { return FHasSearchToRepeat; }
  // Neither a search nor an opening runs: a search may start, a result set may be opened.
  bool Idle() const { return FState == SearchState::Idle && !FLoading; }

  // The engine list reported a search's start. True when this starts it (its first
  // report); the starts of the other engines change nothing.
  bool Started();
  // The whole search was paused, or resumed.
  void Paused();
  void Resumed();
  // The engine list reported the end. True when a running search ended (its first report);
  // from then on there is a search to repeat.
  bool Ended();

  // Opening a result set, and its end: a set that was opened can be refreshed.
  void LoadBegins();
  void LoadEnds(bool loaded);

  // What the command states depend on, with the window's own facts added.
  CommandInputs Inputs(bool siteListLoaded, bool searchInRetrievedOn, bool viewHasRows) const;

 private:
  SearchState FState = SearchState::Idle;
  bool FLoading = false;
  bool FHasSearchToRepeat = false;
};

}  // namespace trawler::presenter
