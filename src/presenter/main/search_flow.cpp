/*
 * Runs the search state machine. Started moves Idle to Searching, Paused and Resumed switch
 * between Searching and Paused, and Ended returns either state to Idle. Loading is tracked on its
 * own, and Inputs copies all of it beside the window's facts for the command states.
 */
#include "presenter/main/search_flow.h"

namespace trawler::presenter {

bool SearchFlow::Started() {
  if (FState != SearchState::Idle) return false;
  FState = SearchState::Searching;
  return true;
}

void SearchFlow::Paused() {
  if (FState == SearchState::Searching) FState = SearchState::Paused;
}

void SearchFlow::Resumed() {
  if (FState == SearchState::Paused) FState = SearchState::Searching;
}

// An end reported while paused also counts as an end. A repeated end report finds the state Idle
// and returns false.
bool SearchFlow::Ended() {
  if (FState == SearchState::Idle) return false;
  FState = SearchState::Idle;
  FHasSearchToRepeat = true;
  return true;
}

void SearchFlow::LoadBegins() { FLoading = true; }

void SearchFlow::LoadEnds(bool loaded) {
  FLoading = false;
  // A failed opening leaves any earlier search to repeat in place.
  if (loaded) FHasSearchToRepeat = true;
}

CommandInputs SearchFlow::Inputs(bool siteListLoaded, bool searchInRetrievedOn,
                                 bool viewHasRows) const {
  CommandInputs in;
  in.State = FState;
  in.SiteListLoaded = siteListLoaded;
  in.SearchInRetrievedOn = searchInRetrievedOn;
  in.ViewHasRows = viewHasRows;
  in.Loading = FLoading;
  in.HasSearchToRepeat = FHasSearchToRepeat;
  return in;
}

}  // namespace trawler::presenter
