#include "results/url_index.h"

#include <algorithm>
#include <functional>

#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace trawler::results {

std::uint64_t UrlIndex::DefaultHash(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

const UrlIndex::Slot* UrlIndex::Lookup(std::uint64_t hash) const {
  if (FSlots.empty()) return nullptr;
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = FSlots[i];
    if (slot.Empty()) return nullptr;
    if (slot.Hash == hash) return &slot;
  }
}

void UrlIndex::Place(const Slot& slot) {
  const std::size_t mask = FSlots.size() - 1;
  std::size_t i = slot.Hash & mask;
  while (!FSlots[i].Empty()) i = (i + 1) & mask;
  FSlots[i] = slot;
}

void UrlIndex::Rehash(std::size_t slots) {
  std::vector<Slot> old = std::move(FSlots);
  FSlots.assign(slots, Slot{});
  for (const Slot& slot : old)
    if (!slot.Empty()) Place(slot);
}

void UrlIndex::Reserve(std::size_t results) {
  // At most three quarters full keeps the probes short.
  std::size_t slots = 16;
  while (slots / 4 * 3 < results) slots *= 2;
  if (slots > FSlots.size()) Rehash(slots);
}

void UrlIndex::Insert(std::string_view key, std::uint64_t order, tUrlResult* result) {
  const std::uint64_t hash = FHash(key);
  Entry entry{order, result};
  if (Slot* slot = Lookup(hash)) {
    if (entry.Order < slot->First.Order) std::swap(entry, slot->First);
    // Results mostly arrive in creation order, so the entry mostly goes to
    // the back; a result whose main URL changed may land earlier.
    std::vector<Entry>& more = FMore[hash];
    auto at = std::upper_bound(more.begin(), more.end(), entry.Order,
                               [](std::uint64_t o, const Entry& e) { return o < e.Order; });
    more.insert(at, entry);
    return;
  }
  if (FUsed + 1 > FSlots.size() / 4 * 3) Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
  Place(Slot{hash, entry});
  ++FUsed;
}

// Backward-shift deletion: the slots after the emptied one that probed past
// it move up, so that every lookup still reaches them before an empty slot.
void UrlIndex::RemoveSlot(Slot& removed) {
  const std::size_t mask = FSlots.size() - 1;
  std::size_t hole = static_cast<std::size_t>(&removed - FSlots.data());
  for (std::size_t next = (hole + 1) & mask; !FSlots[next].Empty(); next = (next + 1) & mask) {
    const std::size_t home = FSlots[next].Hash & mask;
    // The slot may fill the hole when its home is not cyclically in (hole, next].
    const bool homeAfterHole = ((home - hole - 1) & mask) < ((next - hole) & mask);
    if (homeAfterHole) continue;
    FSlots[hole] = FSlots[next];
    hole = next;
  }
  FSlots[hole] = Slot{};
  --FUsed;
}

void UrlIndex::Erase(std::string_view key, const tUrlResult* result) {
  const std::uint64_t hash = FHash(key);
  Slot* slot = Lookup(hash);
  if (!slot) return;
  auto more = FMore.empty() ? FMore.end() : FMore.find(hash);
  if (slot->First.Result == result) {
    if (more == FMore.end()) {
      RemoveSlot(*slot);
      return;
    }
    slot->First = more->second.front();
    more->second.erase(more->second.begin());
  } else if (more != FMore.end()) {
    std::erase_if(more->second, [result](const Entry& e) { return e.Result == result; });
  }
  if (more != FMore.end() && more->second.empty()) FMore.erase(more);
}

void UrlIndex::Clear() {
  FSlots = {};
  FUsed = 0;
  FMore.clear();
}

// CompareUrls gives 1 for identical addresses and 0 when the uppercased forms
// are equal or normalise equally; both cases mean equal keys here, and equal
// keys mean one of them, so the index finds exactly the results the
// one-by-one comparison would.
std::string SamePageKey(std::string_view url) {
  std::string key;
  SamePageKeyInto(url, key);
  return key;
}

void SamePageKeyInto(std::string_view url, std::string& key) {
  text::UpperTextInto(url, key);
  text::NormalizeUrlInPlace(key, false);
}

std::string AddressKey(std::string_view url) {
  std::string key(url);
  text::NormalizeUrlInPlace(key, false);
  return text::LowerText(key);
}

}  // namespace trawler::results
