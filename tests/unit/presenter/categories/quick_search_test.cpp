// The query and match mode a quick search keeps beside its template.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "presenter/categories/quick_search.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

constexpr const char *kKey = "\\Software\\Oxbow\\Trawler\\quicksearch\\4";

TEST(QuickSearch, ValuesComeBackAndBadMatchModesReadAsAll) {
  ScratchStore store;
  // No key, or a key without a query (a template of the category manager): nothing.
  EXPECT_FALSE(WriteQuickSearchValues(store.Store(), kKey, {"x", 1}));
  EXPECT_FALSE(ReadQuickSearchValues(store.Store(), kKey));
  platform::RegKey key(store.Store());
  ASSERT_TRUE(key.OpenKey(kKey, true));
  EXPECT_FALSE(ReadQuickSearchValues(store.Store(), kKey));

  ASSERT_TRUE(WriteQuickSearchValues(store.Store(), kKey, {"red fox", 2}));
  auto values = ReadQuickSearchValues(store.Store(), kKey);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->Query, "red fox");
  EXPECT_EQ(values->Match, 2);
  for (int bad : {-1, 4, 1000}) {
    ASSERT_TRUE(key.WriteInteger("Match", bad));
    EXPECT_EQ(ReadQuickSearchValues(store.Store(), kKey)->Match, 0) << bad;
  }
}

TEST(QuickSearch, TitleJoinsCategoryAndQuery) {
  EXPECT_EQ(QuickSearchTitle("Web", "red fox"), "Web: red fox");
  EXPECT_EQ(QuickSearchTitle("Web", ""), "Web");
  EXPECT_EQ(QuickSearchTitle("", "fox"), "fox");
}

}  // namespace
}  // namespace trawler::presenter
