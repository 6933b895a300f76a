#include "presenter/options/charset_table.h"

#include <array>

namespace trawler::presenter {

namespace {

// The names are shown as they stand (the spelling of "Macitnosh" included): language packs
// and stored choices of older versions name them so.
constexpr std::array<CharsetEntry, 17> kCharsets{{
    {"ANSI", 0},
    {"DEFAULT", 1},
    {"Macitnosh", 77},
    {"Japanese shift-jis", 128},
    {"Korean (Wansung)", 129},
    {"Korean (Johab)", 130},
    {"Simplified Chinese (mainland china)", 134},
    {"Traditional Chinese (taiwanese)", 136},
    {"Greek", 161},
    {"Turkish", 162},
    {"Vietnamese", 163},
    {"Hebrew", 177},
    {"Arabic", 178},
    {"Baltic", 186},
    {"Cyrillic", 204},
    {"Thai", 222},
    {"Eastern european", 238},
}};

}  // namespace

std::span<const CharsetEntry> CharsetTable() { return kCharsets; }

int CharsetIndexOf(std::int32_t value) {
  for (std::size_t i = 0; i < kCharsets.size(); ++i)
    if (kCharsets[i].Value == value) return static_cast<int>(i);
  return CharsetIndexOf(kDefaultCharset);
}

std::int32_t CharsetValueAt(int index) {
  if (index < 0 || index >= static_cast<int>(kCharsets.size())) return kDefaultCharset;
  return kCharsets[static_cast<std::size_t>(index)].Value;
}

bool IsListedCharset(std::int32_t value) {
  for (const CharsetEntry &entry : kCharsets)
    if (entry.Value == value) return true;
  return false;
}

}  // namespace trawler::presenter
