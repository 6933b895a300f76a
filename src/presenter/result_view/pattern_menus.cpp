#include "presenter/result_view/pattern_menus.h"

#include "results/domain_preferences.h"
#include "support/text/url.h"

namespace trawler::presenter {

namespace {

// The host itself, then "*." and each domain above it.
std::vector<std::string> HostMasks(std::string_view url) {
  std::vector<std::string> masks;
  std::string host = text::UrlHost(url);
  if (host.empty()) return masks;
  masks.push_back(host);
  for (std::size_t dot = host.find('.'); dot != std::string::npos; dot = host.find('.')) {
    host.erase(0, dot + 1);
    masks.push_back("*." + host);
  }
  return masks;
}

}  // namespace

std::string PatternCaption(int n, std::string_view pattern) {
  if (n > 9) return std::string(pattern);
  return "&" + std::to_string(n) + " " + std::string(pattern);
}

std::string PatternFromCaption(std::string_view caption) {
  if (!caption.empty() && caption.front() == '&') {
    return std::string(caption.substr(std::min<std::size_t>(3, caption.size())));
  }
  return std::string(caption);
}

PatternMenus BuildPatternMenus(std::string_view url,
                               const std::function<bool(const std::string&)>& isListed) {
  PatternMenus menus;
  int n = 0;
  auto entry = [&n](const std::string& pattern) {
    return PatternItem{false, PatternCaption(n, pattern), pattern};
  };

  for (const std::string& parent : text::UrlParents(url)) {
    const PatternItem item = entry(parent);
    if (!isListed || !isListed(parent)) menus.BlackList.push_back(item);
    menus.MassDelete.push_back(item);
    ++n;
  }

  const std::vector<std::string> masks = HostMasks(url);
  if (masks.empty()) return menus;
  const PatternItem separator{true, {}, {}};
  menus.MassDelete.push_back(separator);
  menus.BlackList.push_back(separator);
  for (const std::string& mask : masks) {
    const PatternItem item = entry(mask);
    menus.MassDelete.push_back(item);
    menus.BlackList.push_back(item);
    ++n;
  }
  return menus;
}

std::vector<PatternItem> BuildPreferenceMenu(
    std::string_view url, const std::function<double(const std::string&)>& factorOf) {
  std::vector<PatternItem> items;
  int n = 0;
  for (const std::string& mask : HostMasks(url)) {
    std::string caption = PatternCaption(n++, mask);
    if (const double factor = factorOf ? factorOf(mask) : 1; factor != 1)
      caption += " (\u00d7" + results::FormatPreferenceFactor(factor) + ")";
    items.push_back({false, std::move(caption), mask});
  }
  return items;
}

}  // namespace trawler::presenter
