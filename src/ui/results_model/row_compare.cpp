#include "ui/results_model/row_compare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace trawler::ui {

int CompareDays(double a, double b) {
  const double dayA = std::floor(a);
  const double dayB = std::floor(b);
  return dayA < dayB ? -1 : (dayA > dayB ? 1 : 0);
}

int RelevanceOfText(std::string_view text) {
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  if (text.empty() || (plus && text.front() == '-')) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

namespace {

// Eight bytes of text from `at`, big-endian, a missing byte as 0: two texts
// whose bytes before `at` are equal order as these heads when the heads differ.
std::uint64_t HeadAt(const std::string& text, std::size_t at) {
  std::uint64_t head = 0;
  for (std::size_t b = 0; b < 8; ++b) {
    const std::size_t i = at + b;
    head = (head << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return head;
}

struct Keyed {
  std::uint64_t head;
  int index;
};

}  // namespace

std::vector<int> StableOrderOfBytes(const std::vector<const std::string*>& texts, bool ascending) {
  const std::size_t count = texts.size();
  // Sorted eight bytes at a time, most significant first. Every range of texts
  // waiting to be sorted shares its bytes before `depth`; the range first
  // finds how far its texts share their start beyond that (addresses of one
  // site share most of theirs), then orders by the eight bytes after it, and
  // each run of equal heads becomes a range of its own. Ties keep the texts'
  // order through their positions, so the order is stable, and no text is
  // compared whole from its start again.
  std::vector<Keyed> items(count);
  for (std::size_t i = 0; i < count; ++i) items[i].index = static_cast<int>(i);
  const auto textOf = [&](std::size_t step) -> const std::string& {
    return *texts[static_cast<std::size_t>(items[step].index)];
  };
  const auto indexAt = [&items](std::size_t step) {
    return static_cast<std::size_t>(items[step].index);
  };
  const auto byHead = [ascending](const Keyed& x, const Keyed& y) {
    if (x.head != y.head) return ascending ? x.head < y.head : x.head > y.head;
    return x.index < y.index;
  };
  struct Range {
    std::size_t first, last, depth;
  };
  std::vector<Range> pending;
  if (count > 1) pending.push_back({0, count, 0});
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    const std::string& lead = textOf(range.first);
    std::size_t shared = lead.size();
    for (std::size_t i = range.first + 1; i < range.last && shared > range.depth; ++i) {
      PrefetchTextAhead(texts, i, range.last, range.depth, indexAt);
      const std::string& text = textOf(i);
      const std::size_t end = std::min(shared, text.size());
      std::size_t at = range.depth;
      while (at < end && lead[at] == text[at]) ++at;
      shared = at;
    }
    shared = std::max(shared, range.depth);
    for (std::size_t i = range.first; i < range.last; ++i) {
      PrefetchTextAhead(texts, i, range.last, shared, indexAt);
      items[i].head = HeadAt(textOf(i), shared);
    }
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(range.first);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(range.last);
    std::sort(first, last, byHead);
    for (auto run = first; run != last;) {
      auto end = run + 1;
      while (end != last && end->head == run->head) ++end;
      if (end - run > 1) {
        const bool someEnd = std::any_of(run, end, [&](const Keyed& k) {
          return texts[static_cast<std::size_t>(k.index)]->size() <= shared + 8;
        });
        if (!someEnd) {
          pending.push_back({static_cast<std::size_t>(run - items.begin()),
                             static_cast<std::size_t>(end - items.begin()), shared + 8});
        } else {
          // A text ends within the eight bytes, so a 0 in the heads may be padding.
          // The bytes before `shared` are equal: the rest decides as the whole would.
          std::sort(run, end, [&](const Keyed& x, const Keyed& y) {
            const int c = texts[static_cast<std::size_t>(x.index)]->compare(
                shared, std::string::npos, *texts[static_cast<std::size_t>(y.index)], shared,
                std::string::npos);
            if (c != 0) return ascending ? c < 0 : c > 0;
            return x.index < y.index;
          });
        }
      }
      run = end;
    }
  }
  std::vector<int> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = items[i].index;
  return order;
}

}  // namespace trawler::ui
