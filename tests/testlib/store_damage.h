#pragma once
// The kinds of damage a settings store meets on disk, as byte edits of its file: a copy cut
// short, a first page written over (the header), pages written over in the middle, and an
// empty file. Each turns the bytes of a sound store of a few dozen pages into a damaged one.

#include <cstddef>
#include <string>

namespace trawler::testsupport {

struct StoreDamage {
  const char *Name;
  std::string (*Apply)(std::string bytes);
};

inline const StoreDamage kStoreDamages[] = {
    {"cut in half", [](std::string b) { return b.substr(0, b.size() / 2); }},
    {"first page overwritten",
     [](std::string b) {
       for (std::size_t i = 0; i < 4096 && i < b.size(); ++i) b[i] = static_cast<char>(i * 7);
       return b;
     }},
    {"middle pages overwritten",
     [](std::string b) {
       const std::size_t from = (b.size() / 2) / 4096 * 4096;
       for (std::size_t i = from; i < from + 2 * 4096 && i < b.size(); ++i)
         b[i] = static_cast<char>(0x5A ^ i);
       return b;
     }},
    {"zero length", [](std::string) { return std::string(); }},
};

}  // namespace trawler::testsupport
