// The program context both front ends open: which site folders it reads, in which order,
// and how the program names itself once the sites are loaded.
#include "context/program_context.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/engine_list.h"
#include "platform/poll_event_loop.h"
#include "platform/program_info.h"
#include "sitesim/sim_pages.h"

namespace trawler::context {
namespace {

namespace fs = std::filesystem;

TEST(SiteFolders, TheUsersFolderComesFirstAndNeverHidesTheShippedOne) {
  const fs::path root =
      fs::temp_directory_path() / ("trawler-folders-" + std::to_string(::getpid()));
  fs::create_directories(root / "user" / "sites");
  fs::create_directories(root / "installed" / "sites");
  // An installed copy: the user's overlay searched before the installed data.
  const platform::ProgramDirectories installed{{root / "user", root / "installed"}, root / "user"};
  // A portable copy or a build tree: one folder, also the writable one.
  const platform::ProgramDirectories portable{{root / "installed"}, root / "installed"};
  struct Case {
    const char *name;
    fs::path dataDir;
    std::string sitesDir;
    const platform::ProgramDirectories &program;
    std::vector<std::string> expected;
  } cases[] = {
      {"installed",
       {},
       "",
       installed,
       {(root / "user" / "sites").string(), (root / "installed" / "sites").string()}},
      {"portable", {}, "", portable, {(root / "installed" / "sites").string()}},
      {"sites given", {}, "/given", installed, {"/given"}},
      {"data folder and sites given",
       root / "data",
       "/given",
       installed,
       {(root / "data" / "sites").string(), "/given"}},
      {"data folder",
       root / "data",
       "",
       portable,
       {(root / "data" / "sites").string(), (root / "installed" / "sites").string()}},
  };
  for (const Case &c : cases) {
    ContextOptions options;
    options.DataDir = c.dataDir;
    options.SitesDir = c.sitesDir;
    EXPECT_EQ(SiteFolders(options, c.program), c.expected) << c.name;
  }
  fs::remove_all(root);
}

class ContextTest : public ::testing::Test {
 protected:
  ContextTest()
      : root_(fs::temp_directory_path() / ("trawler-context-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(std::random_device{}()))) {}
  ~ContextTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static void Write(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string SiteFile(const std::string &sdfId, std::vector<std::string> ids) {
    std::vector<sitesim::SimSite> sites;
    for (const std::string &id : ids) {
      sitesim::SimSite site;
      site.id = id;
      site.caption = "Site " + id;
      sites.push_back(site);
    }
    std::string text = sitesim::SiteFileText(sites, "http://127.0.0.1:9");
    text.replace(text.find("id=sitesim"), 10, "id=" + sdfId);
    return text;
  }
  std::unique_ptr<ProgramContext> Open(ContextOptions options) {
    options.ProfileDir = root_ / "profile";
    auto context = std::make_unique<ProgramContext>(std::make_unique<platform::PollEventLoop>(),
                                                    std::move(options));
    context->LoadSettings();
    return context;
  }
  fs::path root_;
};

TEST_F(ContextTest, AnUpdatedFileReplacesItsShippedCopyAndTheOtherShippedFilesStay) {
  Write(root_ / "installed" / "sites" / "a.sdf", SiteFile("a", {"old1", "old2"}));
  Write(root_ / "installed" / "sites" / "b.sdf", SiteFile("b", {"b1"}));
  Write(root_ / "user" / "sites" / "a.sdf", SiteFile("a", {"new1"}));
  ContextOptions options;
  options.Program = {{root_ / "user", root_ / "installed"}, root_ / "user"};
  const auto context = Open(options);
  ASSERT_EQ(context->LoadSites(), "");
  std::vector<std::string> keys;
  for (const core::TEngine *engine : context->Engines().Engines)
    keys.push_back(core::TEngineList::EngineKey(*engine));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"a:new1", "b:b1"}));
}

TEST_F(ContextTest, TheProgramNamesItselfByItsVersionAndTheSitesVersion) {
  std::string text = SiteFile("a", {"one"});
  text.replace(text.find("version=1.0"), 11, "version=7.3");
  Write(root_ / "sites" / "a.sdf", text);
  ContextOptions options;
  options.SitesDir = (root_ / "sites").string();
  const auto context = Open(options);
  EXPECT_EQ(context->Engines().AgentVersion, "");
  ASSERT_EQ(context->LoadSites(), "");
  EXPECT_EQ(context->Engines().AgentVersion,
            std::string("Trawler ") + platform::ProgramVersion() + " (SDF 7.3)");
}

}  // namespace
}  // namespace trawler::context
