// The result list: creating and freeing results, merging hits, counts,
// lookups. Marks, view mode and filter are in results_list_marks.cpp, the
// black lists in results_list_black.cpp.

#include "results/results_list.h"

#include <algorithm>

#include "results/results_list_scopes.h"
#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace trawler::results {

tResultsList::tResultsList(platform::EventLoop* loop) : FLoop(loop) {
  FPermanentBlackList.OnChange = [this](tUrlList& list) { BlackListChanged(list); };
  FTemporaryBlackList.OnChange = [this](tUrlList& list) { BlackListChanged(list); };
}

tResultsList::~tResultsList() {
  DropMarkCandidate();
  // No list events while the list goes away: whoever handles them may be
  // going away too. The view's rows are still unbound and deleted.
  std::vector<std::unique_ptr<tUrlResult>> results = std::move(FResults);
  FResults.clear();
  FSamePageIndex.Clear();
  FAddressIndex.Clear();
  for (auto& r : results) r->FIndexed = false;
  for (auto it = results.rbegin(); it != results.rend(); ++it) (*it)->ReleaseRow();
  results.clear();
  if (FBlackListStore) SaveBlackList();
  FPermanentBlackList.OnChange = nullptr;
  FTemporaryBlackList.OnChange = nullptr;
}

// ---- Results

tUrlResult* tResultsList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FResults[static_cast<std::size_t>(index)].get();
}

int tResultsList::IndexOf(const tUrlResult* result) const {
  if (!result || result->FOwner != this) return -1;
  const std::size_t at = result->FPosition;
  if (at < FResults.size() && FResults[at].get() == result) return static_cast<int>(at);
  return -1;
}

tUrlResult& tResultsList::CreateResult() {
  FResults.push_back(std::unique_ptr<tUrlResult>(new tUrlResult(*this, FNextOrder++)));
  tUrlResult& result = *FResults.back();
  result.FPosition = FResults.size() - 1;
  ++FNewCount;  // a result starts new
  return result;
}

void tResultsList::Unindex(tUrlResult& result) {
  if (!result.FIndexed) return;
  // The keys are made again from the main URL the result was indexed under
  // rather than kept: that halves what a large search holds.
  FSamePageIndex.Erase(MergeKey(result.MainUrl()), &result);
  if (FAddressIndexBuilt) FAddressIndex.Erase(AddressKey(result.MainUrl()), &result);
  result.FIndexed = false;
}

void tResultsList::Reindex(tUrlResult& result) {
  Unindex(result);
  if (!result.FUrls.empty()) IndexResult(result, MergeKey(result.MainUrl()));
}

void tResultsList::IndexResult(tUrlResult& result, const std::string& samePageKey) {
  FSamePageIndex.Insert(samePageKey, result.FOrder, &result);
  if (FAddressIndexBuilt)
    FAddressIndex.Insert(AddressKey(result.MainUrl()), result.FOrder, &result);
  result.FIndexed = true;
}

void tResultsList::EnsureAddressIndex() const {
  if (FAddressIndexBuilt) return;
  FAddressIndex.Reserve(FResults.size());
  for (const auto& r : FResults)
    if (r->FIndexed) FAddressIndex.Insert(AddressKey(r->MainUrl()), r->FOrder, r.get());
  FAddressIndexBuilt = true;
}

void tResultsList::ForgetFreed(tUrlResult& result, bool unindex) {
  if (unindex) Unindex(result);
  result.FIndexed = false;
  if (result.FDeleted) --FDeletedCount;
  if (result.FDeleted && result.FIsNew) --FDeletedNewCount;
  if (result.FIsNew)
    --FNewCount;
  else
    --FOldCount;
  if (FMarkCandidate == &result) DropMarkCandidate();
}

void tResultsList::FreeWhere(const std::function<bool(const tUrlResult&)>& doomed) {
  std::vector<std::unique_ptr<tUrlResult>> freed;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < FResults.size(); ++i) {
    if (doomed(*FResults[i])) {
      freed.push_back(std::move(FResults[i]));
    } else {
      FResults[kept] = std::move(FResults[i]);
      FResults[kept]->FPosition = kept;
      ++kept;
    }
  }
  FResults.resize(kept);
  // The list and its counts are whole again before any row or handler runs.
  const bool all = kept == 0;
  if (all) {
    FSamePageIndex.Clear();
    FAddressIndex.Clear();
  }
  for (auto& result : freed) ForgetFreed(*result, !all);
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) {
    (*it)->ReleaseRow();
    ResultsChanged();
  }
}

void tResultsList::FreeResult(tUrlResult* result) {
  if (IndexOf(result) < 0) return;
  FreeWhere([result](const tUrlResult& r) { return &r == result; });
}

void tResultsList::Clear() {
  {
    UpdateScope update(*this);
    FreeWhere([](const tUrlResult&) { return true; });
  }
  FileName.clear();
  ResultsChanged();
}

void tResultsList::AdoptLoadedSet(tResultsList& loaded) {
  Servers = std::move(loaded.Servers);
  Keywords = std::move(loaded.Keywords);
  Category = std::move(loaded.Category);
  MatchMode = loaded.MatchMode;
  FileName = std::move(loaded.FileName);
  SearchDate = loaded.SearchDate;
  Plain = loaded.Plain;
  LoadCutShort = loaded.LoadCutShort;

  Raise(OnBlackListClear);
  FTemporaryBlackList.Clear();
  for (int i = 0; i < loaded.FTemporaryBlackList.Count(); ++i) {
    const tUrlItem& entry = *loaded.FTemporaryBlackList.Items(i);
    if (FPermanentBlackList.FindExact(entry.Url(), -1) < 0 &&
        FTemporaryBlackList.FindExact(entry.Url(), -1) < 0)
      FTemporaryBlackList.Add(entry.Url(), entry.Checked());
  }

  // The loaded list's indexes follow its own rules and die with it.
  loaded.DropMarkCandidate();
  loaded.FSamePageIndex.Clear();
  loaded.FAddressIndex.Clear();
  loaded.FAddressIndexBuilt = false;
  FResults.reserve(FResults.size() + loaded.FResults.size());
  FSamePageIndex.Reserve(FResults.size() + loaded.FResults.size());
  for (auto& owned : loaded.FResults) {
    tUrlResult& r = *owned;
    r.ReleaseRow();
    r.FOwner = this;
    r.FOrder = FNextOrder++;
    r.FPosition = FResults.size();
    r.FIndexed = false;
    r.FSelected = false;
    FResults.push_back(std::move(owned));
    if (!r.FUrls.empty()) IndexResult(r, MergeKey(r.MainUrl()));
    if (!FPreferences.Empty()) r.Preference = FPreferences.FactorFor(r.MainUrl());
    r.ApplyFilter();
  }
  loaded.FResults.clear();
  loaded.Recount();
  Recount();

  if (OnLoadProgress) OnLoadProgress(*this, 0, 1);
  SetSaved(true);
  Raise(OnUpdate);
  Raise(OnBlackListUpdate);
}

void tResultsList::Reorder(
    const std::function<bool(const tUrlResult&, const tUrlResult&)>& before) {
  std::stable_sort(FResults.begin(), FResults.end(),
                   [&before](const std::unique_ptr<tUrlResult>& a,
                             const std::unique_ptr<tUrlResult>& b) { return before(*a, *b); });
  // The indexes take list order from the creation numbers: number the
  // results anew so that "the first result in list order" stays true.
  FSamePageIndex.Clear();
  FAddressIndex.Clear();
  FAddressIndexBuilt = false;
  FSamePageIndex.Reserve(FResults.size());
  FNextOrder = 1;
  for (std::size_t i = 0; i < FResults.size(); ++i) {
    tUrlResult& result = *FResults[i];
    result.FPosition = i;
    result.FOrder = FNextOrder++;
    if (result.FIndexed) IndexResult(result, MergeKey(result.MainUrl()));
  }
  ResultsChanged();
}

// ---- Merging hits

std::string tResultsList::MergeKey(std::string_view url) const {
  return text::PageKey(url, FPageRules);
}

void tResultsList::SetPageRules(const text::PageIdentity& rules) {
  if (rules == FPageRules) return;
  FPageRules = rules;
  // The results are filed again under their keys by the new rules, each as it
  // is: none is merged into another, so a set read from a file keeps its rows.
  FSamePageIndex.Clear();
  FSamePageIndex.Reserve(FResults.size());
  for (const auto& result : FResults)
    if (result->FIndexed)
      FSamePageIndex.Insert(MergeKey(result->MainUrl()), result->FOrder, result.get());
}

void tResultsList::SetTrackingParameters(std::string_view names) {
  text::PageIdentity rules = FPageRules;
  rules.Tracking = text::TrackingParameters(names);
  SetPageRules(rules);
}

const std::string& tResultsList::HitAddress(const tHit& hit, std::string& buffer) const {
  // Most addresses have no query, and most queries no tracking parameter:
  // those are kept as the site gave them, without a copy.
  if (!FPageRules.Tracking.Tracks(hit.Url)) return hit.Url;
  buffer.assign(hit.Url);
  text::DropTrackingParameters(buffer, FPageRules.Tracking);
  return buffer;
}

tResultsList::AddHitResult tResultsList::AddHit(const tHit& hit, bool refreshing) {
  // Taken out of the list while in use, so a nested call could never share them.
  std::string url = std::move(FHitUrlBuffer);
  std::string key = std::move(FHitKeyBuffer);
  const std::string& address = HitAddress(hit, url);
  text::PageKeyInto(address, FPageRules, key);
  AddHitResult added = AddHitByKey(hit, address, key, refreshing);
  FHitKeyBuffer = std::move(key);
  FHitUrlBuffer = std::move(url);
  return added;
}

tResultsList::AddHitResult tResultsList::AddHitByKey(const tHit& hit, const std::string& address,
                                                     const std::string& key, bool refreshing) {
  int status = hit.Separate ? hsNew : MergeHitByKey(hit, address, key, refreshing);
  if (status != hsNew) return {nullptr, status};

  tUrlResult& result = CreateResult();
  result.FUrls.push_back(address);
  result.FMainIndex = 0;
  IndexResult(result, key);
  result.Title = hit.Title;
  result.Description = hit.Description;
  result.AddEngineHit(hit.Engine, hit.Position);
  result.CheckState = hit.CheckState;
  result.Date = hit.Date;
  result.Relevance = hit.Relevance;
  result.Separate = hit.Separate;
  if (!FPreferences.Empty()) result.Preference = FPreferences.FactorFor(address);
  if (IsBlack(result.MainUrl())) {
    status = hsSamePage;
    result.SetDeleted(true);
  }
  result.ApplyFilter();
  ResultsChanged();
  OnResultAdded(result);
  return {&result, status};
}

int tResultsList::MergeHit(const tHit& hit, bool refreshing) {
  std::string url;
  const std::string& address = HitAddress(hit, url);
  return MergeHitByKey(hit, address, MergeKey(address), refreshing);
}

int tResultsList::MergeHitByKey(const tHit& hit, const std::string& address, const std::string& key,
                                bool refreshing) {
  // The first result in list order whose main address names the hit's page.
  // Half the hits of a large search name a known page under another spelling; their
  // candidates' keys are made in one buffer rather than a new string each.
  std::string candidateKey = std::move(FCandidateKeyBuffer);
  tUrlResult* found = FSamePageIndex.FindFirst(key, [&](const tUrlResult* r) {
    r->PrefetchForMerge();
    if (r->MainUrl() == address) return true;
    text::PageKeyInto(r->MainUrl(), FPageRules, candidateKey);
    return candidateKey == key;
  });
  FCandidateKeyBuffer = std::move(candidateKey);
  if (!found) return hsNew;
  tUrlResult& r = *found;
  const bool hitHasDate = hit.Date != 0;
  const bool takesDate = r.Date == 0 && hitHasDate;
  const double scoreBefore = r.Score;
  int status;
  bool changed = false;

  if (r.MainUrl() != address) {
    status = hsSamePage;
    if (r.AddEngineHit(hit.Engine, hit.Position)) {
      changed = true;
      status = hsMerged;
    }
    std::size_t held = r.FUrls.size();
    for (std::size_t i = 0; i < r.FUrls.size() && held == r.FUrls.size(); ++i)
      if (text::SameTextIgnoreCase(r.FUrls[i], address)) held = i;
    if (held == r.FUrls.size()) {
      r.AddOtherUrl(address);
      changed = true;
      status = hsMerged;
    }
    // Of a page seen under http and under https, the result shows the https
    // address: the same page, reached safely.
    if (FPageRules.AnyWebScheme && text::IsHttpUrl(r.MainUrl()) &&
        text::IsHttpsUrl(r.FUrls[held])) {
      r.SetMainIndex(static_cast<int>(held));
      changed = true;
      status = hsMerged;
    }
    // A date learnt from another spelling is not worth reporting or saving.
    if (takesDate) r.Date = hit.Date;
  } else {
    status = hsDuplicate;
    if (r.AddEngineHit(hit.Engine, hit.Position)) {
      changed = true;
      status = hsMerged;
    }
    if (takesDate) {
      r.Date = hit.Date;
      changed = true;
      status = hsMerged;
    }
    if (refreshing || !r.IsNew()) status = hsMerged;
  }
  // A better place from an engine the result already names changes only the
  // score; the status does not report it, but the set is saved with it.
  if (r.Score != scoreBefore) changed = true;
  r.RefreshRow();
  if (changed) ResultsChanged();
  return status;
}

// ---- Counts

int tResultsList::CountDeleted() const {
  int n = 0;
  for (const auto& r : FResults) n += r->FDeleted ? 1 : 0;
  return n;
}

int tResultsList::CountNew() const {
  int n = 0;
  for (const auto& r : FResults) n += r->FIsNew ? 1 : 0;
  return n;
}

void tResultsList::Recount() {
  FDeletedCount = CountDeleted();
  FNewCount = CountNew();
  FOldCount = Count() - FNewCount;
  FDeletedNewCount = 0;
  for (const auto& r : FResults) FDeletedNewCount += r->FDeleted && r->FIsNew ? 1 : 0;
}

// ---- Saved state

void tResultsList::SetSaved(bool value) {
  FSaved = value;
  Raise(OnSavedChange);
}

void tResultsList::ResultsChanged() { SetSaved(false); }

// ---- Lookups

int tResultsList::FindByTitle(const std::string& text) const {
  const std::string wanted = text::UpperText(text);
  for (std::size_t i = 0; i < FResults.size(); ++i) {
    const std::string title = text::UpperText(FResults[i]->Title);
    if (title.compare(0, wanted.size(), wanted) == 0) return static_cast<int>(i);
  }
  return -1;
}

tUrlResult* tResultsList::FindByUrl(const std::string& pattern, bool cut, int start,
                                    bool visibleOnly) const {
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  const bool isAddress = pattern.find("://") != std::string::npos;
  auto eligible = [&](const tUrlResult& r) {
    return r.FPosition >= from && (!visibleOnly || r.FVisible);
  };

  if (isAddress) {
    // Addresses are compared ignoring case on both sides: the result's
    // normalised main address is kept lowercased as its address key.
    const std::string wanted = text::LowerText(pattern);
    if (!cut) {
      EnsureAddressIndex();
      return FAddressIndex.FindFirst(wanted, [&](const tUrlResult* r) {
        return eligible(*r) && AddressKey(r->MainUrl()) == wanted;
      });
    }
    for (std::size_t i = from; i < FResults.size(); ++i) {
      const tUrlResult& r = *FResults[i];
      if (!eligible(r) || r.FUrls.empty()) continue;
      const std::string key = AddressKey(r.MainUrl());
      if (key.size() >= wanted.size() && key.compare(0, wanted.size(), wanted) == 0)
        return FResults[i].get();
    }
    return nullptr;
  }

  for (std::size_t i = from; i < FResults.size(); ++i) {
    const tUrlResult& r = *FResults[i];
    if (!eligible(r)) continue;
    if (text::HostMatchesMask(pattern, text::NormalizeUrl(r.MainUrl(), false)))
      return FResults[i].get();
  }
  return nullptr;
}

}  // namespace trawler::results
