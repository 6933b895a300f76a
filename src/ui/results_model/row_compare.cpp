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

std::vector<int> StableOrderOfBytes(const std::vector<const std::string*>& texts, bool ascending) {
  std::size_t shared = texts.empty() ? 0 : texts.front()->size();
  for (const std::string* text : texts) {
    const std::string& first = *texts.front();
    shared = static_cast<std::size_t>(
        std::mismatch(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(shared),
                      text->begin(), text->end())
            .first -
        first.begin());
  }
  // Big-endian, a missing byte as 0: the heads order as the bytes they hold,
  // and equal heads leave the rest to the whole comparison.
  std::vector<std::uint64_t> heads(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = *texts[i];
    std::uint64_t head = 0;
    for (std::size_t b = 0; b < 8; ++b) {
      const std::size_t at = shared + b;
      head = (head << 8) | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    }
    heads[i] = head;
  }
  return StableOrder(
      static_cast<int>(texts.size()),
      [&](int a, int b) {
        const std::uint64_t x = heads[static_cast<std::size_t>(a)];
        const std::uint64_t y = heads[static_cast<std::size_t>(b)];
        if (x != y) return x < y ? -1 : 1;
        return texts[static_cast<std::size_t>(a)]->compare(*texts[static_cast<std::size_t>(b)]);
      },
      ascending);
}

}  // namespace trawler::ui
