#include "results/domain_preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "support/text/string_toolkit.h"
#include "support/text/url.h"

namespace trawler::results {

namespace {

constexpr double kMaxFactor = 1e6;

std::string Lower(std::string_view text) {
  std::string out(text::TrimBlanks(text));
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<double> ParsePreferenceFactor(std::string_view text) {
  std::string s(text::TrimBlanks(text));
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty() || s.size() > 32) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0 || value > kMaxFactor) return std::nullopt;
  return value;
}

std::string FormatPreferenceFactor(double factor) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, factor);
  return std::string(buffer, result.ptr);
}

std::optional<double> SteppedPreference(double current, bool higher) {
  constexpr double kLimit = 1024;
  double next = higher ? current * 2 : current / 2;
  next = std::clamp(next, 1 / kLimit, kLimit);
  // Factors made by steps are powers of two, so an exact 1 is what a step back gives; a
  // typed factor such as 1.5 halved and doubled lands near 1 and is left as it is.
  if (std::abs(next - 1) < 1e-9) return std::nullopt;
  return next;
}

double tDomainPreferences::FactorOfMask(std::string_view mask) const {
  const std::string m = Lower(mask);
  for (const auto &item : FItems)
    if (item.Mask == m) return item.Factor;
  return 1;
}

double tDomainPreferences::FactorFor(std::string_view url) const {
  double factor = 1;
  for (const auto &item : FItems)
    if (text::HostMatchesMask(item.Mask, url)) factor *= item.Factor;
  return factor;
}

bool tDomainPreferences::Load(platform::RegistryStore &store) {
  FItems.clear();
  platform::RegKey key(store);
  if (!key.OpenKey(kKey, false)) return key.KeyExists(kKey) ? false : true;
  for (const std::string &name : key.GetValueNames()) {
    const auto value = key.ReadString(name);
    const auto factor = value ? ParsePreferenceFactor(*value) : std::nullopt;
    const std::string mask = Lower(name);
    if (factor && !mask.empty()) FItems.push_back({mask, *factor});
  }
  return true;
}

bool tDomainPreferences::Set(platform::RegistryStore &store, std::string_view mask, double factor) {
  const std::string m = Lower(mask);
  if (m.empty()) return false;
  platform::RegKey key(store);
  if (!key.OpenKey(kKey, true) || !key.WriteString(m, FormatPreferenceFactor(factor))) return false;
  auto found = std::find_if(FItems.begin(), FItems.end(),
                            [&](const tDomainPreference &p) { return p.Mask == m; });
  if (found != FItems.end())
    found->Factor = factor;
  else
    FItems.push_back({m, factor});
  return true;
}

bool tDomainPreferences::Rename(platform::RegistryStore &store, std::string_view from,
                                std::string_view to) {
  const std::string old = Lower(from), fresh = Lower(to);
  auto found = std::find_if(FItems.begin(), FItems.end(),
                            [&](const tDomainPreference &p) { return p.Mask == old; });
  if (found == FItems.end() || fresh.empty() ||
      std::any_of(FItems.begin(), FItems.end(),
                  [&](const tDomainPreference &p) { return p.Mask == fresh; }))
    return false;
  platform::RegKey key(store);
  if (!key.OpenKey(kKey, true) || !key.WriteString(fresh, FormatPreferenceFactor(found->Factor)))
    return false;
  if (!key.DeleteValue(old)) {
    key.DeleteValue(fresh);  // leave the store as it was
    return false;
  }
  found->Mask = fresh;
  return true;
}

bool tDomainPreferences::Remove(platform::RegistryStore &store, std::string_view mask) {
  const std::string m = Lower(mask);
  auto found = std::find_if(FItems.begin(), FItems.end(),
                            [&](const tDomainPreference &p) { return p.Mask == m; });
  if (found == FItems.end()) return false;
  platform::RegKey key(store);
  if (!key.OpenKey(kKey, false) || !key.DeleteValue(m)) return false;
  FItems.erase(found);
  return true;
}

}  // namespace trawler::results
