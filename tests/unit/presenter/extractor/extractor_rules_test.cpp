/*
 * Tests the rules that decide the extractor window's controls and its list selections.
 * ExtractorControlStates turns five facts about the window into the enabled state of each control,
 * checked as a table outside a run and once during a run. SelectionAfterDelete and
 * FirstIndexIgnoringCase give list indices, with -1 meaning nothing to select.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/extractor/extractor_rules.h"

namespace trawler::presenter {
namespace {

// Outside a run Save needs an expression, Delete a selected template, Rewrite both, and Start an
// expression, a source list and some chosen text; the other controls stay enabled in every case.
TEST(ExtractorControls, ButtonRulesOutsideARun) {
  struct Case {
    ExtractorFacts facts;
    bool save, rewrite, del, start;
  };
  // HasExpression, TemplateSelected, HasSourceList, AnyTextChosen, Running
  const Case cases[] = {
      {{false, false, true, true, false}, false, false, false, false},
      {{true, false, true, true, false}, true, false, false, true},
      {{true, true, true, true, false}, true, true, true, true},
      {{false, true, true, true, false}, false, false, true, false},
      {{true, true, false, true, false}, true, true, true, false},  // no result list
      {{true, true, true, false, false}, true, true, true, false},  // no text to search
  };
  for (const Case &c : cases) {
    const ExtractorControls got = ExtractorControlStates(c.facts);
    SCOPED_TRACE(testing::Message() << c.facts.HasExpression << c.facts.TemplateSelected
                                    << c.facts.HasSourceList << c.facts.AnyTextChosen);
    EXPECT_EQ(got.Save, c.save);
    EXPECT_EQ(got.Rewrite, c.rewrite);
    EXPECT_EQ(got.Delete, c.del);
    EXPECT_EQ(got.Start, c.start);
    EXPECT_FALSE(got.Stop);
    EXPECT_TRUE(got.Export && got.Close && got.Expression && got.Templates && got.LinesEditable);
  }
}

// During a run Stop is the only control left enabled.
TEST(ExtractorControls, DuringARunOnlyStopWorks) {
  ExtractorFacts facts{true, true, true, true, true};
  const ExtractorControls got = ExtractorControlStates(facts);
  EXPECT_TRUE(got.Stop);
  for (bool on : {got.Save, got.Rewrite, got.Delete, got.Start, got.Export, got.Close,
                  got.Expression, got.Templates, got.LinesEditable})
    EXPECT_FALSE(on);
}

// The deleted index is kept while the remaining items still reach it, else the last remaining
// index is used, and -1 when nothing remains.
TEST(ExtractorSelection, AfterDeleteTheSamePlaceElseTheLastElseNone) {
  struct Case {
    int deleted, remaining, selected;
  };
  const Case cases[] = {
      {0, 4, 0},   // first of five: the next one moves up into its place
      {2, 4, 2},   // middle
      {4, 4, 3},   // last of five: the new last one
      {0, 0, -1},  // the only one: nothing left to select
  };
  for (const Case &c : cases)
    EXPECT_EQ(SelectionAfterDelete(c.deleted, c.remaining), c.selected)
        << c.deleted << " of " << c.remaining + 1;
}

// Case is ignored only letter by letter, so "STRASSE" does not match "Straße", and where names
// differ only in case the first index wins.
TEST(ExtractorSelection, FirstNameIgnoringCase) {
  const std::vector<std::string> names{"Emails", "Links", "LINKS", "Straße"};
  EXPECT_EQ(FirstIndexIgnoringCase(names, "links"), 1);
  EXPECT_EQ(FirstIndexIgnoringCase(names, "EMAILS"), 0);
  EXPECT_EQ(FirstIndexIgnoringCase(names, "STRASSE"), -1);
  EXPECT_EQ(FirstIndexIgnoringCase(names, "Video"), -1);
  EXPECT_EQ(FirstIndexIgnoringCase({}, "x"), -1);
}

}  // namespace
}  // namespace trawler::presenter
