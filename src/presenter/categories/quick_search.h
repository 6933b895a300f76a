#pragma once
// A quick search stored from a search: beside the template's title, category and site
// selection, its key keeps the query and the match mode, so that running it again asks
// the sites exactly what the stored search asked.

#include <optional>
#include <string>
#include <string_view>

namespace trawler::platform {
class RegistryStore;
}

namespace trawler::presenter {

struct QuickSearchValues {
  std::string Query;
  int Match = 0;  // tMatchMode ordinal
};

// Written under the template's key path (which must exist); false when it could not be.
bool WriteQuickSearchValues(platform::RegistryStore &store, const std::string &keyPath,
                            const QuickSearchValues &values);
// None when the template keeps no query (one made in the category manager). A match mode
// outside 0..3 reads as 0.
std::optional<QuickSearchValues> ReadQuickSearchValues(platform::RegistryStore &store,
                                                       const std::string &keyPath);

// The title offered for the current search: "category: query", or the category alone.
std::string QuickSearchTitle(std::string_view categoryName, std::string_view query);

}  // namespace trawler::presenter
