#pragma once
// Show Higher and Show Lower of the result menu: one step on a host mask's factor.

#include <string>

namespace trawler::platform {
class RegistryStore;
}
namespace trawler::results {
class tResultsList;
}

namespace trawler::presenter {

// Doubles (higher) or halves the mask's factor, a mask not listed counting as 1, and stores
// it; a step back to 1 removes the mask. The results are weighed again. False, with nothing
// changed, when the store cannot be written.
bool StepDomainPreference(results::tResultsList &list, platform::RegistryStore &store,
                          const std::string &mask, bool higher);

}  // namespace trawler::presenter
