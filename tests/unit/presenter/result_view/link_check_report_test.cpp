// What a link check tells the user: why nothing was queued, the checks left, and the tally.

#include <gtest/gtest.h>

#include "presenter/result_view/link_check_report.h"
#include "results/bot_result.h"
#include "support/lang/lang_list.h"

namespace trawler::presenter {
namespace {

TEST(NothingQueuedText, SaysWhyForEachKindOfRowAndNothingWhenSomethingWasQueued) {
  lang::tALanglist lang;
  struct Case {
    CheckRequest request;
    std::string text;
  } cases[] = {
      {{0, 3, 0, 0},
       "No link was queued for checking:\r\n3 checked already (Mark Unchecked lets them be "
       "checked again)"},
      {{0, 0, 0, 3},
       "No link was queued for checking:\r\n3 not on this machine (a demo checks only addresses "
       "on this machine)"},
      {{0, 1, 2, 0},
       "No link was queued for checking:\r\n1 checked already (Mark Unchecked lets them be "
       "checked again)\r\n2 waiting for their check already"},
      {{1, 1, 1, 1}, ""},  // one queued: the progress shows instead
      {{0, 0, 0, 0}, ""},  // nothing selected
  };
  for (const Case &c : cases) EXPECT_EQ(NothingQueuedText(c.request, lang), c.text) << c.text;
}

TEST(CheckTally, CountsAnswersAsTheResultListReadsThem) {
  struct Case {
    const char *code;
    int good, bad, noAnswer;
  } cases[] = {
      {"200", 1, 0, 0}, {"301", 1, 0, 0}, {"404", 0, 1, 0},
      {"403", 0, 1, 0}, {"", 0, 0, 1},     // no answer came
      {"0", 0, 0, 1},                      // a scheme that is not checked
      {"429", 0, 0, 1}, {"503", 0, 0, 1},  // "try later" says nothing about the page
  };
  for (const Case &c : cases) {
    CheckTally tally;
    results::tBotResult result;
    result.Url = "http://127.0.0.1/a";
    result.Code = c.code;
    tally.Add(result);
    EXPECT_EQ(tally.Good, c.good) << c.code;
    EXPECT_EQ(tally.Bad, c.bad) << c.code;
    EXPECT_EQ(tally.NoAnswer, c.noAnswer) << c.code;
    EXPECT_EQ(tally.Total(), 1);
  }
}

TEST(CheckProgressText, CountsDownThenTellsTheOutcome) {
  lang::tALanglist lang;
  CheckTally tally;
  tally.Good = 2;
  tally.Bad = 1;
  tally.NoAnswer = 3;
  EXPECT_EQ(CheckProgressText(4, tally, lang), "Checking links: 4 left");
  EXPECT_EQ(CheckProgressText(0, tally, lang),
            "Link check finished: 2 good, 1 bad, 3 without an answer");
}

}  // namespace
}  // namespace trawler::presenter
