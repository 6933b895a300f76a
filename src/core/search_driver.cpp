// The search run of the engine list: starting the selected engines, keeping at most
// MaxConnections requests open, reading each page as it completes, deciding per engine
// whether another page is fetched, paused for or stopped, and the statistics requests.
//
// Handlers re-enter each other (Schedule runs from inside SendOrFinish, from notifications
// and from user commands), so every counter and flag is updated before a call that may
// re-enter, and no loop over the engines holds state across such a call.

#include <algorithm>
#include <cctype>
#include <chrono>

#include "core/debug_log.h"
#include "core/engine_list.h"
#include "core/extraction.h"
#include "platform/http_text.h"
#include "results/results_list.h"
#include "support/settings/proxy.h"
#include "support/text/case_folding.h"
#include "support/text/code_pages.h"
#include "support/text/dates.h"
#include "support/text/query_encoding.h"
#include "support/text/string_toolkit.h"
#include "support/text/url.h"
#include "support/text/utf8.h"

namespace trawler::core {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

void DecConnections(int &connections) {
  if (connections > 0) --connections;
}

// Enough of an answer to tell a challenge page or a page without the site's marker.
constexpr std::size_t kAnswerSample = 64 * 1024;
constexpr int kTransferTimedOut = 28;  // CURLE_OPERATION_TIMEDOUT

// The value of a header of the final answer ("" when it is not there).
std::string HeaderValue(const std::vector<std::string> &lines, std::string_view name) {
  std::string value;
  for (const std::string &line : lines)
    if (platform::http_text::HeaderValue(line, name, value)) return value;
  return {};
}

// The query's words, lowercase, as a result page would echo them.
std::vector<std::string> QueryWords(std::string_view query) {
  std::vector<std::string> words;
  std::string word;
  for (char c : std::string(query) + ' ') {
    if (c == ' ' || c == '\t' || c == '"' || c == '+') {
      if (word.size() > 1) words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return words;
}

}  // namespace

void TEngineList::RecordHealth(TEngine &engine) {
  if (engine.Resting) return;
  platform::HttpClient *http = engine.Http.get();
  health::AnswerFacts facts;
  facts.TimedOut = engine.LastTransferError == kTransferTimedOut;
  facts.NetworkError = engine.LastTransferError != 0 && !facts.TimedOut;
  facts.Status = http ? http->StatusCode : 0;
  facts.RetryAfter = engine.LastRetryAfter;
  facts.Body = engine.LastAnswerSample;
  facts.Hits = engine.HitsRead;
  facts.QueryWords = QueryWords(SearchWord);
  facts.BlockMarkers = engine.BlockMarkers;
  facts.ResultMarker = engine.ResultMarker;
  facts.UnreadableStructure = engine.LastUnreadable;
  engine.Verdict = FHealth->Record(EngineKey(engine), facts, engine.Timings);
}

namespace {

bool HasRefreshHeader(const platform::HttpClient &http) {
  for (const auto &line : http.HeaderLines)
    if (line.size() >= 8 &&
        text::SameTextIgnoreCase(std::string_view(line).substr(0, 8), "REFRESH:"))
      return true;
  return false;
}

// e(x) of the statistics address: query-value escaping, then percent-encoding.
std::string StatsValue(const std::string &value) {
  return text::PercentEncode(text::EncodeQueryValue(value));
}

}  // namespace

std::string TEngineList::HostOf(const TEngine &engine) const {
  const platform::HttpClient *http = engine.Http.get();
  return health::GateKeyOf(http ? http->Url : std::string(), EngineKey(engine), LoopbackIsOneHost);
}

bool TEngineList::HostAdmits(const TEngine &engine) {
  const platform::HttpClient *http = engine.Http.get();
  // An engine without a request to send finishes, and one asked to pause pauses: neither
  // sends anything.
  if (!http || http->Url.empty() || engine.SuspendRequested) return true;
  const std::int64_t now = NowMs();
  const health::HostGate::Answer answer =
      FGate.MayStart(HostOf(engine), now, engine.RequestIntervalMs);
  if (answer.Full) return false;  // the end of a request to the host schedules again
  if (answer.WaitMs > 0) {
    WakeAfter(answer.WaitMs);
    return false;
  }
  return true;
}

void TEngineList::HoldHost(TEngine &engine) {
  ReleaseHost(engine);
  engine.HostHeld = HostOf(engine);
  FGate.Started(engine.HostHeld, NowMs());
}

void TEngineList::ReleaseHost(TEngine &engine) {
  if (engine.HostHeld.empty()) return;
  FGate.Finished(engine.HostHeld);
  engine.HostHeld.clear();
}

void TEngineList::WakeAfter(std::int64_t waitMs) {
  const std::int64_t due = NowMs() + waitMs;
  if (FGateTimer != 0 && FGateTimerDueMs <= due) return;  // an earlier wake comes first
  FLoop.removeTimer(FGateTimer);
  FGateTimerDueMs = due;
  FGateTimer = FLoop.addTimer(std::chrono::milliseconds(waitMs), false, [this] {
    FGateTimer = 0;
    // A search that ended meanwhile has nothing to send (and must not be reported ended
    // twice).
    if (AnyActive()) FillConnections();
  });
}

bool TEngineList::IsSelected(const TEngine &engine) const {
  return engine.InCategory && engine.Checked &&
         std::find(EnabledRegions.begin(), EnabledRegions.end(), engine.Region) !=
             EnabledRegions.end();
}

std::vector<TEngine *> TEngineList::SelectedEngines() const {
  std::vector<TEngine *> selected;
  for (TEngine *engine : Engines)
    if (IsSelected(*engine)) selected.push_back(engine);
  return selected;
}

void TEngineList::ResetEngines() {
  OverallBytes = 0;
  if (onSearchStart) onSearchStart(nullptr);
  for (TEngine *engine : SelectedEngines()) {
    engine->BytesReceived = 0;
    engine->PageCount = 0;
    engine->PageText.clear();
    engine->Query.clear();
    engine->NextPageUrl.clear();
    engine->NextCgi.clear();
    engine->PageHits = 0;
    engine->StateRow = -1;
    engine->Timings.clear();
    // A failure of an earlier search is not this search's.
    engine->ErrorText.clear();
    for (auto &input : engine->Inputs) {
      input->CurrentValue.clear();
      input->CurrentValueCaptured = false;
      input->CurrentName = input->Name;
    }
  }
}

void TEngineList::StartSearch() {
  OverallResults = 0;
  Connections = 0;
  FGate.SetMaxOpen(MaxConnectionsPerHost);
  if (RefreshMode) {
    SearchWord = ResultList->Keywords;
    Category = ResultList->Category;
    Matchmode = static_cast<tMatchMode>(ResultList->MatchMode);
  } else {
    ResultList->Keywords = SearchWord;
    ResultList->Category = Category;
    ResultList->MatchMode = Matchmode;
  }
  ResultList->SearchDate = text::Now();
  if (!StatsClient) StatsClient = std::make_unique<platform::HttpClient>(FLoop);
  for (TEngine *engine : Engines) {
    engine->Active = false;
    engine->Ready = false;
  }
  if (onSearchStart) onSearchStart(nullptr);
  ResultList->Servers.clear();
  std::vector<TEngine *> resting;
  for (TEngine *engine : SelectedEngines()) {
    engine->Verdict.reset();
    engine->Resting.reset();
    // A site that asked us to slow down or refused us is not asked again before its time;
    // the search does not wait for it.
    if (!IncludePaused)
      if (const auto pause = FHealth->PauseOf(EngineKey(*engine))) {
        engine->Resting = *pause;
        resting.push_back(engine);
        continue;
      }
    PrepareEngine(*engine);
    ResultList->Servers.push_back(engine->Id);
  }
  for (TEngine *engine : resting)
    RaiseSearchError(*engine, 0, health::PauseText(*engine->Resting, FHealth->Now()));
  FillConnections();
}

void TEngineList::ConnectClient(TEngine &engine) {
  auto &http = HttpOf(engine);
  http.OnDocData = [this, &engine](const char *data, std::size_t len) {
    OnDocData(engine, data, len);
  };
  http.OnRequestDone = [this, &engine](int error) { PageDone(engine, error); };
  http.OnCookie = [this, &engine](const std::string &cookie, bool &accept) {
    OnCookie(engine, cookie, accept);
  };
  http.OnDocBegin = [this, &engine] {
    if (!engine.Timings.empty() && engine.Timings.back().FirstByteMs < 0)
      engine.Timings.back().FirstByteMs = MsSince(engine.RequestStarted);
    Schedule(&engine);
  };
}

void TEngineList::ResetForSearch(TEngine &engine) {
  auto &http = HttpOf(engine);
  engine.LastUrl.clear();
  engine.LastBase.clear();
  http.Url.clear();
  engine.Ready = true;
  engine.Active = true;
  engine.SuspendRequested = false;
  engine.Suspended = false;
  engine.LastPage = false;
  engine.Stage = tStage::Presearch;
  engine.HitCount = 0;
  engine.TotalCount = 0;
  engine.BytesReceived = 0;
  engine.RefreshRetries = 0;
  http.Cookie.clear();
  http.ClearCookies();
  http.TimeoutSeconds = Timeout > 0 ? Timeout : 0;
  ConnectClient(engine);
  if (http.Busy()) http.Abort();
  ReleaseHost(engine);
}

bool TEngineList::Schedule(TEngine *justFinished) {
  bool taken = false;
  return ScheduleOne(justFinished, taken);
}

void TEngineList::FillConnections() {
  // Every connection is free when a search starts or resumes. Starting one request per
  // event would leave the others idle for a whole answer's time each while the search
  // ramps up; the requests go out in the same order, only at once.
  for (bool taken = true; taken && Connections < MaxConnections;)
    if (!ScheduleOne(nullptr, taken)) return;
}

bool TEngineList::ScheduleOne(TEngine *justFinished, bool &taken) {
  taken = false;
  if (Connections >= MaxConnections) return true;
  const bool statsBusy = StatsClient && StatsClient->Busy();
  // A connection is kept back for pending statistics, but never the only one: with a
  // limit of 1 that would stop every search.
  const int reserve = MaxConnections >= 2 && StatsEnabled && !AddQuery.empty() &&
                              (PostStats || !StatsQueue.empty() || statsBusy)
                          ? 1
                          : 0;
  if (Connections < MaxConnections - reserve) {
    TEngine *next = nullptr;
    auto pick = [&](auto matches) {
      if (next) return;
      for (TEngine *e : Engines)
        if (matches(*e)) {
          next = e;
          return;
        }
    };
    // Each pass looks only at engines whose host takes a request now.
    pick([&](const TEngine &e) {
      return e.Active && !e.Suspended && e.Ready && e.Stage == tStage::Next && e.Immediately &&
             HostAdmits(e);
    });
    pick([&](const TEngine &e) {
      return e.Active && !e.Suspended && e.Ready && e.Stage == tStage::Presearch && HostAdmits(e);
    });
    pick([&](const TEngine &e) {
      return &e != justFinished && !e.Suspended && e.Active && e.Ready &&
             e.Stage == tStage::First && HostAdmits(e);
    });
    pick([&](const TEngine &e) { return e.Active && !e.Suspended && e.Ready && HostAdmits(e); });
    if (next) {
      taken = true;
      next->Ready = false;
      SendOrFinish(*next);
      return true;
    }
  }
  if ((reserve == 1 || Connections < MaxConnections) && StatsEnabled && !AddQuery.empty() &&
      !StatsQueue.empty() && !statsBusy) {
    SendStats();
  }
  if (Connections != 0) return true;
  for (TEngine *e : Engines)
    if (e->Active) return true;
  if (onSearchDone) onSearchDone(nullptr);
  return false;
}

bool TEngineList::EveryActivePaused() const {
  bool any = false;
  for (TEngine *e : Engines) {
    if (!e->Active) continue;
    any = true;
    if (!e->Suspended) return false;
  }
  return any;
}

bool TEngineList::AnyActive() const {
  for (TEngine *e : Engines)
    if (e->Active) return true;
  return false;
}

void TEngineList::SendOrFinish(TEngine &engine) {
  ++Connections;
  platform::HttpClient *http = engine.Http.get();
  if (engine.SuspendRequested && http && !http->Url.empty()) {
    engine.Suspended = true;
    engine.Ready = true;
    DecConnections(Connections);
    if (onSearchSuspend) onSearchSuspend(&engine);
    if (EveryActivePaused() && onSearchSuspend) onSearchSuspend(nullptr);
    Schedule(&engine);
    return;
  }
  if (engine.Stage != tStage::Next && onSearchStart) onSearchStart(&engine);
  if (!http || http->Url.empty()) {
    engine.Active = false;
    engine.Suspended = false;
    engine.SuspendRequested = false;
    DecConnections(Connections);
    RecordHealth(engine);
    LogEndRecord(*this, engine);
    if (onSearchEngineDone) onSearchEngineDone(&engine);
    if (AnyActive()) {
      if (EveryActivePaused() && onSearchSuspend) onSearchSuspend(nullptr);
    } else if (onSearchDone) {
      onSearchDone(nullptr);
    }
    Schedule(&engine);
    return;
  }
  LogRequestRecord(*this, engine);
  if (engine.Stage == tStage::Next && Debug) engine.LastPage = true;
  if (!engine.StatsPosted && StatsEnabled && !AddQuery.empty() && PostStats) {
    engine.StatsPosted = true;
    StatsQueue.push_back(AddQuery + "?server=" + StatsValue(engine.HomeUrl) +
                         "&query=" + StatsValue(SearchWord) + "&agent=" + StatsValue(AgentVersion));
    Schedule(&engine);
  }
  if (onSearchStart) onSearchStart(&engine);

  const bool get = engine.Stage == tStage::Presearch ||
                   (engine.Stage == tStage::First && engine.CgiType == tHttpMethod::Get) ||
                   (engine.Stage == tStage::Next &&
                    engine.Cgi2Type.value_or(engine.CgiType) == tHttpMethod::Get);
  if (!get) {
    engine.PostBody = engine.Query;
    http->PostBody = engine.PostBody;
  }
  engine.RequestStarted = Clock::now();
  engine.Timings.push_back({-1, -1, http->Url, !get, 0});
  HoldHost(engine);
  const bool started = get ? http->Get() : http->Post();
  if (!started) {
    // The client refused the address (no scheme it can fetch): the engine fails like
    // any other failed request instead of holding its connection for ever.
    PageDone(engine, -1);
  }
}

void TEngineList::OnDocData(TEngine &engine, const char *data, std::size_t len) {
  engine.PageText.append(data, len);
  engine.BytesReceived += static_cast<long long>(len);
  OverallBytes += static_cast<long long>(len);
  if (engine.Active && OnGetSearch) OnGetSearch(&engine);
}

void TEngineList::OnCookie(TEngine &engine, const std::string &, bool &accept) {
  // The client's cookie jar sends an accepted cookie back only to the site that set it.
  accept = engine.AcceptCookie && AcceptCookies;
}

void TEngineList::PageDone(TEngine &engine, int error) {
  DecConnections(Connections);
  ReleaseHost(engine);
  platform::HttpClient &http = HttpOf(engine);
  if (!engine.Timings.empty()) {
    engine.Timings.back().TotalMs = MsSince(engine.RequestStarted);
    engine.Timings.back().Status = http.StatusCode;
  }

  engine.LastTransferError = error;
  engine.LastRetryAfter = HeaderValue(http.HeaderLines, "retry-after");
  const bool failed = error != 0 || http.StatusCode >= 400;
  if (failed) {
    engine.Active = false;
    engine.LastAnswerSample = engine.PageText.substr(0, kAnswerSample);
    RecordHealth(engine);
    std::string message;
    if (error != 0)
      message = !http.ErrorText.empty() ? http.ErrorText
                                        : "Request failed (error " + std::to_string(error) + ")";
    else
      message = std::to_string(http.StatusCode) + " " + http.ReasonPhrase;
    engine.ErrorText = message;
    if (onSearchEngineError) onSearchEngineError(&engine, message);
    if (!AnyActive() && onSearchDone) onSearchDone(nullptr);
    Schedule(&engine);
    return;
  }

  if (HasRefreshHeader(http)) {
    if (engine.RefreshRetries < kMaxRefreshRetries) {
      ++engine.RefreshRetries;
      engine.PageText.clear();
      SendOrFinish(engine);
      return;
    }
    engine.Active = false;
    engine.ErrorText = kMessageEndlessRefresh;
    if (onSearchEngineError) onSearchEngineError(&engine, engine.ErrorText);
    if (!AnyActive() && onSearchDone) onSearchDone(nullptr);
    Schedule(&engine);
    return;
  }
  engine.RefreshRetries = 0;

  // Rules match on UTF-8; the page's own character set is remembered for its addresses.
  engine.PageCodePage = PageCodePage(engine.Charset, http.HeaderLines, engine.PageText);
  if (engine.PageCodePage == text::CodePage::kUtf8)
    engine.PageText = text::MakeValidUtf8(engine.PageText);
  else
    engine.PageText = text::DecodeFromCodePage(engine.PageText, engine.PageCodePage);

  engine.LastAnswerSample = engine.PageText.substr(0, kAnswerSample);
  if (engine.Stage == tStage::Presearch)
    ReadPresearchPage(*this, engine);
  else
    ReadResultPage(*this, engine);
  http.Referer = http.FinalUrl;
  if (engine.Stage == tStage::Presearch)
    engine.Stage = tStage::First;
  else if (engine.Stage == tStage::First)
    engine.Stage = tStage::Next;

  if (engine.Stage == tStage::First)
    BuildSearchRequest(engine);
  else
    AfterPage(engine);
  engine.Ready = true;
  Schedule(&engine);
}

void TEngineList::AfterPage(TEngine &engine) {
  if (onSearchQueue) onSearchQueue(&engine);
  engine.PageText.clear();
  engine.Query.clear();
  engine.LastBase.clear();
  if (!engine.Http) {
    SendOrFinish(engine);
    return;
  }
  platform::HttpClient &http = *engine.Http;
  if (!engine.Cgi2Type) engine.Cgi2Type = engine.CgiType;
  http.Referer = !http.FinalUrl.empty() ? http.FinalUrl : http.Url;
  http.Url.clear();
  engine.Stage = tStage::Next;

  auto finish = [&] { SendOrFinish(engine); };
  if (engine.LastPage) return finish();
  if (engine.RequiredCount && engine.TotalCount == 0) return finish();
  if (engine.PageHits == 0 || (engine.TotalCount > 0 && engine.TotalCount <= engine.HitCount)) {
    engine.PageHits = 0;
    return finish();
  }
  engine.PageHits = 0;
  ++engine.PageCount;

  // Limits: a reached limit stops the engine in pmNone and pauses it otherwise.
  const long long average = engine.PageCount > 0 ? engine.BytesReceived / engine.PageCount : 0;
  const bool reached[] = {
      MaxCountPerEngine > 0 && engine.HitCount >= MaxCountPerEngine,
      MaxCountPerAll > 0 && OverallResults >= MaxCountPerAll,
      MaxKBytesPerEngine > 0 && (engine.BytesReceived >= MaxKBytesPerEngine * 1024LL ||
                                 engine.BytesReceived + average >= MaxKBytesPerEngine * 1024LL),
      MaxKBytesPerAll > 0 && (OverallBytes >= MaxKBytesPerAll * 1024LL ||
                              OverallBytes + average >= MaxKBytesPerAll * 1024LL),
  };
  for (bool r : reached) {
    if (!r) continue;
    if (PauseMode == pmNone) return finish();
    engine.SuspendRequested = true;
  }
  if (PauseMode == pmPage) engine.SuspendRequested = true;

  if (!BuildNextPageRequest(engine)) return finish();
  if (engine.SuspendRequested) SendOrFinish(engine);
}

void TEngineList::StopEngine(TEngine &engine) {
  if (engine.Http) {
    engine.Http->OnDocData = nullptr;
    engine.Http->OnRequestDone = nullptr;
  }
  engine.Suspended = false;
  engine.SuspendRequested = false;
  engine.Ready = false;
  const bool aborted = engine.Http && engine.Http->Busy();
  if (aborted) {
    engine.Http->Abort();
    DecConnections(Connections);
  }
  ReleaseHost(engine);
  // Stopped between two requests (paused after a page, or waiting for its next one), the
  // site has answered: its pages so far are its part of the search. A request cut off says
  // nothing about the site.
  const bool answered = !engine.Timings.empty() && engine.Timings.back().TotalMs >= 0;
  if (engine.Active && !aborted && answered && !engine.Verdict) RecordHealth(engine);
  if (onSearchEngineDone) onSearchEngineDone(&engine);
  engine.Active = false;
}

void TEngineList::StopSearch() {
  // StopEngine raises events; the list of engines may not change under it, but the
  // handlers may stop engines too, so every engine is looked at afresh.
  for (std::size_t i = 0; i < Engines.size(); ++i)
    if (Engines[i]->Active) StopEngine(*Engines[i]);
  if (onSearchEngineError) onSearchEngineError(nullptr, "Search aborted by request");
  if (onSearchDone) onSearchDone(nullptr);
}

void TEngineList::PauseAll(bool on) {
  for (TEngine *engine : Engines)
    if (engine->Active) SetSuspendRequest(*engine, on);
  if (!on && onSearchResume) onSearchResume(nullptr);
  FillConnections();
}

void TEngineList::SetSuspendRequest(TEngine &engine, bool on) {
  engine.SuspendRequested = on;
  if (!on) engine.Suspended = false;
}

void TEngineList::ResumeEngine(TEngine &engine) {
  SetSuspendRequest(engine, false);
  engine.Ready = false;
  SendOrFinish(engine);
}

bool TEngineList::CanRepeat(const TEngine &engine) const {
  return !engine.Ready && !engine.LastBase.empty();
}

void TEngineList::SendStats() {
  if (StatsQueue.empty()) {
    Schedule(nullptr);
    return;
  }
  ++Connections;
  if (!StatsClient) StatsClient = std::make_unique<platform::HttpClient>(FLoop);
  platform::HttpClient &http = *StatsClient;
  http.NoCache = true;
  http.Url = StatsQueue.front();
  StatsQueue.erase(StatsQueue.begin());
  settings::ApplyProxy(http, Proxy, http.Url);
  http.OnRequestDone = [this](int error) { StatsDone(error); };
  http.UserAgent = AgentVersion;
  http.TimeoutSeconds = Timeout > 0 ? Timeout : 0;
  if (!http.Get()) {
    DecConnections(Connections);
    StatsEnabled = false;  // an address the client cannot fetch will not improve
  }
  Schedule(nullptr);
}

void TEngineList::StatsDone(int error) {
  DecConnections(Connections);
  StatsEnabled = error != 0 || StatsClient->StatusCode < 400;
  Schedule(nullptr);
}

}  // namespace trawler::core
