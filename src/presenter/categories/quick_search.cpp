/*
 * Stores a quick search's query and match mode as two values under a template's registry key,
 * reads them back, and builds the title offered for the search.
 */
#include "presenter/categories/quick_search.h"

#include "platform/registry.h"

namespace trawler::presenter {

namespace {
constexpr const char *kQueryValue = "Query";
constexpr const char *kMatchValue = "Match";
}  // namespace

bool WriteQuickSearchValues(platform::RegistryStore &store, const std::string &keyPath,
                            const QuickSearchValues &values) {
  // The && chain stops at the first failed write, so Commit runs only after both values were
  // written.
  platform::RegistryBatch batch(store);
  platform::RegKey key(store);
  if (!key.OpenKey(keyPath, false)) return false;
  // Both or neither: a query without its match mode would ask the sites something else.
  return key.WriteString(kQueryValue, values.Query) &&
         key.WriteInteger(kMatchValue, values.Match) && batch.Commit();
}

std::optional<QuickSearchValues> ReadQuickSearchValues(platform::RegistryStore &store,
                                                       const std::string &keyPath) {
  platform::RegKey key(store);
  if (!key.OpenKey(keyPath, false)) return std::nullopt;
  const auto query = key.ReadString(kQueryValue);
  // Without a query there is no quick search, even when a match value is stored.
  if (!query) return std::nullopt;
  QuickSearchValues values;
  values.Query = *query;
  const auto match = key.ReadInteger(kMatchValue);
  // A missing or out-of-range match, such as 7 or -1, reads as 0.
  values.Match = match && *match >= 0 && *match <= 3 ? *match : 0;
  return values;
}

std::string QuickSearchTitle(std::string_view categoryName, std::string_view query) {
  // An empty query gives the category alone, an empty category gives the query alone, and both
  // empty give "".
  if (query.empty()) return std::string(categoryName);
  if (categoryName.empty()) return std::string(query);
  return std::string(categoryName) + ": " + std::string(query);
}

}  // namespace trawler::presenter
