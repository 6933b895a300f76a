/*
 * The extractor's enable rules, the choice of selection after a delete, a lookup of a name
 * ignoring case and the test for the name prompt, all as plain functions of their inputs so that
 * they can be checked without a window.
 */
#include "presenter/extractor/extractor_rules.h"

#include "support/text/case_folding.h"

namespace trawler::presenter {

ExtractorControls ExtractorControlStates(const ExtractorFacts &facts) {
  ExtractorControls c;
  // A run disables everything except Stop: every other field keeps its false default.
  if (facts.Running) {
    c.Stop = true;
    return c;
  }
  c.Save = facts.HasExpression;
  c.Delete = facts.TemplateSelected;
  // Rewrite needs Save, so it also needs an expression: a selected template with an empty
  // expression box gives Delete but neither Save nor Rewrite.
  c.Rewrite = c.Save && facts.TemplateSelected;
  c.Start = c.Save && facts.HasSourceList && facts.AnyTextChosen;
  c.Export = c.Close = c.Expression = c.Templates = c.LinesEditable = true;
  return c;
}

// Examples: deleting entry 0 of 4 leaves 3 and keeps 0 selected; deleting entry 2 of 3 leaves 2
// and selects 1, the new last; a negative `deleted` also selects the last; an empty list gives -1.
int SelectionAfterDelete(int deleted, int remaining) {
  if (remaining <= 0) return -1;
  if (deleted >= 0 && deleted < remaining) return deleted;
  return remaining - 1;
}

int FirstIndexIgnoringCase(const std::vector<std::string> &names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (text::SameTextIgnoreCase(names[i], name)) return static_cast<int>(i);
  return -1;
}

bool StringPromptAcceptable(std::string_view text) { return !text.empty(); }

}  // namespace trawler::presenter
