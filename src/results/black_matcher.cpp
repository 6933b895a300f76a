/*
 * Sorts the checked black-list entries into lookup containers once, in Build, so Matches can test
 * an address with hashed lookups instead of trying every entry. The matcher keeps its own copies
 * of the patterns, so it reflects the lists only as they were at the last Build. Prefixes, plain
 * hosts and '*.' domains are each looked up by key, while other masks are tried in turn.
 */
#include "results/black_matcher.h"

#include <algorithm>

#include "results/black_list.h"
#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace trawler::results {

void BlackMatcher::Clear() {
  FPrefixes.clear();
  FHosts.clear();
  FDomains.clear();
  FOtherMasks.clear();
}

void BlackMatcher::Build(const std::vector<const tUrlList*>& lists) {
  // Build starts from empty, so entries from an earlier Build never linger.
  Clear();
  for (const tUrlList* list : lists) {
    for (int i = 0; i < list->Count(); ++i) {
      const tUrlItem& entry = *list->Items(i);
      if (!entry.Checked()) continue;
      const std::string& pattern = entry.Url();
      if (entry.IsPrefix()) {
        std::string lowered = text::LowerText(pattern);
        // Prefixes are grouped by length so Matches cuts the address once per distinct length.
        // With prefixes of 7 and 19 characters, two lookups are made however many entries there
        // are.
        auto group = std::find_if(FPrefixes.begin(), FPrefixes.end(),
                                  [&](const auto& g) { return g.first == lowered.size(); });
        if (group == FPrefixes.end()) {
          FPrefixes.emplace_back(lowered.size(), std::unordered_set<std::string>{});
          group = std::prev(FPrefixes.end());
        }
        group->second.insert(std::move(lowered));
      } else if (pattern.find('*') == std::string::npos) {
        // A pattern without '*' names exactly one host.
        FHosts.insert(text::LowerText(pattern));
      } else if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                 pattern.find('*', 1) == std::string::npos) {
        // A mask like '*.x.y' with no other star is stored without its first two characters, as
        // 'x.y'.
        FDomains.insert(text::LowerText(pattern.substr(2)));
      } else {
        // These are stored as written, not lowercased, and are the only entries tried one by one.
        FOtherMasks.push_back(pattern);
      }
    }
  }
}

bool BlackMatcher::Matches(std::string_view url) const {
  // Nothing can match, so the address is not even normalised.
  if (FPrefixes.empty() && FHosts.empty() && FDomains.empty() && FOtherMasks.empty()) return false;
  const std::string address = text::LowerText(text::NormalizeUrl(url, true));

  for (const auto& [length, prefixes] : FPrefixes) {
    if (address.size() >= length && prefixes.count(address.substr(0, length)) != 0) return true;
  }

  if (!FHosts.empty() || !FDomains.empty()) {
    const std::string host = text::LowerText(text::UrlHost(address));
    if (FHosts.count(host) != 0) return true;
    if (!FDomains.empty()) {
      // "*.x" names the host x and every host below it: try the host and
      // each of its parent domains.
      std::string_view rest = host;
      // For host 'a.b.c' the loop tries 'a.b.c', then 'b.c', then 'c'. Because the host itself is
      // tried, '*.b.c' also matches 'b.c'.
      while (!rest.empty()) {
        if (FDomains.count(std::string(rest)) != 0) return true;
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
    }
  }

  for (const std::string& mask : FOtherMasks) {
    // HostMatchesMask is given the whole normalised address, not just its host.
    if (text::HostMatchesMask(mask, address)) return true;
  }
  return false;
}

}  // namespace trawler::results
