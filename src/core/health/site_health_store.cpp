#include "core/health/site_health_store.h"

#include <algorithm>
#include <charconv>

namespace trawler::core::health {

namespace {

// A site key names a subkey: the store's path separator may not stand in it.
std::string SubkeyOf(std::string_view siteKey) {
  std::string name(siteKey);
  for (char &c : name)
    if (c == '\\') c = '/';
  return std::string(SiteHealthStore::kKey) + "\\" + name;
}

std::int64_t ReadInt64(platform::RegKey &key, std::string_view name) {
  const auto text = key.ReadString(name);
  std::int64_t value = 0;
  if (!text) return 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size() && value > 0 ? value : 0;
}

}  // namespace

SiteHealth SiteHealthStore::Load(std::string_view siteKey) const {
  SiteHealth health;
  platform::RegKey key(FStore);
  if (siteKey.empty() || !key.OpenKey(SubkeyOf(siteKey), false)) return health;
  SiteStanding &s = health.Standing;
  s.Pause.Until = ReadInt64(key, "PausedUntil");
  const auto reason = OutcomeFromName(key.ReadString("PauseReason").value_or(""));
  if (reason)
    s.Pause.Reason = *reason;
  else
    s.Pause.Until = 0;  // a pause without a reason that reads is no pause
  s.ErrorsInARow = std::clamp(key.ReadInteger("ErrorsInARow").value_or(0), 0, 30);
  s.Broken = key.ReadInteger("Broken").value_or(0) == 1;
  health.History = HealthHistory::Parse(key.ReadString("History").value_or(""));
  return health;
}

bool SiteHealthStore::Save(std::string_view siteKey, const SiteHealth &health) {
  platform::RegKey key(FStore);
  if (siteKey.empty() || !key.OpenKey(SubkeyOf(siteKey), true)) return false;
  const SiteStanding &s = health.Standing;
  return key.WriteString("PausedUntil", std::to_string(s.Pause.Until)) &&
         key.WriteString("PauseReason", OutcomeName(s.Pause.Reason)) &&
         key.WriteInteger("ErrorsInARow", s.ErrorsInARow) &&
         key.WriteInteger("Broken", s.Broken ? 1 : 0) &&
         key.WriteString("History", health.History.Serialize());
}

bool SiteHealthStore::Resume(std::string_view siteKey) {
  platform::RegKey key(FStore);
  if (siteKey.empty() || !key.OpenKey(SubkeyOf(siteKey), false)) return true;  // never paused
  return key.WriteString("PausedUntil", "0") && key.WriteInteger("ErrorsInARow", 0);
}

std::vector<std::string> SiteHealthStore::Sites() const {
  platform::RegKey key(FStore);
  if (!key.OpenKey(kKey, false)) return {};
  return key.GetKeyNames();
}

}  // namespace trawler::core::health
