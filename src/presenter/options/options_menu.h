#pragma once
// The Options drop-down: one submenu per group of switches, each opening the dialog on its
// page and toggling its settings at once.

#include <span>
#include <string_view>

#include "presenter/options/option_controls.h"

namespace trawler::presenter {

enum class MenuEntryKind {
  Toggle,        // a check entry bound to a boolean setting
  PauseModes,    // the three radio entries of PauseMode
  Browsers,      // the radio entries of the known browsers
  ClearHistory,  // empties the search history now
  Separator,
};

struct OptionsMenuEntry {
  MenuEntryKind Kind = MenuEntryKind::Toggle;
  int Tag = 0;
  std::string_view Setting;  // Toggle only
};

struct OptionsMenuGroup {
  std::string_view Name;  // the submenu's object name
  int Tag = 0;
  OptionsPage Page = OptionsPage::General;
  std::span<const OptionsMenuEntry> Entries;
};

// The groups in menu order.
std::span<const OptionsMenuGroup> OptionsMenuGroups();

// The tags of the three pause-mode entries, in PauseMode order.
inline constexpr int kPauseModeTags[3] = {293, 294, 295};

}  // namespace trawler::presenter
