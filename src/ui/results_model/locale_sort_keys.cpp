#include "ui/results_model/locale_sort_keys.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/uset.h>
#include <QLocale>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <mutex>

namespace trawler::ui {

namespace {

// The settings under which a text's order is that of its characters' weights
// compared level by level, the first level first, each level forwards.
bool PlainLevels(const UCollator* collator) {
  UErrorCode status = U_ZERO_ERROR;
  const auto is = [&](UColAttribute attribute, UColAttributeValue value) {
    return ucol_getAttribute(collator, attribute, &status) == value;
  };
  const bool plain = is(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE) &&
                     is(UCOL_FRENCH_COLLATION, UCOL_OFF) && is(UCOL_CASE_LEVEL, UCOL_OFF) &&
                     is(UCOL_NUMERIC_COLLATION, UCOL_OFF) && is(UCOL_STRENGTH, UCOL_TERTIARY);
  return plain && U_SUCCESS(status);
}

// True when a contraction or an expansion of the collation involves an ASCII
// character: the characters' own weights would then not tell the order.
bool AsciiJoined(const UCollator* collator) {
  UErrorCode status = U_ZERO_ERROR;
  USet* contractions = uset_openEmpty();
  USet* expansions = uset_openEmpty();
  ucol_getContractionsAndExpansions(collator, contractions, expansions, true, &status);
  bool joined = U_FAILURE(status);
  for (UChar32 c = 0; c < 0x80 && !joined; ++c) joined = uset_contains(expansions, c);
  // A contraction is a string; only one made of ASCII characters alone can
  // apply to an ASCII text (the "l" with a middle dot of the root order cannot).
  UChar buffer[64];
  const int32_t count = uset_getItemCount(contractions);
  for (int32_t i = 0; i < count && !joined; ++i) {
    UChar32 start = 0, end = 0;
    UErrorCode itemStatus = U_ZERO_ERROR;
    const int32_t length =
        uset_getItem(contractions, i, &start, &end, buffer, 64, &itemStatus);
    if (U_FAILURE(itemStatus)) {
      joined = true;
    } else if (length == 0) {
      joined = start < 0x80;  // a range of single characters
    } else {
      joined = std::all_of(buffer, buffer + std::min(length, int32_t{64}),
                           [](UChar c) { return c < 0x80; });
    }
  }
  uset_close(contractions);
  uset_close(expansions);
  return joined;
}

// The table of a collator, or none when its order is not that of single ASCII
// characters' weights level by level.
std::unique_ptr<LocaleSortKeys::AsciiTable> MakeTable(const UCollator* collator) {
  if (!PlainLevels(collator) || AsciiJoined(collator)) return nullptr;
  auto table = std::make_unique<LocaleSortKeys::AsciiTable>();
  // Each character's weights on the three levels, read from its own key: the
  // levels are parted by 01 and the key ends with 00.
  std::array<std::array<std::string, 3>, 128> weights;
  for (int c = 0; c < 128; ++c) {
    const UChar text = static_cast<UChar>(c);
    uint8_t key[64];
    const int32_t size = ucol_getSortKey(collator, &text, 1, key, sizeof key);
    if (size < 1 || size > static_cast<int32_t>(sizeof key) || key[size - 1] != 0) return nullptr;
    int level = 0;
    for (int32_t i = 0; i + 1 < size; ++i) {
      if (key[i] == 1) {
        if (++level > 2) return nullptr;
      } else {
        weights[c][level].push_back(static_cast<char>(key[i]));
      }
    }
    if (level != 2) return nullptr;
  }
  // Ranks from 2 up keep 01 free to part the levels of a table key, below any rank.
  bool allLevelsOrNone = true;
  for (int c = 0; c < 128; ++c) {
    const bool some = !weights[c][0].empty() || !weights[c][1].empty() || !weights[c][2].empty();
    const bool all = !weights[c][0].empty() && !weights[c][1].empty() && !weights[c][2].empty();
    if (some && !all) allLevelsOrNone = false;
  }
  for (int level = 0; level < 3; ++level) {
    std::vector<std::string> distinct;
    for (int c = 0; c < 128; ++c)
      if (!weights[c][level].empty()) distinct.push_back(weights[c][level]);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() > 250) return nullptr;
    for (int c = 0; c < 128; ++c) {
      if (weights[c][level].empty()) continue;
      const auto at = std::lower_bound(distinct.begin(), distinct.end(), weights[c][level]);
      table->Ranks[level][c] = static_cast<unsigned char>(2 + (at - distinct.begin()));
    }
  }
  // Where every character weighs on all three levels or on none, two texts
  // whose first levels are equal have as many weights on each further level.
  // A second level that is the same weight for every character then adds
  // nothing, and the last level can end at its last weight above the least:
  // comparing equally long lists, trailing least weights never decide.
  if (allLevelsOrNone) {
    unsigned char lowest = 255;
    bool oneSecondary = true;
    for (int c = 0; c < 128; ++c) {
      if (table->Ranks[0][c] == 0) continue;
      oneSecondary = oneSecondary && table->Ranks[1][c] == 2;
      lowest = std::min(lowest, table->Ranks[2][c]);
    }
    table->SkipSecondary = oneSecondary;
    table->TrimmedTertiary = lowest;
  }
  return table;
}

// Finding a collator's contractions takes milliseconds, and every sort opens
// collators: each locale's table (or the lack of one) is made once per run.
const LocaleSortKeys::AsciiTable* TableOf(const std::string& localeName,
                                          const UCollator* collator) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<LocaleSortKeys::AsciiTable>> tables;
  const std::lock_guard<std::mutex> guard(lock);
  auto [at, added] = tables.try_emplace(localeName);
  if (added) at->second = MakeTable(collator);
  return at->second.get();
}

}  // namespace

LocaleSortKeys::LocaleSortKeys(const QLocale& locale) {
  if (locale.language() == QLocale::C) return;
  UErrorCode status = U_ZERO_ERROR;
  FCollator = ucol_open(locale.name().toUtf8().constData(), &status);
  if (U_FAILURE(status)) {
    if (FCollator) ucol_close(FCollator);
    FCollator = nullptr;
    return;
  }
  // Tertiary strength, the default, tells capitals from small letters.
  ucol_setStrength(FCollator, UCOL_TERTIARY);
  FTable = TableOf(locale.name().toStdString(), FCollator);
}

bool LocaleSortKeys::TableKey(const std::string& text, std::string& key) const {
  if (!FTable) return false;
  unsigned char high = 0;
  for (const char c : text) high |= static_cast<unsigned char>(c);
  if (high >= 0x80) return false;
  // Written through a pointer into room for every level: a character without a
  // weight on a level writes its 0 and does not advance.
  key.resize(text.size() * 3 + 2);
  char* out = key.data();
  for (int level = 0; level < 3; ++level) {
    if (level == 1 && FTable->SkipSecondary) continue;
    if (level > 0) *out++ = '\x01';
    const unsigned char* ranks = FTable->Ranks[level];
    for (const char c : text) {
      const unsigned char rank = ranks[static_cast<unsigned char>(c)];
      *out = static_cast<char>(rank);
      out += rank != 0;
    }
  }
  if (FTable->TrimmedTertiary != 0)
    while (static_cast<unsigned char>(out[-1]) == FTable->TrimmedTertiary) --out;
  key.resize(static_cast<std::size_t>(out - key.data()));
  return true;
}

LocaleSortKeys::~LocaleSortKeys() {
  if (FCollator) ucol_close(FCollator);
}

std::string LocaleSortKeys::Key(const std::string& utf8) {
  if (!FCollator || utf8.size() > INT_MAX / 2) return utf8;
  // UTF-16 never needs more units than the UTF-8 text has bytes.
  FUtf16.resize(utf8.size() + 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(FUtf16.data()), static_cast<int32_t>(FUtf16.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status)) return utf8;
  if (FKey.size() < 256) FKey.resize(256);
  const auto* text = reinterpret_cast<const UChar*>(FUtf16.data());
  int32_t needed =
      ucol_getSortKey(FCollator, text, length, FKey.data(), static_cast<int32_t>(FKey.size()));
  if (needed > static_cast<int32_t>(FKey.size())) {
    FKey.resize(static_cast<std::size_t>(needed));
    needed =
        ucol_getSortKey(FCollator, text, length, FKey.data(), static_cast<int32_t>(FKey.size()));
  }
  // The key ends with a zero byte that adds nothing to the order.
  const std::size_t size = needed > 0 ? static_cast<std::size_t>(needed) - 1 : 0;
  return std::string(reinterpret_cast<const char*>(FKey.data()), size);
}

}  // namespace trawler::ui
