#pragma once
// A site's standing (its pause, errors in a row, broken flag) and its history, kept in the
// settings store under the site's key so that both programs see them and they survive a
// restart. Each value is written on its own.

#include <string>
#include <string_view>
#include <vector>

#include "core/health/health_history.h"
#include "core/health/site_pause.h"
#include "platform/registry.h"
#include "support/settings/program_key.h"

namespace trawler::core::health {

struct SiteHealth {
  SiteStanding Standing;
  HealthHistory History;
};

class SiteHealthStore {
 public:
  static constexpr auto kKey = settings::kProgramKey / "SiteHealth";

  explicit SiteHealthStore(platform::RegistryStore &store) : FStore(store) {}

  // What the store holds for the site; a site never seen (or values that do not read) gives a
  // standing without pause and an empty history.
  SiteHealth Load(std::string_view siteKey) const;
  // False when the store refused a value.
  bool Save(std::string_view siteKey, const SiteHealth &health);
  // Ends the site's pause now (the user asked it anyway); false when the store refused.
  bool Resume(std::string_view siteKey);
  // The keys of every site the store holds health for.
  std::vector<std::string> Sites() const;

 private:
  platform::RegistryStore &FStore;
};

}  // namespace trawler::core::health
