// The comparisons the result view sorts by, for the columns that need no
// locale: plain functions so they can be checked on their own.
#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace trawler::ui {

// Dates (days since 1899-12-30, time as the fraction) compare by calendar day:
// two times of the same day are equal. Comparing the whole days rather than
// the floor of the difference keeps the order consistent (the floor of a
// difference says 0.2 < 0.5 but not 0.5 > 0.2), which a sort needs.
int CompareDays(double a, double b);

// A relevance column text as an integer: an optional sign and decimal digits
// making up the whole text; anything else (and a value too large) gives 0.
int RelevanceOfText(std::string_view text);

// The positions 0..count-1 in sorted order by compare(a, b) (negative, zero or
// positive, for ascending order); descending order negates the comparison.
// Equal rows keep their order.
template <class Compare>
std::vector<int> StableOrder(int count, Compare compare, bool ascending) {
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  if (ascending)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
  else
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) > 0; });
  return order;
}

// The texts of a long list lie all over memory. A pass over them calls this at
// each step i: it asks for the text kAhead steps on (its bytes from depth) and
// for the one 2 * kAhead steps on (the string itself, whose place the bytes
// need), so that the waits on memory overlap instead of coming one after the
// other. textAt(step) is the position in texts of the text a step reads; a
// missing text (none) is skipped.
template <class TextAt>
void PrefetchTextAhead(const std::vector<const std::string*>& texts, std::size_t i,
                       std::size_t end, std::size_t depth, TextAt textAt) {
  constexpr std::size_t kAhead = 16;
  if (i + 2 * kAhead < end) {
    if (const std::string* text = texts[textAt(i + 2 * kAhead)]) __builtin_prefetch(text);
  }
  if (i + kAhead < end) {
    if (const std::string* text = texts[textAt(i + kAhead)])
      __builtin_prefetch(text->data() + std::min(depth, text->size()));
  }
}

// The positions of texts in sorted order by their bytes (as unsigned
// values; a text that is the start of another comes first), stably;
// descending order turns the comparison over. Texts of a column often share
// a long start (every address "http://..."), so each text is compared first
// by eight bytes taken after what all of them share, and whole only when
// those are equal.
std::vector<int> StableOrderOfBytes(const std::vector<const std::string*>& texts, bool ascending);

}  // namespace trawler::ui
