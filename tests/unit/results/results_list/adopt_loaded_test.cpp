// A set loaded into a list of its own and then taken over by the window's list: the same
// list a full load into it would have left, and the loading list left empty.

#include <gtest/gtest.h>

#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "results_fixture.h"

namespace trawler::results {
namespace {

using testing::ExpectCountsMatchMarks;
using testing::Hit;
using testing::VisibleUrls;

constexpr const char* kSet =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><twr><twr_version>1.1</twr_version>"
    "<twr_encoding>utf-8</twr_encoding><twr_date>5 Mar 2001</twr_date>"
    "<params><param_cat>news</param_cat><param_words>fox</param_words>"
    "<param_mode>2</param_mode></params>"
    "<black><black_item><black_url>http://kept.lan/</black_url></black_item>"
    "<black_item><black_url>http://perm.lan/</black_url></black_item></black>"
    "<servers><twr_server>s1</twr_server></servers><results>"
    "<result><result_title>Old one</result_title><result_main_url>http://a.lan/x</result_main_url>"
    "<result_new>false</result_new></result>"
    "<result><result_title>New one</result_title><result_main_url>http://b.lan/y</result_main_url>"
    "<result_new>true</result_new><result_deleted>true</result_deleted></result>"
    "</results></twr>";

TEST(AdoptLoadedSet, TheListEndsAsAFullLoadWouldLeaveIt) {
  tResultsList list;
  list.AddHit(Hit("http://own.lan/"), false);
  list.AddBlack("http://perm.lan/", true, true);
  list.AddBlack("http://gone.lan/", true, false);  // the temporary list is the set's after
  int updates = 0, blackUpdates = 0;
  const event::Subscription u = list.OnUpdate.Subscribe([&](tResultsList&) { ++updates; });
  const event::Subscription b =
      list.OnBlackListUpdate.Subscribe([&](tResultsList&) { ++blackUpdates; });

  tResultsList loading;
  std::string serversLog, log;
  LoadFromText(loading, kSet, "/nonexistent/set.twf", false, serversLog, log);
  list.AdoptLoadedSet(loading);

  EXPECT_EQ(loading.Count(), 0);
  EXPECT_EQ(loading.NewCount(), 0);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://own.lan/");
  EXPECT_EQ(list.Items(2)->Owner(), &list);
  EXPECT_EQ(list.IndexOf(list.Items(2)), 2);
  EXPECT_EQ(list.Keywords, "fox");
  EXPECT_EQ(list.Category, "news");
  EXPECT_EQ(list.MatchMode, 2);
  EXPECT_EQ(list.FileName, "/nonexistent/set.twf");
  EXPECT_EQ(list.Servers, std::vector<std::string>{"s1"});
  EXPECT_TRUE(list.Saved());
  ASSERT_EQ(list.TemporaryCount(), 1);  // the permanent list's entry is not taken twice
  EXPECT_EQ(list.TemporaryBlackList().Items(0)->Url(), "http://kept.lan/");
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(blackUpdates, 1);
  ExpectCountsMatchMarks(list);
  // The deleted result is hidden by this list's view; the adopted results are found and
  // merged by this list's index.
  EXPECT_EQ(VisibleUrls(list), (std::vector<std::string>{"http://own.lan/", "http://a.lan/x"}));
  EXPECT_EQ(list.AddHit(Hit("http://a.lan/x", "e2"), false).Status, hsMerged);
  EXPECT_EQ(list.Count(), 3);
}

}  // namespace
}  // namespace trawler::results
