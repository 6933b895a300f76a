// Domain preferences: factors on host masks that raise or lower a page's score, kept in the
// settings store one value per mask.

#include "results/domain_preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/registry.h"
#include "results/result_order.h"
#include "results/results_list.h"
#include "results_fixture.h"

namespace trawler::results {
namespace {

// A factor is read only when it is a positive finite number. Surrounding spaces are allowed and a
// comma may serve as the decimal point. Zero, negatives, trailing text, inf, nan, "1e7" and empty
// text all give no value.
TEST(DomainPreferences, FactorsReadOnlyAsPositiveNumbers) {
  const struct {
    const char *text;
    std::optional<double> want;
  } cases[] = {{"2", 2},
               {" 0.5 ", 0.5},
               {"1,5", 1.5},
               {"0", std::nullopt},
               {"-2", std::nullopt},
               {"abc", std::nullopt},
               {"2x", std::nullopt},
               {"inf", std::nullopt},
               {"nan", std::nullopt},
               {"1e7", std::nullopt},
               {"", std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(ParsePreferenceFactor(c.text), c.want) << c.text;
}

// A step doubles or halves, and the result is held within 1/1024 and 1024. A result of exactly 1
// gives no value: for example, 2 down and 0.5 up both land on 1. Going down from 5000 gives 2500,
// which is held to 1024.
TEST(DomainPreferences, StepsDoubleOrHalveWithinBoundsAndABackStepToOneNeedsNoEntry) {
  const struct {
    double now;
    bool higher;
    std::optional<double> want;
  } cases[] = {{1, true, 2},
               {1, false, 0.5},
               {2, true, 4},
               {2, false, std::nullopt},
               {0.5, true, std::nullopt},
               {1.5, false, 0.75},
               {1024, true, 1024},
               {1.0 / 1024, false, 1.0 / 1024},
               {5000, false, 1024}};
  for (const auto &c : cases)
    EXPECT_EQ(SteppedPreference(c.now, c.higher), c.want) << c.now << (c.higher ? " up" : " down");
}

class DomainPreferencesStore : public ::testing::Test {
 protected:
  // The root is unique per process and random draw. It is declared before store_, so it already
  // has its path when the store opens on it.
  DomainPreferencesStore()
      : root_(std::filesystem::temp_directory_path() /
              ("trawler-prefs-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::random_device{}()))),
        store_(root_) {}
  ~DomainPreferencesStore() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing in the destructor.
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path root_;
  platform::RegistryStore store_;
};

TEST_F(DomainPreferencesStore, MasksMultiplyAndSurviveInTheStore) {
  tDomainPreferences prefs;
  ASSERT_TRUE(prefs.Load(store_));  // none yet
  EXPECT_TRUE(prefs.Set(store_, "*.Docs.lan", 2));
  EXPECT_TRUE(prefs.Set(store_, "api.docs.lan", 3));
  EXPECT_TRUE(prefs.Set(store_, "spam.lan", 0.25));
  // Masks are stored in lower case, so this replaces the factor of "*.Docs.lan", and only three
  // masks remain.
  EXPECT_TRUE(prefs.Set(store_, "*.docs.lan", 4));  // the same mask, another factor
  // Factors of all matching masks multiply: "*.docs.lan" (4) times "api.docs.lan" (3) gives 12.
  EXPECT_EQ(prefs.FactorFor("https://api.docs.lan/x"), 12);
  EXPECT_EQ(prefs.FactorFor("http://docs.lan/"), 4);
  EXPECT_EQ(prefs.FactorFor("http://www.spam.lan/a"), 1);  // a host mask names its host only
  EXPECT_EQ(prefs.FactorFor("http://spam.lan/a"), 0.25);
  EXPECT_EQ(prefs.FactorFor("http://baddocs.lan/"), 1);

  tDomainPreferences again;
  ASSERT_TRUE(again.Load(store_));
  ASSERT_EQ(again.Items().size(), 3u);
  EXPECT_EQ(again.FactorFor("https://api.docs.lan/x"), 12);
  // A new name keeps the place and the factor; a name listed already is refused.
  EXPECT_FALSE(again.Rename(store_, "spam.lan", "api.docs.lan"));
  EXPECT_FALSE(again.Rename(store_, "never.lan", "new.lan"));
  // The old name is found regardless of letter case. The new one is stored in lower case and keeps
  // index 2 and the factor 0.25.
  ASSERT_TRUE(again.Rename(store_, "Spam.lan", "*.Spam.lan"));
  EXPECT_EQ(again.Items()[2].Mask, "*.spam.lan");
  EXPECT_EQ(again.FactorFor("http://www.spam.lan/a"), 0.25);
  EXPECT_TRUE(again.Remove(store_, "API.docs.lan"));
  EXPECT_FALSE(again.Remove(store_, "never.lan"));
  tDomainPreferences third;
  ASSERT_TRUE(third.Load(store_));
  EXPECT_EQ(third.FactorFor("https://api.docs.lan/x"), 4);
  // A mask that is not listed has factor 1.
  EXPECT_EQ(third.FactorOfMask("spam.lan"), 1);
  EXPECT_EQ(third.FactorOfMask("*.spam.lan"), 0.25);
}

// With no factor, the first position wins. The factor changes only the ordering and ShownScore;
// Score stays the site's own value.
TEST(DomainPreferences, AFactorReordersByScoreButTheSavedScoreStaysTheSites) {
  tResultsList list;
  tHit first = testing::Hit("http://a.lan/x", "s:1", 0, false);
  first.Position = 1;
  tHit second = testing::Hit("http://b.lan/y", "s:1", 0, false);
  second.Position = 2;
  list.AddHit(first, false);
  list.AddHit(second, false);
  SortResults(list, tResultOrder::Score);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://a.lan/x");

  tDomainPreferences prefs;
  // The store lasts only for the Set call. The factor lives on in prefs after the directory is
  // removed.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("trawler-prefs-order-" + std::to_string(::getpid()));
  {
    platform::RegistryStore store(root);
    ASSERT_TRUE(prefs.Set(store, "b.lan", 3));
  }
  std::filesystem::remove_all(root);
  list.SetDomainPreferences(prefs);
  SortResults(list, tResultOrder::Score);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://b.lan/y");  // 0.5 × 3 above 1
  EXPECT_DOUBLE_EQ(list.Items(0)->Score, 0.5);
  EXPECT_DOUBLE_EQ(list.Items(0)->ShownScore(), 1.5);

  // A page that arrives later takes its factor at once.
  tHit third = testing::Hit("http://b.lan/z", "s:2", 0, false);
  third.Position = 1;
  list.AddHit(third, false);
  SortResults(list, tResultOrder::Score);
  EXPECT_EQ(list.Items(0)->MainUrl(), "http://b.lan/z");
}

}  // namespace
}  // namespace trawler::results
