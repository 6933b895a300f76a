// The result index files results under a hash of their key and leaves telling
// keys apart to the caller: whatever the hash does, a lookup must give the
// first result in list order under the key, through growth, moves and frees.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "results/results_list.h"
#include "results/url_index.h"

namespace trawler::results {
namespace {

struct HashCase {
  const char* name;
  UrlIndex::HashFunction hash;
};

class UrlIndexHashes : public ::testing::TestWithParam<HashCase> {};

TEST_P(UrlIndexHashes, FindsTheFirstResultUnderEachKey) {
  // Real results to file; the index only keeps pointers to them.
  tResultsList owner;
  std::vector<tUrlResult*> results;
  for (int i = 0; i < 300; ++i) results.push_back(&owner.CreateResult());

  struct Filed {
    std::string key;
    std::uint64_t order;
  };
  std::map<const tUrlResult*, Filed> filed;  // what the index should hold
  UrlIndex index(GetParam().hash);
  // Most keys name one or two results, so freeing empties many slots.
  constexpr unsigned kKeys = 200;
  std::mt19937 random(31);
  auto keyOf = [](unsigned n) { return "HTTP://PAGE" + std::to_string(n) + ".LAN/"; };

  auto expectLookupsAgree = [&] {
    for (unsigned k = 0; k < kKeys; ++k) {
      const std::string key = keyOf(k);
      const tUrlResult* expected = nullptr;
      std::uint64_t first = 0;
      for (const auto& [result, entry] : filed)
        if (entry.key == key && (!expected || entry.order < first)) {
          expected = result;
          first = entry.order;
        }
      const tUrlResult* found =
          index.FindFirst(key, [&](const tUrlResult* r) { return filed.at(r).key == key; });
      ASSERT_EQ(found, expected) << key;
    }
  };

  // Filed in shuffled order (a result whose main address changed is filed
  // again with its old place in the list), some keys many times over.
  std::vector<std::size_t> shuffled(results.size());
  for (std::size_t i = 0; i < shuffled.size(); ++i) shuffled[i] = i;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  for (std::size_t i : shuffled) {
    const std::string key = keyOf(static_cast<unsigned>(random() % kKeys));
    index.Insert(key, i + 1, results[i]);
    filed[results[i]] = {key, i + 1};
  }
  expectLookupsAgree();

  // Freed and moved: the earliest of a key, later ones, whole keys.
  for (int round = 0; round < 600; ++round) {
    tUrlResult* result = results[random() % results.size()];
    auto at = filed.find(result);
    if (at == filed.end()) continue;
    index.Erase(at->second.key, result);
    if (round % 3 == 0) {
      const std::string moved = keyOf(static_cast<unsigned>(random() % kKeys));
      index.Insert(moved, at->second.order, result);
      at->second.key = moved;
    } else {
      filed.erase(at);
    }
  }
  expectLookupsAgree();

  // Erasing what is not filed changes nothing.
  index.Erase(keyOf(5), nullptr);
  index.Erase("HTTP://NEVER.LAN/", results[0]);
  expectLookupsAgree();

  index.Clear();
  filed.clear();
  expectLookupsAgree();
}

INSTANTIATE_TEST_SUITE_P(
    , UrlIndexHashes,
    ::testing::Values(
        HashCase{"Ordinary", UrlIndex::DefaultHash},
        // Every key under one hash: one slot, the rest beside it.
        HashCase{"OneHashForAll", [](std::string_view) -> std::uint64_t { return 7; }},
        // Different hashes that all start their search at the same slot: long
        // runs of probes, and slots that move up when one before them empties.
        HashCase{"OneStartingSlot",
                 [](std::string_view key) { return UrlIndex::DefaultHash(key) << 40; }},
        // A few hashes for all the keys, each with several keys under it.
        HashCase{
            "ManyKeysPerHash",
            [](std::string_view key) -> std::uint64_t { return key.size() * 3 + key[11] % 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trawler::results
