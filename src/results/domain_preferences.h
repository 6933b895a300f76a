#pragma once

// The user's say over sites beside the black lists: host masks, written as the black lists
// write them ("*.example.org", "docs.example.org"), each with a factor that the score of a
// page on a matching host is multiplied by; above 1 raises the page, below 1 lowers it. Kept
// in the settings store, one value per mask, so every change is a transaction of its own and
// travels with the exported settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "support/settings/defaults_list.h"

namespace trawler::results {

struct tDomainPreference {
  std::string Mask;  // lowercase
  double Factor = 1;
  bool operator==(const tDomainPreference &) const = default;
};

// A factor as written ("2", "0.5", "1,5"): a positive finite number up to a million;
// nullopt for anything else.
std::optional<double> ParsePreferenceFactor(std::string_view text);
// The factor as the store keeps it and lists show it: the shortest text that reads back.
std::string FormatPreferenceFactor(double factor);
// One step of "show higher" (doubles) or "show lower" (halves) from the current factor,
// kept within 1/1024 .. 1024; nullopt when the step lands back on 1, which needs no entry.
std::optional<double> SteppedPreference(double current, bool higher);

class tDomainPreferences {
 public:
  static constexpr auto kKey = settings::kProgramKey / "DomainPreferences";

  const std::vector<tDomainPreference> &Items() const { return FItems; }
  bool Empty() const { return FItems.empty(); }
  // The product of the factors of every mask the address's host matches; 1 for none.
  double FactorFor(std::string_view url) const;
  // The factor listed for exactly this mask; 1 when it is not listed.
  double FactorOfMask(std::string_view mask) const;

  // The entries of the store (those with a factor that does not read are left out). False
  // when the store cannot be read.
  bool Load(platform::RegistryStore &store);
  // Sets (or replaces) one mask's factor in the list and in the store; false, with nothing
  // changed, when the store cannot be written.
  bool Set(platform::RegistryStore &store, std::string_view mask, double factor);
  // Gives a listed mask another name in its place in the list, keeping its factor; false,
  // with nothing changed, when from is not listed, to is listed already or empty, or the
  // store cannot be written.
  bool Rename(platform::RegistryStore &store, std::string_view from, std::string_view to);
  // Removes one mask; false when it was not listed or the store cannot be written.
  bool Remove(platform::RegistryStore &store, std::string_view mask);

 private:
  std::vector<tDomainPreference> FItems;
};

}  // namespace trawler::results
