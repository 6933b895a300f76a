// Show Higher / Show Lower: the submenu entries for a result's host, and what one step does
// to the stored factor and to the order of the results.

#include "presenter/domain_preferences/preference_step.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "platform/registry.h"
#include "presenter/result_view/pattern_menus.h"
#include "results/result_order.h"
#include "results/results_list.h"

namespace trawler::presenter {
namespace {

TEST(PreferenceMenu, HostThenMasksAboveWithTheFactorTheyHaveNow) {
  const std::map<std::string, double> factors = {{"*.a.lan", 4}, {"*.lan", 0.5}};
  const std::vector<PatternItem> items =
      BuildPreferenceMenu("https://w.a.lan/d/p.html?q=1", [&](const std::string &mask) {
        const auto found = factors.find(mask);
        return found == factors.end() ? 1.0 : found->second;
      });
  std::vector<std::string> captions, masks;
  for (const PatternItem &item : items) {
    captions.push_back(item.Caption);
    masks.push_back(item.Pattern);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"&0 w.a.lan", "&1 *.a.lan (\u00d74)",
                                                "&2 *.lan (\u00d70.5)"}));
  EXPECT_EQ(masks, (std::vector<std::string>{"w.a.lan", "*.a.lan", "*.lan"}));
  EXPECT_TRUE(BuildPreferenceMenu("not an address", nullptr).empty());
}

class PreferenceStep : public ::testing::Test {
 protected:
  PreferenceStep()
      : root_(std::filesystem::temp_directory_path() /
              ("trawler-step-" + std::to_string(::getpid()) + "-" +
               std::to_string(std::random_device{}()))),
        store_(root_) {
    for (const auto &[url, position] :
         std::vector<std::pair<std::string, int>>{{"http://top.lan/", 1}, {"http://b.lan/", 2}}) {
      results::tHit hit;
      hit.Url = url;
      hit.Title = url;
      hit.Engine = "s:one";
      hit.Position = position;
      list_.AddHit(hit, false);
    }
  }
  ~PreferenceStep() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string FirstByScore() {
    results::SortResults(list_, results::tResultOrder::Score);
    return list_.Items(0)->MainUrl();
  }
  double Stored(const std::string &mask) {
    results::tDomainPreferences stored;
    EXPECT_TRUE(stored.Load(store_));
    return stored.FactorOfMask(mask);
  }
  std::filesystem::path root_;
  platform::RegistryStore store_;
  results::tResultsList list_;
};

TEST_F(PreferenceStep, StepsAreStoredAtOnceAndReorderTheResults) {
  EXPECT_EQ(FirstByScore(), "http://top.lan/");
  ASSERT_TRUE(StepDomainPreference(list_, store_, "b.lan", true));
  EXPECT_EQ(Stored("b.lan"), 2);
  ASSERT_TRUE(StepDomainPreference(list_, store_, "b.lan", true));
  EXPECT_EQ(Stored("b.lan"), 4);
  EXPECT_EQ(FirstByScore(), "http://b.lan/");

  // Back down to 1: the mask leaves the store rather than staying as a factor of 1.
  ASSERT_TRUE(StepDomainPreference(list_, store_, "b.lan", false));
  ASSERT_TRUE(StepDomainPreference(list_, store_, "b.lan", false));
  EXPECT_TRUE(list_.DomainPreferences().Empty());
  results::tDomainPreferences stored;
  ASSERT_TRUE(stored.Load(store_));
  EXPECT_TRUE(stored.Empty());
  EXPECT_EQ(FirstByScore(), "http://top.lan/");
}

}  // namespace
}  // namespace trawler::presenter
