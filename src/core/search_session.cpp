#include "core/search_session.h"

#include <utility>

#include "platform/program_info.h"
#include "results/results_list.h"
#include "support/settings/defaults_list.h"
#include "support/settings/program_key.h"

namespace trawler::core {

int SearchConnections(int connectionsLimit, bool autoCheckLinks) {
  const int connections = autoCheckLinks ? connectionsLimit - 1 : connectionsLimit;
  return connections < 1 ? 1 : connections;
}

TSearchSession::TSearchSession(TEngineList &list, const settings::tDefaultsList &settings)
    : FList(list), FSettings(settings) {
  FList.RootKey = settings::kProgramKey.str();
  FList.PrgVersion = platform::ProgramVersion();
  FListDone = FList.onSearchDone.Subscribe([this](TEngine *) {
    // A statistics request may still be open when the last engine finishes; the engine list
    // reports the end again once it has closed.
    if (FList.Connections != 0) return;
    FRunning = false;
    OnSearchDone();
  });
}

TSearchSession::~TSearchSession() = default;

void TSearchSession::ApplySettings() {
  const settings::tDefaultsList &s = FSettings;
  TEngineList &list = FList;
  list.MaxConnections = SearchConnections(s.ConnectionsLimit, s.AutoCheckLinks);
  list.MaxConnectionsPerHost = s.ConnectionsPerHost;
  list.AcceptCookies = s.AllowCookie;
  list.PauseMode = static_cast<tPauseMode>(
      s.PauseMode >= pmLimit && s.PauseMode <= pmNone ? s.PauseMode : pmLimit);
  list.PostStats = s.PostStats;
  list.ExactMode = s.ExactMode;
  list.MaxCountPerEngine = s.HitsPerEngine;
  list.MaxCountPerAll = s.HitsPerAll;
  list.MaxKBytesPerEngine = s.BytesPerEngine;
  list.MaxKBytesPerAll = s.BytesPerAll;
  list.AddQuery = s.UrlStatScript;
  list.IdentifyAs = s.IdentifyAs;
  list.Timeout = s.Timeout;
  list.Proxy = s.Proxy();
  // Debug logs need a folder to go to.
  list.Debug = s.Debug && !s.DebugDir.empty();
  list.DebugNeedResult = s.DebugNeedResult;
  list.DebugDir = s.DebugDir;
  list.ResultList->SetTrackingParameters(s.TrackingParameters);
}

void TSearchSession::SelectCategory(const std::string &category) {
  FList.Category = category;
  FList.SelectCategory(category);
}

void TSearchSession::Start(TSearchRequest request) {
  FRequest = std::move(request);
  FHasRequest = true;
  Run(false);
}

void TSearchSession::Repeat(const TSearchParameters &parameters) {
  FRequest.Parameters = parameters;
  Run(true);
}

void TSearchSession::Run(bool refresh) {
  FList.RefreshMode = refresh;
  ApplySettings();
  // Before the first start (a loaded result set refreshed) the engines repeat what they
  // were last asked, under the query the list holds.
  if (FHasRequest) {
    FList.Category = FRequest.Category;
    FList.SearchWord = FRequest.Words;
    FList.Matchmode = FRequest.Match;
  }
  ApplySearchParameters(FRequest.Parameters, FList);
  FList.ResetEngines();
  FReports.Attach(FList, FList.SelectedEngines());
  // Set before the start: a search with nothing to ask ends inside StartSearch.
  FRunning = true;
  FList.StartSearch();
}

}  // namespace trawler::core
