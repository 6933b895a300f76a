/*
 * Show Higher and Show Lower read the mask's factor as the preference list has it now and pass it
 * with the direction to SteppedPreference, so each call is one step away from the current value
 * and never from a value the caller cached; ChangeDomainPreference then stores the result and
 * gives the answer.
 */
#include "presenter/domain_preferences/preference_step.h"

#include "results/results_list.h"

namespace trawler::presenter {

bool StepDomainPreference(results::tResultsList &list, platform::RegistryStore &store,
                          const std::string &mask, bool higher) {
  const double now = list.DomainPreferences().FactorOfMask(mask);
  return list.ChangeDomainPreference(store, mask, results::SteppedPreference(now, higher));
}

}  // namespace trawler::presenter
