// The permanent black list as the settings store keeps it: one subkey per
// entry ("0", "1", ...) with the string "url" and, for a checked entry, the
// integer "checked" = 1.
//
// The window and trawler-cli may change the list at the same time, so a
// program never writes the list it loaded back whole: it writes what it
// changed since, entry by entry, in one transaction that reads the stored
// list first. Entries another program added, removed or switched meanwhile
// stay as that program left them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace trawler::results {

class tUrlList;

struct tBlackEntry {
  std::string Url;
  bool Checked = false;
  bool operator==(const tBlackEntry&) const = default;
};
using tBlackEntries = std::vector<tBlackEntry>;

tBlackEntries BlackEntriesOf(const tUrlList& list);

// Writes into the list under keyPath the changes that turn `before` (what
// this program last read or wrote) into `after` (what it holds now): new
// entries are added at the end, switched ones change their mark where they
// are; removed entries go, and so does an order the program changed, by
// writing the stored list again in the same transaction, entries of other
// programs included. True when the change was committed (or there was none).
bool WriteBlackListChanges(platform::RegistryStore& store, std::string_view keyPath,
                           const tBlackEntries& before, const tBlackEntries& after);

}  // namespace trawler::results
