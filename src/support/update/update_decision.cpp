/*
 * Turns a parsed update descriptor into decisions. CopyServiceAddresses moves its service
 * addresses into the settings, keeping web addresses only when they use https. SetLocalState fills
 * each update's local date or version from the caller's LocalVersions, and reads icon folders from
 * disk itself. CountingUpdates then keeps the indices UpdateCounts accepts, so SetLocalState must
 * run first.
 */
#include "support/update/update_decision.h"

#include <sys/stat.h>

#include <cctype>

namespace trawler::update {

namespace fs = std::filesystem;

namespace {

bool IsHttps(const std::string &url) {
  std::string scheme = url.substr(0, 8);
  for (char &c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https://" && url.size() > 8;
}

// "language=address" lines; with `httpsOnly` only those whose address is https.
settings::UrlList ToUrlList(const std::vector<std::string> &lines, bool httpsOnly) {
  settings::UrlList list;
  for (const auto &line : lines) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string url = line.substr(eq + 1);
    if (httpsOnly && !IsHttps(url)) continue;
    list.push_back({line.substr(0, eq), std::move(url)});
  }
  return list;
}

}  // namespace

std::vector<std::string> HttpsOnly(const std::vector<std::string> &urls) {
  std::vector<std::string> out;
  for (const auto &url : urls)
    if (IsHttps(url)) out.push_back(url);
  return out;
}

void CopyServiceAddresses(const UpdateDescriptor &d, settings::tDefaultsList &settings) {
  // An update list without any https address leaves the current list in place, so a descriptor
  // cannot empty it.
  if (auto next = HttpsOnly(d.updateUrls); !next.empty()) settings.UpdateUrls = std::move(next);
  // E-mail lines are not web addresses and are kept whatever their scheme; these and the
  // statistics lists are replaced even when that empties them.
  settings.EmailUrls = ToUrlList(d.emails, false);
  settings.UrlStatScript = IsHttps(d.statCgi) ? d.statCgi : std::string();
  settings.StatUrls = ToUrlList(d.stats, true);
  if (auto home = ToUrlList(d.homePages, true); !home.empty()) settings.HomeUrls = home;
  if (auto donation = ToUrlList(d.donations, true); !donation.empty())
    settings.DonationUrls = donation;
  if (auto help = ToUrlList(d.help, true); !help.empty()) settings.HelpUrls = help;
}

text::TDateTime IconFolderDate(const fs::path &folder) {
  std::error_code ec;
  std::time_t newest = 0;
  // An error opening or stepping through the folder ends the scan, so a missing folder gives 0.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".png") continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime > newest)
      newest = st.st_mtime;
  }
  return newest ? text::LocalDateTimeFromUnix(newest) : 0;
}

void SetLocalState(std::vector<tUpdateInfo> &updates, const LocalVersions &local, bool manual) {
  for (auto &u : updates) {
    // IDs are "KIND:rest"; without a colon the whole ID is the kind and rest is empty. "SITES:ABC"
    // looks up site "ABC"; unknown kinds leave the update untouched.
    const size_t colon = u.id.find(':');
    const std::string kind = u.id.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : u.id.substr(colon + 1);
    if (kind == "PROGRAM") {
      u.localVersion = local.ProgramVersion();
    } else if (kind == "SITES") {
      // On an automatic check a switched-off site file gets the update's own date, so
      // UpdateCounts' date comparison fails and it is not offered. An absent site file leaves
      // localDate as it was.
      if (const auto file = local.FindSiteFile(rest))
        u.localDate = file->Enabled || manual ? file->Date : u.date;
    } else if (kind == "LANGUAGES") {
      if (const auto date = local.FindLanguagePack(rest)) u.localDate = *date;
    } else if (kind == "SITESICONS") {
      u.localDate = IconFolderDate(local.DataDirectory() / "sites" / "icons" / "sites");
    } else if (kind == "CATSICONS") {
      u.localDate = IconFolderDate(local.DataDirectory() / "sites" / "icons" / "cats");
    }
  }
}

std::vector<size_t> CountingUpdates(const std::vector<tUpdateInfo> &updates,
                                    const std::string &programVersion, bool manual) {
  std::vector<size_t> out;
  // On an automatic check only required updates are considered; in both cases UpdateCounts must
  // accept the update.
  for (size_t i = 0; i < updates.size(); ++i)
    if ((manual || updates[i].required) && UpdateCounts(updates[i], programVersion))
      out.push_back(i);
  return out;
}

}  // namespace trawler::update
