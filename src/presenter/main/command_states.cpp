/*
 * Works out which search commands are enabled from the search state and the load flags, with no
 * side effects.
 */
#include "presenter/main/command_states.h"

namespace trawler::presenter {

CommandStates StatesFor(const CommandInputs &in) {
  CommandStates s;
  // "Running" covers Paused as well, so Stop and Pause stay available while paused.
  const bool idle = in.State == SearchState::Idle;
  const bool running = !idle;
  s.Search = idle && in.SiteListLoaded && !in.Loading;
  s.Stop = running;
  s.Pause = running;
  s.PauseChecked = in.State == SearchState::Paused;
  // Refresh is disabled while search-in-retrieved is on, even when there is a search to repeat.
  s.Refresh =
      idle && in.SiteListLoaded && in.HasSearchToRepeat && !in.SearchInRetrievedOn && !in.Loading;
  s.Reset = idle && !in.Loading;
  // Search in retrieved may be switched while idle or paused, but not while searching, and only
  // when it is on already or the view has rows to search.
  s.SearchInRetrieved =
      (in.State != SearchState::Searching) && (in.SearchInRetrievedOn || in.ViewHasRows);
  s.Panel = idle;
  return s;
}

}  // namespace trawler::presenter
