#include "results/black_list_store.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "results/black_list.h"

namespace trawler::results {

namespace {

struct StoredEntry {
  std::string Name;  // the subkey
  tBlackEntry Entry;
};

std::string EntryPath(std::string_view keyPath, std::string_view name) {
  std::string path(keyPath);
  path += '\\';
  path += name;
  return path;
}

std::vector<StoredEntry> ReadStored(platform::RegistryStore& store, std::string_view keyPath) {
  std::vector<StoredEntry> stored;
  platform::RegKey key(store);
  if (!key.OpenKey(keyPath, false)) return stored;
  for (const std::string& name : key.GetKeyNames()) {
    platform::RegKey entry(store);
    if (!entry.OpenKey(EntryPath(keyPath, name), false)) continue;
    const std::string url = entry.ReadString("url").value_or(std::string());
    if (url.empty()) continue;
    stored.push_back({name, {url, entry.ReadInteger("checked").value_or(0) == 1}});
  }
  return stored;
}

bool WriteEntry(platform::RegistryStore& store, const std::string& path, const tBlackEntry& entry,
                bool withUrl) {
  platform::RegKey key(store);
  if (!key.OpenKey(path, true)) return false;
  if (withUrl && !key.WriteString("url", entry.Url)) return false;
  if (entry.Checked) return key.WriteInteger("checked", 1);
  return !key.ValueExists("checked") || key.DeleteValue("checked");
}

// A subkey name no entry uses yet: one past the highest number in use.
std::string NextEntryName(const std::vector<StoredEntry>& stored) {
  long long next = static_cast<long long>(stored.size());
  for (const StoredEntry& each : stored) {
    long long number = 0;
    const char* end = each.Name.data() + each.Name.size();
    if (std::from_chars(each.Name.data(), end, number).ptr == end && number >= next)
      next = number + 1;
  }
  return std::to_string(next);
}

bool SameOrder(const std::vector<StoredEntry>& stored, const tBlackEntries& after) {
  std::set<std::string> inStore, inAfter;
  for (const StoredEntry& each : stored) inStore.insert(each.Entry.Url);
  for (const tBlackEntry& each : after) inAfter.insert(each.Url);
  std::vector<std::string> a, b;
  for (const StoredEntry& each : stored)
    if (inAfter.count(each.Entry.Url)) a.push_back(each.Entry.Url);
  for (const tBlackEntry& each : after)
    if (inStore.count(each.Url)) b.push_back(each.Url);
  return a == b;
}

}  // namespace

tBlackEntries BlackEntriesOf(const tUrlList& list) {
  tBlackEntries entries;
  for (int i = 0; i < list.Count(); ++i)
    entries.push_back({list.Items(i)->Url(), list.Items(i)->Checked()});
  return entries;
}

bool WriteBlackListChanges(platform::RegistryStore& store, std::string_view keyPath,
                           const tBlackEntries& before, const tBlackEntries& after) {
  if (before == after) return true;
  std::map<std::string, bool> was, now;
  for (const tBlackEntry& each : before) was.emplace(each.Url, each.Checked);
  for (const tBlackEntry& each : after) now.emplace(each.Url, each.Checked);
  std::set<std::string> removed;
  for (const auto& [url, checked] : was)
    if (!now.count(url)) removed.insert(url);
  // Entries this program added or switched: they are written whatever the store holds.
  std::map<std::string, bool> changed;
  for (const auto& [url, checked] : now) {
    const auto old = was.find(url);
    if (old == was.end() || old->second != checked) changed.emplace(url, checked);
  }

  platform::RegistryBatch batch(store);
  if (!batch.Active()) return false;
  platform::RegKey key(store);
  if (!key.OpenKey(keyPath, true)) return false;
  std::vector<StoredEntry> stored = ReadStored(store, keyPath);

  bool removes = false;
  for (const StoredEntry& each : stored) removes = removes || removed.count(each.Entry.Url);
  if (!removes && SameOrder(stored, after)) {
    // The common case, one entry added or switched: only that entry's subkey is written.
    // In this program's order: entries added together keep the order they were added in.
    for (const tBlackEntry& each : after) {
      const auto change = changed.find(each.Url);
      if (change == changed.end()) continue;
      const std::string& url = change->first;
      const bool checked = change->second;
      const auto held = std::find_if(stored.begin(), stored.end(),
                                     [&](const StoredEntry& e) { return e.Entry.Url == url; });
      if (held != stored.end()) {
        if (held->Entry.Checked == checked) continue;
        held->Entry.Checked = checked;
        if (!WriteEntry(store, EntryPath(keyPath, held->Name), held->Entry, false)) return false;
      } else {
        StoredEntry added{NextEntryName(stored), {url, checked}};
        if (!WriteEntry(store, EntryPath(keyPath, added.Name), added.Entry, true)) return false;
        stored.push_back(std::move(added));
      }
    }
    return batch.Commit();
  }

  // Entries removed or put in another order: the list is written again, numbered from 0 -
  // this program's entries in its order (those another program removed meanwhile stay
  // removed unless this program changed them), then those only the store knew.
  // An entry this program did not change keeps the mark the store holds.
  std::map<std::string, bool> inStore;
  for (const StoredEntry& each : stored) inStore.emplace(each.Entry.Url, each.Entry.Checked);
  tBlackEntries result;
  std::set<std::string> taken;
  for (const tBlackEntry& each : after) {
    const auto held = inStore.find(each.Url);
    if (changed.count(each.Url) && taken.insert(each.Url).second)
      result.push_back(each);
    else if (held != inStore.end() && taken.insert(each.Url).second)
      result.push_back({each.Url, held->second});
  }
  for (const StoredEntry& each : stored)
    if (!removed.count(each.Entry.Url) && taken.insert(each.Entry.Url).second)
      result.push_back(each.Entry);
  if (!key.DeleteKey(keyPath) || !key.CreateKey(keyPath)) return false;
  for (std::size_t i = 0; i < result.size(); ++i)
    if (!WriteEntry(store, EntryPath(keyPath, std::to_string(i)), result[i], true)) return false;
  return batch.Commit();
}

}  // namespace trawler::results
