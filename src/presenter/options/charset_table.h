#pragma once
// The character sets the interface font may be asked for, as the Interface page lists them,
// with the number each stores in LanguageCharset.

#include <cstdint>
#include <span>
#include <string_view>

namespace trawler::presenter {

struct CharsetEntry {
  std::string_view Name;
  std::int32_t Value = 0;
};

// The 17 entries in list order.
std::span<const CharsetEntry> CharsetTable();

// The value stored when the chosen entry has none of its own ("DEFAULT", or nothing chosen).
inline constexpr std::int32_t kDefaultCharset = 1;

// The entry showing `value`; a value not in the table shows "DEFAULT".
int CharsetIndexOf(std::int32_t value);

// The value of the entry at `index`; kDefaultCharset outside the list.
std::int32_t CharsetValueAt(int index);

// True when `value` is one of the table's.
bool IsListedCharset(std::int32_t value);

}  // namespace trawler::presenter
