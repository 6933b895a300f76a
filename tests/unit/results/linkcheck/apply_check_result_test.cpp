/*
 * Tests how tResultsList::ApplyCheckResult turns one link-check answer into changes on a result.
 * The result is found by its exact main address. CheckState is set from the code, and the answer's
 * facts are copied onto the result. A 301 makes its Location the new main address. With deleteBad
 * on, 404 and 410 free the result. Each test builds hits through the fixture's Hit and AddHit,
 * then checks CheckState, Count, Saved and a bound FakeRow.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "../results_list/results_fixture.h"
#include "results/bot_result.h"
#include "results/results_list.h"

namespace trawler::results {
namespace {

using testing::FakeRow;
using testing::Hit;

// Fills only the address, code and reason. Every other field keeps its default, which is how the
// later "check without a date" case is built.
tBotResult Answered(std::string url, std::string code, std::string reason) {
  tBotResult r;
  r.Url = std::move(url);
  r.Code = std::move(code);
  r.Reason = std::move(reason);
  return r;
}

// Fixture with one list per test. Add returns the result that AddHit created for the address.
class ApplyCheckResult : public ::testing::Test {
 protected:
  tResultsList list;
  tUrlResult& Add(const std::string& url) {
    tUrlResult* r = list.AddHit(Hit(url), false).Result;
    return *r;
  }
};

// Each case uses a fresh list, so one deletion cannot affect the next case. Code 403 is marked bad
// but is never freed. The try-later codes, "0" and the empty code leave the result unchecked. The
// code is stored as its integer, so "" is stored as 0.
TEST_F(ApplyCheckResult, SetsStateByCodeAndDeletesGonePagesOnRequest) {
  struct Case {
    const char* code;
    bool deleteBad;
    bool kept;
    int state;
  } cases[] = {
      {"200", false, true, csGood},
      {"302", true, true, csGood},
      {"404", false, true, csBad},
      {"404", true, false, 0},  // gone: freed on request
      {"410", true, false, 0},
      {"403", false, true, csBad},
      {"403", true, true, csBad},
      // "Try later" frees nothing and says nothing about the page.
      {"503", true, true, csUnchecked},
      {"500", true, true, csUnchecked},
      {"429", true, true, csUnchecked},
      {"0", true, true, csUnchecked},  // a scheme that is not checked (ftp, mailto, ...)
      {"", true, true, csUnchecked},   // no answer
  };
  for (const Case& c : cases) {
    tResultsList fresh;
    tUrlResult* r = fresh.AddHit(Hit("http://h.example/a"), false).Result;
    tBotResult check = Answered("http://h.example/a", c.code, "why");
    fresh.ApplyCheckResult(check, c.deleteBad);
    const std::string name =
        std::string("code '") + c.code + "' deleteBad " + (c.deleteBad ? "on" : "off");
    ASSERT_EQ(fresh.Count(), c.kept ? 1 : 0) << name;
    // A freed result is gone, so r must not be read.
    if (!c.kept) continue;
    EXPECT_EQ(r->CheckState, c.state) << name;
    EXPECT_EQ(r->Code, std::atoi(c.code)) << name;
    EXPECT_EQ(r->Reason, "why") << name;
  }
}

// The 301 Location is appended to the addresses and becomes the main one, while the old address
// stays first in Urls(). Server, type and size are copied as given, leading spaces included.
TEST_F(ApplyCheckResult, CopiesTheFactsAndFollowsAPermanentMove) {
  tUrlResult& r = Add("http://h.example/moved/a");
  r.Date = 100;
  tBotResult check = Answered("http://h.example/moved/a", "301", "HTTP/1.1 301 Moved Permanently");
  check.Location = "http://h.example/doc/a";
  check.Server = " nginx";
  check.ContentType = " text/html";
  check.Size = "512 bytes";
  check.Date = 200;
  list.ApplyCheckResult(check, true);
  EXPECT_EQ(r.MainUrl(), "http://h.example/doc/a");
  EXPECT_EQ(r.Urls(),
            (std::vector<std::string>{"http://h.example/moved/a", "http://h.example/doc/a"}));
  EXPECT_EQ(r.Code, 301);
  EXPECT_EQ(r.Server, " nginx");
  EXPECT_EQ(r.ContentType, " text/html");
  EXPECT_EQ(r.Size, "512 bytes");
  EXPECT_EQ(r.Date, 200);
  EXPECT_EQ(r.CheckState, csGood);
  // The new main address is the one the list finds the result by.
  EXPECT_EQ(list.FindByUrl("http://h.example/doc/a", false, 0, false), &r);

  // A check without a date keeps the result's date.
  list.ApplyCheckResult(Answered("http://h.example/doc/a", "200", "HTTP/1.1 200 OK"), false);
  EXPECT_EQ(r.Date, 200);
}

// Matching is exact and case-sensitive, and stops at the first result. An address not in the list,
// or an empty one, changes nothing, even with deleteBad on.
TEST_F(ApplyCheckResult, UpdatesOnlyTheFirstResultWithThatExactMainAddress) {
  tUrlResult& first = Add("http://h.example/a");
  tHit separate = Hit("http://h.example/a", "e2");
  separate.Separate = true;
  tUrlResult& second = *list.AddHit(separate, false).Result;
  tHit upper = Hit("http://h.example/A");
  upper.Separate = true;  // else it would merge into the first
  tUrlResult& otherCase = *list.AddHit(upper, false).Result;
  list.ApplyCheckResult(Answered("http://h.example/a", "404", "gone"), false);
  EXPECT_EQ(first.CheckState, csBad);
  EXPECT_EQ(second.CheckState, csUnchecked);
  EXPECT_EQ(otherCase.CheckState, csUnchecked);

  list.ApplyCheckResult(Answered("http://nowhere.example/", "404", "gone"), true);
  list.ApplyCheckResult(Answered("", "404", "gone"), true);
  EXPECT_EQ(list.Count(), 3);
  // After a move the result answers to its new main address only.
  tBotResult moved = Answered("http://h.example/A", "301", "moved");
  moved.Location = "http://h.example/new";
  list.ApplyCheckResult(moved, false);
  list.ApplyCheckResult(Answered("http://h.example/A", "404", "gone"), true);
  EXPECT_EQ(list.Count(), 3);
  list.ApplyCheckResult(Answered("http://h.example/new", "404", "gone"), true);
  EXPECT_EQ(list.Count(), 2);
  // Freeing one result keeps the order of the others.
  EXPECT_EQ(list.Items(0), &first);
  EXPECT_EQ(list.Items(1), &second);
}

// Updating check facts leaves the Saved flag as it was, while freeing a result clears it. The
// bound row gets the check state as its image and the new main address in column 0.
TEST_F(ApplyCheckResult, LeavesSavedAloneAndRepaintsTheRow) {
  tUrlResult& r = Add("http://h.example/a");
  Add("http://h.example/b");
  FakeRow row;
  r.BindRow(&row);
  list.SetSaved(true);
  tBotResult check = Answered("http://h.example/a", "301", "moved");
  check.Location = "http://h.example/c";
  list.ApplyCheckResult(check, false);
  EXPECT_TRUE(list.Saved());
  EXPECT_EQ(row.image, csGood);
  EXPECT_EQ(row.columns.at(0), "http://h.example/c");

  // Freeing a gone page is a change of the set.
  list.ApplyCheckResult(Answered("http://h.example/b", "404", "gone"), true);
  EXPECT_FALSE(list.Saved());
  EXPECT_EQ(list.Count(), 1);
  // The row is a local of the test body and is destroyed before the fixture's list, so it is
  // unbound first.
  r.BindRow(nullptr);  // the row dies before the list
}

// An empty code with a reason leaves any earlier CheckState as it was. It sets Code to 0 and
// stores the reason.
TEST_F(ApplyCheckResult, NoAnswerKeepsTheMarksAndRecordsWhy) {
  tUrlResult& r = Add("http://h.example/a");
  tUrlResult& checked = Add("http://h.example/b");
  checked.CheckState = csBad;
  for (const char* reason : {kCheckConnectionFailed, kCheckTimedOut}) {
    list.ApplyCheckResult(Answered("http://h.example/a", "", reason), true);
    list.ApplyCheckResult(Answered("http://h.example/b", "", reason), true);
    EXPECT_EQ(r.CheckState, csUnchecked) << reason;
    EXPECT_EQ(checked.CheckState, csBad) << reason;
    EXPECT_EQ(r.Code, 0) << reason;
    EXPECT_EQ(r.Reason, reason);
  }
}

}  // namespace
}  // namespace trawler::results
