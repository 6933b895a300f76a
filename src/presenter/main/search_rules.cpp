/*
 * Pure functions the window calls for its choices: whether to ask to save, how many link-checker
 * workers to run, which messages block a search in retrieved results, and which address the
 * donation and mail commands open.
 */
#include "presenter/main/search_rules.h"

namespace trawler::presenter {

bool ShouldAskToSave(bool clearListBeforeSearch, bool saved, int resultCount, bool saveAtClose) {
  return clearListBeforeSearch && ShouldAskAtClose(saved, resultCount, saveAtClose);
}

bool ShouldAskAtClose(bool saved, int resultCount, bool saveAtClose) {
  return !saved && resultCount > 0 && saveAtClose;
}

// Without automatic link checking no worker runs at any time. With it, one worker runs while
// searching and the connections limit's worth afterwards.
int CheckerSlotsWhileSearching(bool autoCheckLinks) { return autoCheckLinks ? 1 : 0; }

int CheckerSlotsAfterSearch(int connectionsLimit, bool autoCheckLinks) {
  return autoCheckLinks ? connectionsLimit : 0;
}

std::vector<int> RetrievedSearchErrors(int match, bool gridShown, int match1, int match2,
                                       int match3) {
  std::vector<int> errors;
  // Each condition adds its own message, so both messages may come back together.
  if (match == 3) errors.push_back(34);
  if (gridShown && match1 == 1 && match2 == 1 && match3 == 1) errors.push_back(19);
  return errors;
}

std::string DonationAddress(const std::string &donation, const std::string &home) {
  return donation.empty() ? home : donation;
}

std::string MailAddress(const std::string &address, bool proposeServer) {
  // An empty address yields no "mailto:" at all, so the subject is never added to nothing.
  if (address.empty()) return {};
  std::string mail = "mailto:" + address;
  if (proposeServer) mail += "?subject=Please add this server to your nice app";
  return mail;
}

}  // namespace trawler::presenter
