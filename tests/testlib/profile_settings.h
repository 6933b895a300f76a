#pragma once
// The settings of a test profile, changed before a window reads them.

#include <functional>
#include <string>

#include "platform/registry.h"
#include "support/settings/defaults_list.h"

namespace trawler::testsupport {

// Loads the settings stored in the profile, lets `change` edit them and stores them again;
// false when they could not be stored.
inline bool ChangeProfileSettings(const std::string &profileDir,
                                  const std::function<void(settings::tDefaultsList &)> &change) {
  platform::RegistryStore store(profileDir);
  settings::tDefaultsList values;
  values.Load(store);
  change(values);
  return values.Save(store);
}

}  // namespace trawler::testsupport
