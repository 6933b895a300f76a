/*
 * Builds the recent-file list as a new list from the old one, newest first, comparing names
 * ignoring case.
 */
#include "presenter/main/recent_entries.h"

#include <algorithm>

#include "support/text/case_folding.h"

namespace trawler::presenter {

std::vector<std::string> AddRecentEntry(std::vector<std::string> entries, const std::string &file,
                                        int limit) {
  const auto same = std::find_if(entries.begin(), entries.end(), [&](const std::string &entry) {
    return text::SameTextIgnoreCase(entry, file);
  });
  if (same != entries.end()) {
    // Rotates the found entry to the front and moves the entries above it down one. The list's
    // length is unchanged, so no cut is needed.
    std::rotate(entries.begin(), same, same + 1);
    return entries;
  }
  if (file.empty()) return entries;
  entries.insert(entries.begin(), file);
  // A negative limit counts as 0 and empties the list.
  entries.resize(std::min(entries.size(), static_cast<std::size_t>(std::max(limit, 0))));
  return entries;
}

std::vector<std::string> RecentEntriesFromCatalogue(const std::vector<std::string> &mru,
                                                    int limit) {
  std::vector<std::string> entries;
  // Going from last to first leaves the catalogue's first file on top. With names differing only
  // in case, the spelling of the later one stays: ["A","b","a"] gives ["a"], then ["b","a"], then
  // "A" finds "a" and moves it up, giving ["a","b"].
  for (auto file = mru.rbegin(); file != mru.rend(); ++file)
    entries = AddRecentEntry(std::move(entries), *file, limit);
  return entries;
}

}  // namespace trawler::presenter
