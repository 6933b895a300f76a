/*
 * Tests the update decision helpers against a fake installation. SetLocalState fills each update's
 * local date or version from LocalVersions. CountingUpdates returns the indices of the updates
 * that count for a manual or an automatic check. CopyServiceAddresses moves service addresses from
 * a descriptor into the defaults list, keeping https entries only.
 */
#include "support/update/update_decision.h"

#include <gtest/gtest.h>

#include <map>

using namespace trawler;
using namespace trawler::update;

namespace {

// Reports program version 1.9 and two site files dated 44000, WEB flagged true and OFF flagged
// false. It knows one language pack, DEUTSCH at 43000; every other id or caption is absent.
class FakeInstall : public LocalVersions {
 public:
  std::string ProgramVersion() const override { return "1.9"; }
  std::optional<SiteFile> FindSiteFile(const std::string &id) const override {
    if (id == "WEB") return SiteFile{44000, true};
    if (id == "OFF") return SiteFile{44000, false};
    return std::nullopt;
  }
  std::optional<text::TDateTime> FindLanguagePack(const std::string &caption) const override {
    if (caption == "DEUTSCH") return 43000.0;
    return std::nullopt;
  }
  std::filesystem::path DataDirectory() const override { return "/nonexistent-trawler-data"; }
};

// Builds an update entry holding only the fields the decision reads.
tUpdateInfo Update(const std::string &id, CheckBy by, double date, const std::string &version = "",
                   bool required = false) {
  tUpdateInfo u;
  u.id = id;
  u.checkBy = by;
  u.date = date;
  u.version = version;
  u.required = required;
  return u;
}

TEST(UpdateDecision, LocalStateByIdAndWhatCounts) {
  // SITES:OFF counts only in a manual check. A language pack newer than the offered one counts in
  // neither. In these rows only required updates count automatically: PROGRAM counts automatically
  // only in its required row, and SITES:NONE, not installed, has local date 0.
  struct Case {
    tUpdateInfo update;
    double localDate;
    const char *localVersion;
    bool countsManual, countsAutomatic;
  } cases[] = {
      {Update("PROGRAM", CheckBy::Version, 0, "1.10"), 0, "1.9", true, false},
      {Update("PROGRAM", CheckBy::Version, 0, "1.10", true), 0, "1.9", true, true},
      {Update("SITES:WEB", CheckBy::Date, 44100, "", true), 44000, "", true, true},
      {Update("SITES:OFF", CheckBy::Date, 44100, "", true), 44000, "", true, false},
      {Update("SITES:NONE", CheckBy::Date, 44100), 0, "", true, false},
      {Update("LANGUAGES:DEUTSCH", CheckBy::Date, 42000, "", true), 43000, "", false, false},
      {Update("SITESICONS", CheckBy::Date, 1, "", true), 0, "", true, true},
  };
  for (bool manual : {true, false}) {
    std::vector<tUpdateInfo> updates;
    for (const auto &c : cases) updates.push_back(c.update);
    SetLocalState(updates, FakeInstall(), manual);
    const auto counting = CountingUpdates(updates, "1.9", manual);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const auto &c = cases[i];
      const bool off = c.update.id == "SITES:OFF";
      // Only SITES:OFF in an automatic check gets the offered date as its local date, so it looks
      // up to date.
      EXPECT_EQ(updates[i].localDate, off && !manual ? c.update.date : c.localDate) << c.update.id;
      EXPECT_EQ(updates[i].localVersion, c.localVersion) << c.update.id;
      // counting holds indices into updates, not ids.
      const bool counts = std::find(counting.begin(), counting.end(), i) != counting.end();
      EXPECT_EQ(counts, manual ? c.countsManual : c.countsAutomatic)
          << c.update.id << " manual=" << manual;
    }
  }
}

TEST(UpdateDecision, ServiceAddressesCopiedOrKept) {
  settings::tDefaultsList s;
  s.UpdateUrls = {"https://configured/twlver.xml"};
  s.EmailUrls = {{"0", "old@mail"}};
  s.HomeUrls = {{"0", "https://old-home/"}};
  s.UrlStatScript = "https://old-stat/";
  UpdateDescriptor d;
  d.homePages = {"0=https://new-home/", "1049=https://ru/"};
  // Empty updateUrls and emails leave UpdateUrls as it was but clear EmailUrls. The unset statCgi
  // clears UrlStatScript. The homePages entries, written language=address, replace HomeUrls.
  CopyServiceAddresses(d, s);
  EXPECT_EQ(s.UpdateUrls, std::vector<std::string>{"https://configured/twlver.xml"});
  EXPECT_TRUE(s.EmailUrls.empty());
  EXPECT_EQ(s.UrlStatScript, "");
  EXPECT_EQ(s.HomeUrls, (settings::UrlList{{"0", "https://new-home/"}, {"1049", "https://ru/"}}));
  d.updateUrls = {"https://new/twlver.xml"};
  d.emails = {"0=new@mail"};
  // A non-empty updateUrls now replaces the configured list.
  CopyServiceAddresses(d, s);
  EXPECT_EQ(s.UpdateUrls, std::vector<std::string>{"https://new/twlver.xml"});
  EXPECT_EQ(s.EmailUrls, (settings::UrlList{{"0", "new@mail"}}));
}

// Even a trusted list may only point the program at https addresses: plain http ones are
// dropped, and a list left empty keeps what was configured.
TEST(UpdateDecision, OnlyHttpsAddressesAreTaken) {
  settings::tDefaultsList s;
  s.UpdateUrls = {"https://configured/twlver.xml"};
  s.HomeUrls = {{"0", "https://old-home/"}};
  UpdateDescriptor d;
  // The scheme check ignores case, so the upper-case HTTPS address is kept while the http and ftp
  // ones are dropped.
  d.updateUrls = {"http://plain/twlver.xml", "ftp://x/", "HTTPS://Mirror/twlver.xml"};
  d.homePages = {"0=http://plain-home/"};
  d.help = {"0=http://plain-help/", "1049=https://help/ru"};
  d.statCgi = "http://plain-stat/";
  d.stats = {"0=http://plain-stats/", "1=https://stats/"};
  CopyServiceAddresses(d, s);
  EXPECT_EQ(s.UpdateUrls, std::vector<std::string>{"HTTPS://Mirror/twlver.xml"});
  // The only home page is plain http, so nothing replaces the old HomeUrls. Help and stats keep
  // just their https entries.
  EXPECT_EQ(s.HomeUrls, (settings::UrlList{{"0", "https://old-home/"}}));
  EXPECT_EQ(s.HelpUrls, (settings::UrlList{{"1049", "https://help/ru"}}));
  // A plain http statCgi is dropped, leaving UrlStatScript empty.
  EXPECT_EQ(s.UrlStatScript, "");
  EXPECT_EQ(s.StatUrls, (settings::UrlList{{"1", "https://stats/"}}));
  d.updateUrls = {"http://only-plain/twlver.xml"};
  // A list holding only plain http addresses leaves nothing to take, so the previous UpdateUrls
  // stays.
  CopyServiceAddresses(d, s);
  EXPECT_EQ(s.UpdateUrls, std::vector<std::string>{"HTTPS://Mirror/twlver.xml"});
}

}  // namespace
