/*
 * Builds the Related Links menu. The sites are sorted by caption once. For each region the
 * matching sites are placed in turn into the first submenu with room, and the chain of nested
 * submenus is walked and extended as it fills. Each entry's hint is its description flattened to
 * one line and shortened.
 */
#include "presenter/main/related_links.h"

#include <algorithm>

#include "support/text/case_folding.h"
#include "support/text/utf8.h"

namespace trawler::presenter {

std::string LinkHint(const std::vector<std::string> &description) {
  std::string hint;
  for (const std::string &line : description) {
    if (!hint.empty()) hint += ' ';
    hint += line;
  }
  std::replace(hint.begin(), hint.end(), '\r', ' ');
  std::replace(hint.begin(), hint.end(), '\n', ' ');
  // Length is counted in characters, not bytes: a 150-character hint becomes its first 98
  // characters and "...", 101 in all.
  if (text::Utf8Length(hint) > kLinkHintMax) hint = text::CutToChars(hint, kLinkHintKeep) + "...";
  return hint;
}

namespace {

// Inserts before the first entry whose caption sorts after the new one.
void InsertSorted(std::vector<LinkEntry> &entries, LinkEntry entry) {
  const auto at = std::find_if(entries.begin(), entries.end(), [&](const LinkEntry &e) {
    return text::CompareTextIgnoreCase(e.Caption, entry.Caption) > 0;
  });
  entries.insert(at, std::move(entry));
}

}  // namespace

std::vector<RegionLinks> BuildRelatedLinks(const std::vector<std::string> &regions,
                                           const std::vector<LinkSite> &sites) {
  std::vector<const LinkSite *> ordered;
  ordered.reserve(sites.size());
  for (const LinkSite &site : sites) ordered.push_back(&site);
  // Sorting pointers keeps the caller's sites where they are; the stable sort keeps equal captions
  // in input order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const LinkSite *a, const LinkSite *b) {
    return text::CompareTextIgnoreCase(a->Caption, b->Caption) < 0;
  });

  std::vector<RegionLinks> menus;
  menus.reserve(regions.size());
  for (const std::string &region : regions) {
    RegionLinks links{region, {}};
    for (const LinkSite *site : ordered) {
      // A site whose region is not in `regions` appears in no submenu; a region listed twice gets
      // two equal submenus.
      if (!text::SameTextIgnoreCase(site->Region, region)) continue;
      LinkSubmenu *menu = &links.Menu;
      // Walks from the top each time: the 22nd site of a region creates the first nested submenu,
      // so 45 sites give 21, 21 and 3.
      while (menu->Entries.size() >= kLinksPerSubmenu) {
        if (!menu->Next) menu->Next = std::make_unique<LinkSubmenu>();
        menu = menu->Next.get();
      }
      // The sites arrive in caption order, so the insertion lands at the end of the entries; an
      // equal caption goes after the ones already there.
      InsertSorted(menu->Entries, LinkEntry{site->Caption, LinkHint(site->Description)});
    }
    menus.push_back(std::move(links));
  }
  return menus;
}

}  // namespace trawler::presenter
