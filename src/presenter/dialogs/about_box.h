#pragma once
// What the about box says: the lines that scroll up while it is shown, and where its two
// links lead.

#include <string>
#include <vector>

namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

struct AboutFacts {
  std::string Version;     // the program's version
  std::string SdfVersion;  // the loaded site descriptions' version; empty when none
  int Sites = 0;           // sites loaded
  std::string HomeUrl;     // empty when the build names no home page
  std::string Email;       // empty when there is no contact address
};

// The product line and version, what the program is, the site descriptions, and the
// contact lines for the addresses there are.
// The lines are texts of the language list.
std::vector<std::string> AboutLines(const AboutFacts &facts, const lang::tALanglist &texts);

}  // namespace trawler::presenter
