#pragma once

// Sort keys for comparing texts the way the user's locale orders them, case
// sensitive. Made straight with ICU into reused buffers: a key per row costs one
// allocation, where a QCollatorSortKey costs several. In the C locale there is
// no collation, and UTF-8 bytes compare in code point order, so no key is made.
//
// Texts of plain ASCII (addresses, mostly) can also get a table key, many times
// cheaper to make. Where the locale's collation gives every ASCII character one
// weight per level and joins no ASCII characters into one, a text's order is
// that of its characters' weights, level by level; the table holds each
// character's weights as small ranks, taken from the collator itself. Table keys
// order ASCII texts exactly as the collator's keys do, but the two kinds must
// never be compared with each other: a column is keyed all one way.

#include <cstdint>
#include <string>
#include <vector>

class QLocale;
struct UCollator;

namespace trawler::ui {

class LocaleSortKeys {
 public:
  explicit LocaleSortKeys(const QLocale& locale);
  ~LocaleSortKeys();
  LocaleSortKeys(const LocaleSortKeys&) = delete;
  LocaleSortKeys& operator=(const LocaleSortKeys&) = delete;

  // True when texts compare as they are (C locale, or no collator could be
  // opened): Key is then not needed.
  bool Binary() const { return FCollator == nullptr; }

  // The key of a UTF-8 text: comparing two keys bytewise gives the order of
  // the texts. Invalid UTF-8 sorts by the characters ICU makes of it.
  std::string Key(const std::string& utf8);

  // True when the locale's collation allows table keys (see above).
  bool HasTable() const { return FTable != nullptr; }
  // The table key of text into key; false (key unspecified) when the text is not
  // all ASCII or the locale has no table.
  bool TableKey(const std::string& text, std::string& key) const;

  // What a table key is made from, read once per locale from its collator.
  struct AsciiTable {
    // Per level (primary, secondary, tertiary), each ASCII character's rank from
    // 2 up, or 0 when the character has no weight on that level.
    unsigned char Ranks[3][128] = {};
    // Shortenings that keep the order: no second level, and the third level's
    // trailing ranks equal to this one dropped (0: none dropped).
    bool SkipSecondary = false;
    unsigned char TrimmedTertiary = 0;
  };

 private:
  UCollator* FCollator = nullptr;
  const AsciiTable* FTable = nullptr;  // none: the locale allows no table keys
  std::vector<std::uint16_t> FUtf16;
  std::vector<std::uint8_t> FKey;
};

}  // namespace trawler::ui
