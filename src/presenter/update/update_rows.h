#pragma once
// What the update wizard shows, without its widgets: the rows of its list of updates, the
// message of its first page and which page buttons are enabled.

#include <functional>
#include <string>
#include <vector>

#include "support/text/dates.h"
#include "support/update/update_descriptor.h"

namespace trawler::presenter {

struct UpdateRow {
  std::size_t Index = 0;  // into the descriptor's updates
  std::string Caption;    // the name for the language
  std::string NewText;    // the update's date (or version, for updates checked by version)
  std::string YourText;   // the same of what is installed
  std::string SizeText;   // the download's stated size, empty when not stated
  std::string Tip;        // the description for the language
  bool Ticked = false;    // required updates start ticked
};

// The listed updates in descriptor order: those with a name for the language that
// UpdateListed admits. `formatDate` shows a date ("???" stands for an unknown one).
std::vector<UpdateRow> ListedUpdates(const std::vector<update::tUpdateInfo> &updates,
                                     const std::string &programVersion,
                                     const std::string &languageId,
                                     const std::function<std::string(text::TDateTime)> &formatDate);

// "512 B", "12 KB", "3.4 MB"; empty for 0 (not stated).
std::string SizeText(long long bytes);

enum class WizardPage { Start = 0, List = 1, End = 2, Finish = 3 };

struct WizardButtons {
  bool Prev = false;
  bool Next = false;
};

// Previous on every page but the first; Next on the first two pages (the first only when
// there is a list to go to), on the progress page only when errors were recorded, never on
// the last.
WizardButtons PageButtons(WizardPage page, bool hasList, bool errorsRecorded);

}  // namespace trawler::presenter
