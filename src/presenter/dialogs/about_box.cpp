#include "presenter/dialogs/about_box.h"

namespace trawler::presenter {

std::vector<std::string> AboutLines(const AboutFacts &facts) {
  std::vector<std::string> lines = {
      "Trawler",
      "Version " + facts.Version,
      "",
      "A metasearch client:",
      "one query, many search sites,",
      "one merged list of results.",
      "",
  };
  if (!facts.SdfVersion.empty())
    lines.push_back("Site descriptions " + facts.SdfVersion + ", " + std::to_string(facts.Sites) +
                    (facts.Sites == 1 ? " site" : " sites"));
  else
    lines.push_back(std::to_string(facts.Sites) + (facts.Sites == 1 ? " site" : " sites"));
  if (!facts.HomeUrl.empty() || !facts.Email.empty()) lines.push_back("");
  if (!facts.HomeUrl.empty()) lines.push_back(facts.HomeUrl);
  if (!facts.Email.empty()) lines.push_back(facts.Email);
  return lines;
}

}  // namespace trawler::presenter
