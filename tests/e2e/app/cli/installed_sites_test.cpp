// trawler-cli as an installed copy runs it: the shipped sites below <prefix>/share/trawler,
// the user's own folder below $XDG_DATA_HOME/trawler, where a web update installs its site
// files. The two folders are merged file by file, as the desktop program merges them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "cli_run.h"
#include "sitesim/sim_pages.h"
#include "sitesim/site_simulator.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const std::string &value) : name_(name) {
    if (const char *old = std::getenv(name)) saved_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char *name_;
  std::optional<std::string> saved_;
};

int Count(const std::string &text, const std::string &what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

void WriteFile(const fs::path &file, const std::string &text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class InstalledCli : public ::testing::Test {
 protected:
  InstalledCli()
      : root_(fs::temp_directory_path() / ("trawler-installed-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(std::random_device{}()))) {
    fs::create_directories(root_ / "prefix" / "bin");
    program_ = root_ / "prefix" / "bin" / "trawler-cli";
    fs::copy_file(TRAWLER_CLI_PATH, program_);
  }
  ~InstalledCli() override {
    if (sim_) sim_->stop();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Shipped() const { return root_ / "prefix" / "share" / "trawler" / "sites"; }
  fs::path UserSites() const { return root_ / "data" / "trawler" / "sites"; }

  CliRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--profile", (root_ / "profile").string()});
    return RunCli(args, root_, program_.string());
  }

  fs::path root_, program_;
  std::unique_ptr<sitesim::SiteSimulator> sim_;
};

TEST_F(InstalledCli, AUserSitesFolderWithOneFileLeavesEveryShippedSiteSearchable) {
  std::vector<sitesim::SimSite> sites;
  for (const char *id : {"s01", "s02", "s03", "u01"}) {
    sitesim::SimSite site;
    site.id = id;
    site.caption = std::string("Site ") + id;
    sites.push_back(site);
  }
  sim_ = std::make_unique<sitesim::SiteSimulator>(sites);
  ASSERT_NE(sim_->start(), 0);
  // Three shipped sites in one file; the user's folder holds one file of its own, as a web
  // update leaves it.
  WriteFile(Shipped() / "sitesim.sdf",
            sitesim::SiteFileText({sites[0], sites[1], sites[2]}, sim_->baseUrl()));
  std::string mine = sitesim::SiteFileText({sites[3]}, sim_->baseUrl());
  mine.replace(mine.find("id=sitesim"), 10, "id=usersim");
  WriteFile(UserSites() / "usersim.sdf", mine);

  const ScopedEnv data("XDG_DATA_HOME", (root_ / "data").string());
  const ScopedEnv config("XDG_CONFIG_HOME", (root_ / "config").string());
  const CliRun r = Cli({"search", "red", "--format", "json", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Count(r.out, "\"state\":\"done\""), 4) << r.out.substr(0, 600);
  for (const char *key : {"sitesim:s01", "sitesim:s02", "sitesim:s03", "usersim:u01"})
    EXPECT_NE(r.out.find(std::string("\"key\":\"") + key + "\""), std::string::npos) << key;
}

}  // namespace
}  // namespace trawler::cli
