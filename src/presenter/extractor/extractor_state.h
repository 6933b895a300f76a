#pragma once
// What the extractor window keeps between runs of the program, under
// "\Software\Oxbow\Trawler\Main\Extractor": its placement, the check boxes, the expression
// and the expression history. The selected template is not kept.
//
// Values: "Placement" (binary, the window system's own form), "cbxVisible.Checked",
// "cbxUnique.Checked", "cbxTitle.Checked", "cbxUrls.Checked", "cbxDescription.Checked"
// (booleans), "edtExpression.Text" (string), and the history in the subkey
// "edtExpression.Items" as the string values "0", "1", ... from the top down.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "support/settings/program_key.h"

namespace trawler::presenter {

inline constexpr auto kExtractorStateKey = settings::kProgramKey / "Main" / "Extractor";


struct ExtractorStoredState {
  std::vector<std::uint8_t> Placement;  // empty: none stored
  bool OnlyVisible = false;
  bool Unique = true;
  bool Title = true;
  bool Urls = true;
  bool Description = true;
  std::string ExpressionText;
  std::vector<std::string> ExpressionItems;  // the history, newest first
};

// The stored state; what is missing, or stored with another type, keeps its default. The
// history is read up to its limit; empty entries are skipped.
ExtractorStoredState LoadExtractorState(platform::RegistryStore &store);

// Writes the whole state in one transaction (the old history goes); false when it could not
// be written, and then the stored state is unchanged.
bool SaveExtractorState(platform::RegistryStore &store, const ExtractorStoredState &state);

}  // namespace trawler::presenter
