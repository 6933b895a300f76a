// The two black lists of the result list: the permanent one, kept in the
// registry, and the temporary one that travels with a result set.

#include <unordered_set>

#include "results/black_list_store.h"
#include "results/results_list.h"
#include "results/results_list_scopes.h"

namespace trawler::results {

// Keeps the permanent and temporary black lists, applies their checked entries to the results, and
// weighs results by domain preference. When a list changes, BlackListChanged marks the matcher
// stale and, for the permanent list, writes it to the store LoadBlackList opened, or while a
// BlackSaveHold is open sets a pending mark so the write waits for the hold to end. SaveBlackList
// writes only the difference between FBlackStored and the current entries, so LoadBlackList must
// run before anything is written. IsBlack rebuilds its matcher from both lists only on the first
// call after a change.
void tResultsList::BlackListChanged(tUrlList& list) {
  FBlackMatcherStale = true;
  // Temporary-list changes, a list whose store could not be read, and the clearing and adding done
  // by LoadBlackList only make the matcher stale; nothing is written.
  if (&list != &FPermanentBlackList || !FBlackListStore || FLoadingBlackList) return;
  // The user's entries are written as soon as they change, so that a crash
  // of the program never loses them.
  if (FBlackSaveHold > 0)
    FBlackSavePending = true;
  else
    SaveBlackList();
}

void tResultsList::SetDomainPreferences(tDomainPreferences preferences) {
  FPreferences = std::move(preferences);
  ApplyDomainPreferences();
}

void tResultsList::ApplyDomainPreferences() {
  for (int i = 0; i < Count(); ++i) {
    tUrlResult* r = Items(i);
    // With no preferences every result weighs 1; otherwise its factor comes from the preferences
    // for its main address.
    r->Preference = FPreferences.Empty() ? 1 : FPreferences.FactorFor(r->MainUrl());
  }
}

bool tResultsList::ChangeDomainPreference(platform::RegistryStore& store, std::string_view mask,
                                          std::optional<double> factor) {
  // When Set or Remove report no change, the results keep the factors they have.
  const bool changed =
      factor ? FPreferences.Set(store, mask, *factor) : FPreferences.Remove(store, mask);
  if (changed) ApplyDomainPreferences();
  return changed;
}

bool tResultsList::RenameDomainPreference(platform::RegistryStore& store, std::string_view from,
                                          std::string_view to) {
  const bool changed = FPreferences.Rename(store, from, to);
  if (changed) ApplyDomainPreferences();
  return changed;
}

void tResultsList::LoadBlackList(platform::RegistryStore& store) {
  Raise(OnBlackListClear);
  // Held until the read ends, so the Clear and each Add below are not written back to the store
  // one by one.
  FLoadingBlackList = true;
  FPermanentBlackList.Clear();
  platform::RegKey key(store);
  const bool readable = key.OpenKey(kBlackListKey, true);
  // An unreadable key leaves no store, so no later save can replace the user's stored entries with
  // this empty list.
  FBlackListStore = readable ? &store : nullptr;
  if (readable) {
    for (const std::string& name : key.GetKeyNames()) {
      platform::RegKey entry(store);
      // A subkey that cannot be opened is skipped; the others still load.
      if (!entry.OpenKey(std::string(kBlackListKey) + "\\" + name, false)) continue;
      const std::string url = entry.ReadString("url").value_or(std::string());
      bool checked = false;
      switch (entry.GetDataType("checked")) {
        case platform::RegType::None:
          break;
        case platform::RegType::Integer:
          // Only the integer 1 checks an entry: 0 or 2 both leave it unchecked.
          checked = entry.ReadInteger("checked").value_or(0) == 1;
          break;
        default:
          // A damaged mark is dropped; the entry stays, unchecked.
          entry.DeleteValue("checked");
          break;
      }
      // An entry without an address is dropped from the list but stays in the store.
      if (!url.empty()) FPermanentBlackList.Add(url, checked);
    }
  }
  // The baseline SaveBlackList diffs against: what was just read equals what is stored.
  FBlackStored = BlackEntriesOf(FPermanentBlackList);
  FLoadingBlackList = false;
  FBlackMatcherStale = true;
  Raise(OnBlackListUpdate);
}

void tResultsList::ReloadBlackList() {
  if (!FBlackListStore) return;
  platform::RegistryStore& store = *FBlackListStore;
  // What this program changed and could not write yet goes first, so the read brings it back.
  SaveBlackList();
  LoadBlackList(store);
}

bool tResultsList::SaveBlackList() {
  if (!FBlackListStore) return false;
  tBlackEntries now = BlackEntriesOf(FPermanentBlackList);
  // On failure FBlackStored stays as it was, so the next save tries the same differences again.
  if (!WriteBlackListChanges(*FBlackListStore, kBlackListKey, FBlackStored, now)) return false;
  FBlackStored = std::move(now);
  return true;
}

void tResultsList::ClearBlackLists() {
  Raise(OnBlackListClear);
  {
    // The hold ends with this block, so both lists are written once, before OnBlackListUpdate
    // reaches listeners.
    BlackSaveHold hold(*this);
    FPermanentBlackList.Clear();
    FTemporaryBlackList.Clear();
  }
  Raise(OnBlackListUpdate);
}

void tResultsList::ChangeBlackLists(const std::function<void()>& changes) {
  BlackSaveHold hold(*this);
  changes();
}

void tResultsList::ShowBlackList(bool permanent) {
  Raise(OnBlackListClear);
  FBlackList = permanent ? &FPermanentBlackList : &FTemporaryBlackList;
  Raise(OnBlackListUpdate);
}

tUrlItem* tResultsList::FindBlackItem(const std::string& url, bool temporary) const {
  return (temporary ? FTemporaryBlackList : FPermanentBlackList).FindIgnoringCase(url);
}

int tResultsList::FindBlack(const std::string& url, bool alsoOther, int except) const {
  const int found = FBlackList->FindExact(url, except);
  if (found >= 0 || !alsoOther) return found;
  const tUrlList& other =
      FBlackList == &FPermanentBlackList ? FTemporaryBlackList : FPermanentBlackList;
  return other.FindExact(url, except);
}

tUrlItem& tResultsList::AddBlack(const std::string& url, bool checked, bool permanent) {
  BlackSaveHold hold(*this);
  tUrlItem* entry;
  if (permanent) {
    // An entry the temporary list holds is moved across, not duplicated, so one address never sits
    // in both lists.
    entry = FPermanentBlackList.FindIgnoringCase(url);
    if (!entry) {
      if (tUrlItem* held = FTemporaryBlackList.FindIgnoringCase(url))
        entry = &FPermanentBlackList.Adopt(FTemporaryBlackList.Extract(*held));
    }
    if (!entry) entry = &FPermanentBlackList.Add(url, checked);
  } else {
    entry = FTemporaryBlackList.FindIgnoringCase(url);
    // For the temporary list, an entry the permanent list holds is updated where it is.
    if (!entry) entry = FPermanentBlackList.FindIgnoringCase(url);
    if (!entry) entry = &FTemporaryBlackList.Add(url, checked);
  }
  // The lookups ignore case, so an entry found under another spelling takes the spelling passed
  // here.
  entry->SetUrl(url);
  entry->SetChecked(checked);
  return *entry;
}

void tResultsList::MoveToPermanent(tUrlItem& entry) {
  if (entry.Owner() != &FTemporaryBlackList) return;
  BlackSaveHold hold(*this);
  FPermanentBlackList.Adopt(FTemporaryBlackList.Extract(entry));
}

void tResultsList::SortBlackList(bool ascending) { FBlackList->Sort(ascending); }

bool tResultsList::IsBlack(const std::string& url) const {
  if (FBlackMatcherStale) {
    FBlackMatcher.Build({&FTemporaryBlackList, &FPermanentBlackList});
    FBlackMatcherStale = false;
  }
  return FBlackMatcher.Matches(url);
}

void tResultsList::DeleteMatching(const std::string& pattern) {
  HeldUpdate held(*this);
  if ((FViewMode & vmDeleted) != 0) {
    // Freed all at once: the list is compacted in one pass.
    std::unordered_set<const tUrlResult*> matching;
    int at = 0;
    // Each search resumes just past the last match, so every match is found once; freeing waits
    // until the walk ends, leaving indexes unchanged while it runs.
    while (const tUrlResult* r = FindByUrl(pattern, true, at, true)) {
      matching.insert(r);
      at = IndexOf(r) + 1;
    }
    FreeWhere([&](const tUrlResult& r) { return matching.count(&r) != 0; });
    return;
  }
  int at = 0;
  while (tUrlResult* r = FindByUrl(pattern, true, at, true)) {
    const bool marked = !r->Deleted();
    r->SetDeleted(true);
    r->ApplyFilter();
    at = IndexOf(r) + 1;
    // Only results not deleted before count as a change; matching an already deleted one leaves
    // Saved alone.
    if (marked) ResultsChanged();
  }
}

void tResultsList::ApplyBlackList() {
  std::vector<std::string> patterns;
  for (int i = 0; i < FBlackList->Count(); ++i)
    if (FBlackList->Items(i)->Checked()) patterns.push_back(FBlackList->Items(i)->Url());
  for (const std::string& pattern : patterns) DeleteMatching(pattern);
}

}  // namespace trawler::results
