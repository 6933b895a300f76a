#pragma once
// The extractor window's rules that need no widget: which controls are enabled, which
// template is selected after a delete or a rename, when the name prompt may be confirmed.

#include <string>
#include <string_view>
#include <vector>

namespace trawler::presenter {

// What the extractor's controls depend on.
struct ExtractorFacts {
  bool HasExpression = false;     // the expression box holds text
  bool TemplateSelected = false;  // the template box has a selection
  bool HasSourceList = false;     // the window has a result list to search
  bool AnyTextChosen = false;     // at least one of Title, Link and Description is checked
  bool Running = false;           // a run is under way
};

// The enabled state of the controls that change; the five check boxes are always enabled.
struct ExtractorControls {
  bool Save = false;
  bool Rewrite = false;
  bool Delete = false;
  bool Start = false;
  bool Stop = false;  // shown, in Start's place, only while a run is under way
  bool Export = false;
  bool Close = false;
  bool Expression = false;
  bool Templates = false;
  bool LinesEditable = false;  // the matches may be edited (not while a run adds to them)
};

// Outside a run: Save when there is an expression, Rewrite when there is also a selected
// template, Delete when a template is selected, Start when there is an expression, a result
// list and a text to search. During a run only Stop (and the check boxes) can be used, so a
// second run never starts inside the first and the templates stay as the run found them.
ExtractorControls ExtractorControlStates(const ExtractorFacts &facts);

// The entry to select after the entry at `deleted` was removed, leaving `remaining` entries:
// the same position when it still exists, else the last one, else none (-1).
int SelectionAfterDelete(int deleted, int remaining);

// The first of `names` equal to `name` ignoring case, or -1.
int FirstIndexIgnoringCase(const std::vector<std::string> &names, std::string_view name);

// The name prompt's OK is enabled while its box holds text.
bool StringPromptAcceptable(std::string_view text);

}  // namespace trawler::presenter
