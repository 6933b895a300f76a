// trawler-cli categories and search --quick, run as a process against the site simulator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "cli_run.h"
#include "platform/registry.h"
#include "presenter/categories/quick_search.h"
#include "sitesim/site_simulator.h"
#include "support/quickmenu/quick_menu.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder and a simulator with three sites, each holding 3 results:
// alpha and bravo serve category 0, charlie serves 5. The CLI runs against that folder's profile
// and the site files the simulator writes there.
class CliCategoriesTest : public ::testing::Test {
 protected:
  CliCategoriesTest() {
    // The name joins the process id and a random number, so concurrent runs of the suite never
    // share a profile or the stdout and stderr files.
    root_ = fs::temp_directory_path() / ("trawler-cats-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
    std::vector<sitesim::SimSite> sites;
    // The site counts that the list checks expect come from here: category 0 has two sites (alpha,
    // bravo) and category 5 has one (charlie).
    for (auto [id, categories] : {std::pair{"alpha", std::vector<std::string>{"0"}},
                                  std::pair{"bravo", std::vector<std::string>{"0"}},
                                  std::pair{"charlie", std::vector<std::string>{"5"}}}) {
      sitesim::SimSite site;
      site.id = id;
      site.caption = id;
      site.categoryKeys = categories;
      site.total = 3;
      sites.push_back(site);
    }
    sim_ = std::make_unique<sitesim::SiteSimulator>(std::move(sites));
    // start() hands back the port it listens on, so 0 means the simulator is not serving.
    EXPECT_NE(sim_->start(), 0);
    // The site files go under root_/sites, the folder Cli() passes with --sites.
    EXPECT_TRUE(sim_->writeSiteFiles((root_ / "sites").string()));
  }
  // The simulator is stopped before its folder goes. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  ~CliCategoriesTest() override {
    sim_->stop();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The fixture's profile and sites come before the test's own arguments. A category added in one
  // call is therefore seen by the next, since all calls share one profile.
  CliRun Cli(std::vector<std::string> args) {
    std::vector<std::string> all = {"--profile", (root_ / "profile").string(), "--sites",
                                    (root_ / "sites").string()};
    all.insert(all.end(), args.begin(), args.end());
    // root_ doubles as scratch space, where RunCli keeps the child's stdout and stderr files.
    return RunCli(all, root_);
  }

  // The sites the last search asked, and the queries it sent.
  std::set<std::string> Asked() {
    // requests() holds everything since start or the last clearRequests(), so "the last search"
    // only holds once the test has cleared it.
    std::set<std::string> ids;
    for (const sitesim::RecordedRequest &request : sim_->requests()) {
      // rfind(..., 0) == 0 is a prefix test: targets outside "/site/" are not site queries.
      if (request.target.rfind("/site/", 0) != 0) continue;
      // Dropping the six characters of "/site/" leaves e.g. "alpha/..." whose first segment is the
      // id.
      const std::string rest = request.target.substr(6);
      // With no further '/', find gives npos and the whole rest is taken as the id.
      ids.insert(rest.substr(0, rest.find('/')));
    }
    return ids;
  }
  // Matches anywhere in any recorded target, so a query word in the URL counts as sent.
  bool Sent(const std::string &part) {
    for (const sitesim::RecordedRequest &request : sim_->requests())
      if (request.target.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path root_;
  std::unique_ptr<sitesim::SiteSimulator> sim_;
};

TEST_F(CliCategoriesTest, UserCategoryWithAnAddedSiteIsSearched) {
  CliRun r = Cli({"categories", "add", "Fish;Fresh fish"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The first user category gets key u0, and that key is all the command prints.
  EXPECT_EQ(r.out, "u0\n");
  // A site is named here by its full key, site-file name plus id, and the category by its key.
  EXPECT_EQ(Cli({"categories", "add-site", "u0", "sitesim:alpha"}).code, 0);
  EXPECT_EQ(Cli({"categories", "add-site", "Fish", "charlie"}).code, 0);  // by names
  // Adding the same site to the same category again is refused with exit 1, not a usage error.
  r = Cli({"categories", "add-site", "u0", "sitesim:alpha"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("serves category \"u0\" already"), std::string::npos) << r.err;
  r = Cli({"categories", "list"});
  // The list is tab-separated: key, kind, site count, name. Only the text before ';' of
  // "Fish;Fresh fish" shows as the name.
  EXPECT_EQ(r.out,
            "0\tbuilt-in\t2 sites\tCommon search\n5\tbuilt-in\t1 sites\tSearch engines\n"
            "u0\tuser\t2 sites\tFish\n");

  // "trout" is the search word and -q only quietens progress; the search then asks exactly u0's
  // two sites.
  r = Cli({"search", "--category", "u0", "-q", "trout"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Asked(), (std::set<std::string>{"alpha", "charlie"}));

  // Taking an added site out works; a site of its own description stays.
  EXPECT_EQ(Cli({"categories", "remove-site", "u0", "sitesim:charlie"}).code, 0);
  // alpha belongs to 0 through its own site file's categories, so it cannot be taken out and the
  // command exits 1.
  r = Cli({"categories", "remove-site", "0", "sitesim:alpha"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("by its own description"), std::string::npos) << r.err;
  // Cleared so that Asked() sees only the next search.
  sim_->clearRequests();
  ASSERT_EQ(Cli({"search", "--category", "u0", "-q", "trout"}).code, 0);
  EXPECT_EQ(Asked(), (std::set<std::string>{"alpha"}));
}

TEST_F(CliCategoriesTest, RenameAndDeleteOnlyUserCategories) {
  ASSERT_EQ(Cli({"categories", "add", "Carp"}).code, 0);
  EXPECT_EQ(Cli({"categories", "rename", "u0", "Bream;Big fish"}).code, 0);
  // Renamed with a new name and description; no site was added, so it counts 0 sites.
  EXPECT_NE(Cli({"categories", "list"}).out.find("u0\tuser\t0 sites\tBream\n"), std::string::npos);
  // Each of these is refused as a usage error with exit 2, unlike the exit 1 for refused changes
  // above.
  const struct {
    std::vector<std::string> args;
    int code;
    const char *message;
  } refused[] = {
      {{"categories", "rename", "0", "Web"}, 2, "comes with the sites"},
      {{"categories", "delete", "5"}, 2, "comes with the sites"},
      {{"categories", "delete", "u7"}, 2, "no category \"u7\""},
      {{"categories", "rename", "u0"}, 2, "takes a KEY and a NAME"},
      {{"categories", "shuffle"}, 2, "not \"shuffle\""},
      {{"categories", "add-site", "u0", "nosuch"}, 2, "no site \"nosuch\""},
  };
  for (const auto &c : refused) {
    CliRun r = Cli(c.args);
    // args[1] names the subcommand, so a failure says which case it was.
    EXPECT_EQ(r.code, c.code) << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // delete accepts the name as well as the key. Afterwards only the two built-in categories
  // remain, and a bare "categories" lists them as "list" does.
  EXPECT_EQ(Cli({"categories", "delete", "Bream"}).code, 0);
  EXPECT_EQ(Cli({"categories"}).out,
            "0\tbuilt-in\t2 sites\tCommon search\n5\tbuilt-in\t1 sites\tSearch engines\n");
}

TEST_F(CliCategoriesTest, QuickSearchRunsItsStoredSetUp) {
  // The first run writes the stored defaults, the quick searches among them.
  ASSERT_EQ(Cli({"categories"}).code, 0);
  {
    // The template is written straight into the profile store. The enclosing block ends the store
    // and key before the CLI process runs.
    platform::RegistryStore store(root_ / "profile");
    quickmenu::tQMList templates(store);
    // Reload reads from RegRootPath, so the path is set before it.
    templates.RegRootPath = quickmenu::tQMList::kMainRegRootPath;
    templates.Reload();
    // AddTemplate can return null, hence the ASSERT before using the item.
    quickmenu::tQMItem *item = templates.AddTemplate("Carp hunt");
    ASSERT_TRUE(item);
    // Category 0 covers alpha and bravo. Unticking alpha below leaves bravo as the only site
    // searched.
    item->SetCategory("0");
    // Only bravo ticked in the quick search.
    platform::RegKey key(store);
    ASSERT_TRUE(key.OpenKey(item->KeyPath() + "\\checks", true));
    ASSERT_TRUE(key.WriteBool("sitesim:alpha", false));
    // "silver carp" becomes the template's stored query.
    ASSERT_TRUE(presenter::WriteQuickSearchValues(store, item->KeyPath(), {"silver carp", 1}));
  }
  // The template is named in other letter case than it was stored in. With -q and no words, the
  // stored query is used.
  CliRun r = Cli({"search", "--quick", "carp hunt", "-q"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Asked(), (std::set<std::string>{"bravo"}));
  EXPECT_TRUE(Sent("silver")) << "the stored query";

  // Words given replace the stored query; a template without one needs words.
  sim_->clearRequests();
  ASSERT_EQ(Cli({"search", "--quick", "Carp hunt", "-q", "pike"}).code, 0);
  EXPECT_TRUE(Sent("pike"));
  EXPECT_FALSE(Sent("silver"));
  // A template from the defaults written on the first run, one that stores no query. Run without
  // words, it exits 2.
  r = Cli({"search", "--quick", "Search engines - all sites", "-q"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("keeps no query"), std::string::npos) << r.err;
  sim_->clearRequests();
  ASSERT_EQ(Cli({"search", "--quick", "Search engines - all sites", "-q", "tench"}).code, 0);
  EXPECT_EQ(Asked(), (std::set<std::string>{"charlie"}));
  // An unknown template name is a usage error, exit 2.
  r = Cli({"search", "--quick", "nothing like it", "x"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no quick search \"nothing like it\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace trawler::cli
