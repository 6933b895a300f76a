#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenter/main/query_history.h"
#include "presenter/main/window_title.h"

namespace trawler::presenter {
namespace {

TEST(WindowTitle, LabelAndTextInBrackets) {
  EXPECT_EQ(WindowTitle("Category", "Web"), "Trawler [Category: Web]");
  // A stored category the sites do not know ends with an empty category text.
  EXPECT_EQ(WindowTitle("Category", ""), "Trawler [Category: ]");
  EXPECT_EQ(WindowTitle("Quick template", "Новости"), "Trawler [Quick template: Новости]");
}

TEST(QueryHistory, SameQueryTwiceKeepsOneEntryOnTop) {
  std::vector<std::string> history{"b", "a", "c"};
  PushHistory(history, "a");
  EXPECT_EQ(history, (std::vector<std::string>{"a", "b", "c"}));
  PushHistory(history, "a");
  EXPECT_EQ(history, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(QueryHistory, FiftyFirstDistinctQueryDropsTheOldest) {
  std::vector<std::string> history;
  for (int i = 1; i <= 51; ++i) PushHistory(history, "q" + std::to_string(i));
  ASSERT_EQ(history.size(), 50u);
  EXPECT_EQ(history.front(), "q51");
  EXPECT_EQ(history.back(), "q2");
}

TEST(QueryHistory, EmptyQueryChangesNothing) {
  std::vector<std::string> history{"x"};
  PushHistory(history, "");
  EXPECT_EQ(history, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace trawler::presenter
