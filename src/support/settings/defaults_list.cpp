#include "support/settings/defaults_list.h"

#include <array>
#include <string>

#include "support/settings/defaults_table.h"
#include "support/settings/service_addresses.h"
#include "support/settings/setting_values.h"

namespace trawler::settings {

namespace {

constexpr std::string_view kProxyPasswordName = "ProxyPassword";

using platform::RegKey;

std::string SubKey(std::string_view parent, std::string_view name) {
  std::string path(parent);
  path += '\\';
  path += name;
  return path;
}

// The three quick-search templates a first run offers: title and category.
struct QuickTemplate {
  std::string_view Title;
  std::string_view Category;
};
constexpr std::array kFirstRunTemplates{
    QuickTemplate{"Common Search - all sites", "0"},
    QuickTemplate{"Search engines - all sites", "5"},
    QuickTemplate{"Search for MP3", "61"},
};

void CreateFirstRunTemplates(RegKey &key) {
  if (key.KeyExists(kQuickSearchKey)) return;
  for (std::size_t i = 0; i < kFirstRunTemplates.size(); ++i) {
    if (!key.OpenKey(SubKey(kQuickSearchKey, std::to_string(i)), true)) continue;
    key.WriteString("", kFirstRunTemplates[i].Title);
    key.WriteString("Category", kFirstRunTemplates[i].Category);
  }
}

// The name=value lists under "urls", with the defaults a first run writes.
struct UrlListSlot {
  std::string_view SubKeyName;
  UrlList tDefaultsList::*List;
  UrlList (*FirstRunDefaults)();  // nullptr: the list starts empty
};
constexpr std::array kUrlLists{
    UrlListSlot{"home", &tDefaultsList::HomeUrls, &DefaultHomeUrls},
    UrlListSlot{"donation", &tDefaultsList::DonationUrls, nullptr},
    UrlListSlot{"help", &tDefaultsList::HelpUrls, &DefaultHelpUrls},
    UrlListSlot{"stat", &tDefaultsList::StatUrls, nullptr},
    UrlListSlot{"emails", &tDefaultsList::EmailUrls, &DefaultEmailUrls},
};
constexpr std::string_view kUpdateListKey = "update";

UrlList ReadUrlList(RegKey &key) {
  UrlList list;
  for (const std::string &name : key.GetValueNames())
    if (std::optional<std::string> value = key.ReadString(name))
      list.push_back({name, std::move(*value)});
  return list;
}

bool WriteUrlList(RegKey &key, const UrlList &list) {
  bool ok = true;
  for (const UrlEntry &entry : list) ok = key.WriteString(entry.Name, entry.Value) && ok;
  return ok;
}

// The list key keeps its place among its siblings; its values are replaced whole.
bool ReplaceUrlList(RegKey &key, const std::string &path, const UrlList &list) {
  if (!key.OpenKey(path, true)) return false;
  bool ok = true;
  for (const std::string &name : key.GetValueNames()) ok = key.DeleteValue(name) && ok;
  return WriteUrlList(key, list) && ok;
}

UrlList NumberedList(const std::vector<std::string> &values) {
  UrlList list;
  for (std::size_t i = 0; i < values.size(); ++i) list.push_back({std::to_string(i), values[i]});
  return list;
}

void LoadUrlLists(RegKey &key, tDefaultsList &settings) {
  for (const UrlListSlot &slot : kUrlLists) {
    if (!key.OpenKey(SubKey(kUrlsKey, slot.SubKeyName), true)) continue;
    if (slot.FirstRunDefaults && key.GetValueNames().empty())
      WriteUrlList(key, slot.FirstRunDefaults());
    settings.*slot.List = ReadUrlList(key);
  }
  if (key.OpenKey(SubKey(kUrlsKey, kUpdateListKey), true)) {
    if (key.GetValueNames().empty()) WriteUrlList(key, NumberedList(DefaultUpdateUrls()));
    settings.UpdateUrls.clear();
    for (UrlEntry &entry : ReadUrlList(key)) settings.UpdateUrls.push_back(std::move(entry.Value));
  }
}

bool SaveUrlLists(RegKey &key, const tDefaultsList &settings) {
  bool ok = true;
  for (const UrlListSlot &slot : kUrlLists)
    ok = key.OpenKey(SubKey(kUrlsKey, slot.SubKeyName), true) &&
         WriteUrlList(key, settings.*slot.List) && ok;
  ok = key.OpenKey(SubKey(kUrlsKey, kUpdateListKey), true) &&
       WriteUrlList(key, NumberedList(settings.UpdateUrls)) && ok;
  return ok;
}

// Checks and reads every row of a table in the open key; true when a row
// that asks for proxy discovery was missing.
bool LoadTable(RegKey &key, std::span<const SettingDefinition> table, tDefaultsList &settings) {
  bool discover = false;
  for (const SettingDefinition &row : table) {
    if (CheckValue(key, row, settings) && row.DiscoverProxyWhenMissing) discover = true;
    ReadValue(key, row, settings);
  }
  return discover;
}

template <typename ChangedRow>
bool SaveTable(RegKey &key, std::span<const SettingDefinition> table, const tDefaultsList &settings,
               ChangedRow changed) {
  bool ok = true;
  for (const SettingDefinition &row : table)
    if (changed(row)) ok = WriteValue(key, row, settings) && ok;
  return ok;
}

// A profile from before the program named itself may still hold the old default agent, which
// services refuse: it moves to today's default once. A value the user chose stays, and so does
// the old text when picked again later on purpose, as the marker says the move was made. A
// first run (no IdentifyAs yet) has nothing to move; the table creates both values.
void MoveOldDefaultAgent(RegKey &key) {
  constexpr std::string_view kIdentifyAs = "IdentifyAs";
  if (key.ReadBool(kAgentMovedName).value_or(false) || !key.ValueExists(kIdentifyAs)) return;
  if (key.ReadString(kIdentifyAs) == kOldDefaultUserAgent &&
      !key.WriteString(kIdentifyAs, std::string(DefaultUserAgent())))
    return;  // tried again at the next start
  key.WriteBool(kAgentMovedName, true);
}

}  // namespace

tDefaultsList::tDefaultsList() {
  for (std::span<const SettingDefinition> table :
       {WaymarkSettings(), ProgramSettings(), UrlKeySettings()})
    for (const SettingDefinition &row : table) ApplyDefault(row, *this);
}

void tDefaultsList::Load(platform::RegistryStore &store) {
  LoadFromStore(store);
  if (FDiscoverProxy) DiscoverProxy();
}

void tDefaultsList::LoadFromStore(platform::RegistryStore &store) {
  // One transaction: a crash half-way through a first run leaves no half key.
  platform::RegistryBatch batch(store);
  RegKey key(store);
  bool discover = false;

  CreateFirstRunTemplates(key);
  key.DeleteKey(SubKey(kHistoryKey, "software"));
  for (std::string_view path : {kOxbowKey.view(), kTrawlerKey.view(), kWaymarkKey.view()})
    key.CreateKey(path);

  if (key.OpenKey(kWaymarkKey, false)) {
    discover = LoadTable(key, WaymarkSettings(), *this);
    if (Secrets && Secrets->Available()) {
      if (!ProxyPassword.empty()) {
        // Left in the store by a run without a keyring: moved there once.
        if (Secrets->Store(kProxyPasswordName, ProxyPassword))
          key.WriteString(kProxyPasswordName, "");
      } else if (auto secret = Secrets->Lookup(kProxyPasswordName)) {
        ProxyPassword = std::move(*secret);
      }
    }
  }
  if (key.OpenKey(kDefaultsKey, true)) {
    MoveOldDefaultAgent(key);
    LoadTable(key, ProgramSettings(), *this);
  }

  History.clear();
  if (key.OpenKey(kHistoryKey, true) && SaveHistory) {
    for (const std::string &name : key.GetValueNames()) {
      std::optional<std::string> text = key.ReadString(name);
      if (text && !text->empty()) History.push_back(std::move(*text));
    }
  }

  if (key.OpenKey(kUrlsKey, true)) {
    LoadTable(key, UrlKeySettings(), *this);
    LoadUrlLists(key, *this);
  }
  batch.Commit();
  // Taken before the proxy is discovered: a discovered proxy reaches the store with the
  // next Save, as a change of this copy.
  RememberStored();
  FDiscoverProxy = discover;
}

bool tDefaultsList::Save(platform::RegistryStore &store) {
  platform::RegistryBatch batch(store);
  // Without a transaction the save could stop half-way; keep the old state.
  if (!batch.Active()) return false;
  RegKey key(store);
  bool ok = true;
  const auto changed = [this](const SettingDefinition &row) { return Changed(row); };

  // The shared key belongs to the sibling program as much as to us: only an
  // existing one is written to.
  if (key.OpenKey(kWaymarkKey, false)) {
    ok = SaveTable(key, WaymarkSettings(), *this, changed) && ok;
    // In the keyring when it takes it; in the store (as without a keyring) otherwise.
    const SettingDefinition *password = FindSetting(kProxyPasswordName);
    if (ok && password && Changed(*password) && Secrets && Secrets->Available() &&
        Secrets->Store(kProxyPasswordName, ProxyPassword))
      ok = key.WriteString(kProxyPasswordName, "");
  }

  // With the history off, a stored one goes, whoever wrote it.
  const bool historyChanged = !FStoredLists || FStoredLists->History != History ||
                              FStoredLists->SaveHistory != SaveHistory ||
                              (!SaveHistory && key.KeyExists(kHistoryKey));
  if (historyChanged) {
    if (key.KeyExists(kHistoryKey)) ok = key.DeleteKey(kHistoryKey) && ok;
    if (SaveHistory) {
      ok = key.OpenKey(kHistoryKey, true) && ok;
      for (std::size_t i = 0; ok && i < History.size(); ++i)
        if (!History[i].empty()) ok = key.WriteString(std::to_string(i), History[i]);
    }
  }

  ok = key.OpenKey(kDefaultsKey, true) && SaveTable(key, ProgramSettings(), *this, changed) && ok;

  key.CloseKey();
  // A copy that never loaded knows nothing of what the key holds and replaces it whole;
  // a loaded one replaces only the lists it changed.
  if (!FStoredLists && key.KeyExists(kUrlsKey)) ok = key.DeleteKey(kUrlsKey) && ok;
  ok = key.OpenKey(kUrlsKey, true) && SaveTable(key, UrlKeySettings(), *this, changed) && ok;
  for (std::size_t i = 0; i < kUrlLists.size(); ++i) {
    const UrlListSlot &slot = kUrlLists[i];
    if (FStoredLists && FStoredLists->Urls[i] == this->*slot.List) continue;
    ok = ReplaceUrlList(key, SubKey(kUrlsKey, slot.SubKeyName), this->*slot.List) && ok;
  }
  if (!FStoredLists || FStoredLists->UpdateUrls != UpdateUrls)
    ok = ReplaceUrlList(key, SubKey(kUrlsKey, kUpdateListKey), NumberedList(UpdateUrls)) && ok;

  // Anything short of a complete save is rolled back when the batch ends.
  if (!ok || !batch.Commit()) return false;
  RememberStored();
  return true;
}

bool tDefaultsList::Reload(platform::RegistryStore &store) {
  tDefaultsList fresh;
  fresh.Secrets = Secrets;
  fresh.FontName = FontName;
  fresh.LoadFromStore(store);
  bool changed = false;
  for (std::span<const SettingDefinition> table :
       {WaymarkSettings(), ProgramSettings(), UrlKeySettings()})
    for (const SettingDefinition &row : table) {
      if (Changed(row)) continue;
      const SettingValue stored = FieldValue(row, fresh);
      if (stored == FieldValue(row, *this)) continue;
      SetFieldValue(row, *this, stored);
      changed = true;
    }
  const auto take = [&changed](auto &mine, const auto &before, const auto &theirs) {
    if (mine != before || mine == theirs) return;
    mine = theirs;
    changed = true;
  };
  if (FStoredLists && fresh.FStoredLists) {
    const StoredLists &stored = *FStoredLists;
    take(History, stored.History, fresh.History);
    for (std::size_t i = 0; i < kUrlLists.size(); ++i)
      take(this->*kUrlLists[i].List, stored.Urls[i], fresh.*kUrlLists[i].List);
    take(UpdateUrls, stored.UpdateUrls, fresh.UpdateUrls);
  }
  FStoredValues = std::move(fresh.FStoredValues);
  FStoredLists = std::move(fresh.FStoredLists);
  return changed;
}

void tDefaultsList::RememberStored() {
  FStoredValues.clear();
  for (std::span<const SettingDefinition> table :
       {WaymarkSettings(), ProgramSettings(), UrlKeySettings()})
    for (const SettingDefinition &row : table) FStoredValues[&row] = FieldValue(row, *this);
  StoredLists lists;
  lists.History = History;
  lists.SaveHistory = SaveHistory;
  for (const UrlListSlot &slot : kUrlLists) lists.Urls.push_back(this->*slot.List);
  lists.UpdateUrls = UpdateUrls;
  FStoredLists = std::move(lists);
}

bool tDefaultsList::Changed(const SettingDefinition &row) const {
  const auto stored = FStoredValues.find(&row);
  return stored == FStoredValues.end() || stored->second != FieldValue(row, *this);
}

void tDefaultsList::DiscoverProxy() {
  if (!Environment) return;
  std::optional<DiscoveredProxy> proxy = ReadEnvironmentProxy(Environment);
  if (!proxy) return;
  ProxyHost = proxy->Host;
  ProxyPort = proxy->Port;
  OverrideProxy = proxy->Bypass;
  ProxyType = ProxyKindName(platform::ProxyKind::Http);  // the variables name HTTP proxies
}

ProxyValue tDefaultsList::Proxy() const {
  ProxyValue proxy;
  proxy.Kind = ProxyKindNamed(ProxyType).value_or(platform::ProxyKind::Http);
  proxy.Host = ProxyHost;
  proxy.Port = ProxyPort;
  proxy.User = ProxyUser;
  proxy.Password = ProxyPassword;
  proxy.Bypass = OverrideProxy;
  return proxy;
}

void tDefaultsList::SetProxy(const ProxyValue &proxy) {
  ProxyType = ProxyKindName(proxy.Kind);
  ProxyHost = proxy.Host;
  ProxyPort = proxy.Port;
  ProxyUser = proxy.User;
  ProxyPassword = proxy.Password;
  OverrideProxy = proxy.Bypass;
}

bool ReadRegistryBool(platform::RegistryStore &store, platform::Hive root, std::string_view key,
                      std::string_view value) {
  RegKey reg(store, root);
  if (!reg.OpenKeyReadOnly(key)) return false;
  return reg.ReadBool(value).value_or(false);
}

}  // namespace trawler::settings
