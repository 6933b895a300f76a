// trawler-cli config and sites enable|disable over a profile of their own: values within the
// options dialog's ranges are stored, anything else writes nothing and exits with 2, and a
// switched-off site or site file is left out of the next search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// There is no simulator here: searches use --demo, and every run shares one profile under root_.
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() {
    root_ = fs::temp_directory_path() / ("trawler-config-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  ~ConfigTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  CliRun Cli(std::vector<std::string> args) {
    // The profile goes in front, so a test's own arguments come after it.
    args.insert(args.begin(), {"--profile", Profile().string()});
    return RunCli(args, root_);
  }
  // The fixture never creates this folder, which lets the refused-values test check that no store
  // appeared.
  fs::path Profile() const { return root_ / "profile"; }

  // The sites a demo search asked, from its JSON report.
  std::string SearchedSites() {
    const CliRun run = Cli({"--demo", "search", "red", "fox", "--format", "json", "-q"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::string keys;
    for (std::size_t at = run.out.find("\"key\":\""); at != std::string::npos;
         at = run.out.find("\"key\":\"", at + 1)) {
      const std::size_t start = at + 7;
      keys += run.out.substr(start, run.out.find('"', start) - start) + " ";
    }
    return keys;
  }

  fs::path root_;
};

TEST_F(ConfigTest, SetValuesAreStoredAndReadBack) {
  struct Case {
    const char *name, *value, *reads;
  } cases[] = {{"HitsPerEngine", "250", "250"},
               {"hitsperall", "10", "10"},
               {"GridLines", "on", "1"},
               {"ShowHints", "false", "0"},
               {"LanguageCharset", "204", "204"},
               {"PauseMode", "2", "2"},
               {"ProxyHost", "proxy.example", "proxy.example"},
               {"ProxyType", "SOCKS5H", "socks5h"},
               {"ConnectionsPerHost", "1", "1"},
               {"Timeout", "600", "600"},
               {"TrackingParameters", "ref partner_*", "ref partner_*"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun set = Cli({"config", "set", c.name, c.value});
    EXPECT_EQ(set.code, 0) << set.err;
    const CliRun get = Cli({"config", "get", c.name});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, std::string(c.reads) + "\n");
  }
  const CliRun list = Cli({"config", "list"});
  // list writes one Name=value per line.
  EXPECT_NE(list.out.find("\nHitsPerEngine=250\n"), std::string::npos);
  EXPECT_NE(list.out.find("\nProxyHost=proxy.example\n"), std::string::npos);
}

TEST_F(ConfigTest, RefusedValuesWriteNothingAndExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char *says;
  } cases[] = {
      {{"set", "NoSuchSetting", "1"}, "unknown setting \"NoSuchSetting\""},
      {{"get", "NoSuchSetting"}, "unknown setting"},
      {{"set", "HitsPerEngine", "9"}, "HitsPerEngine takes 10 to 100000, not 9"},
      {{"set", "ConnectionsLimit", "101"}, "takes 2 to 100"},
      {{"set", "Timeout", "0"}, "takes 1 to 600"},
      {{"set", "PauseMode", "3"}, "takes 0 to 2"},
      {{"set", "MRUHitsCount", "12x"}, "whole number"},
      {{"set", "FontSize", "99999999999999999999"}, "whole number"},
      {{"set", "LanguageCharset", "5"}, "LanguageCharset takes one of"},
      {{"set", "GridLines", "maybe"}, "on or off"},
      {{"set", "ProxyType", "socks5"}, "ProxyType takes http or socks5h, not \"socks5\""},
      {{"set", "ConnectionsPerHost", "0"}, "takes 1 to 100"},
      {{"set", "HitsPerEngine"}, "config takes"},
      {{"frobnicate"}, "config takes"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args{"config"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = Cli(args);
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos);
    // A refused setting prints nothing on stdout.
    EXPECT_TRUE(run.out.empty());
    // Not even the store was created.
    EXPECT_FALSE(fs::exists(Profile()));
  }
}

TEST_F(ConfigTest, ListHidesThePasswordThatGetShows) {
  ASSERT_EQ(Cli({"config", "set", "ProxyPassword", "s3cret"}).code, 0);
  const CliRun list = Cli({"config", "list"});
  EXPECT_EQ(list.out.find("s3cret"), std::string::npos);
  // list masks the password while get, below, prints it in full.
  EXPECT_NE(list.out.find("\nProxyPassword=********\n"), std::string::npos);
  EXPECT_EQ(Cli({"config", "get", "ProxyPassword"}).out, "s3cret\n");
}

TEST_F(ConfigTest, SwitchedOffSitesAndFilesAreLeftOutOfTheNextSearch) {
  const std::string all = SearchedSites();
  ASSERT_NE(all.find("sitesim:s02 "), std::string::npos);

  // A site is disabled by its key, and the CLI confirms in one line.
  CliRun run = Cli({"--demo", "sites", "disable", "sitesim:s02"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "site sitesim:s02 off\n");
  const std::string without = SearchedSites();
  EXPECT_EQ(without.find("sitesim:s02 "), std::string::npos);
  EXPECT_NE(without.find("sitesim:s01 "), std::string::npos);

  // The whole file off: nothing left to search (exit 3); back on, the site stays off.
  EXPECT_EQ(Cli({"--demo", "sites", "disable", "sitesim"}).out, "site file sitesim off\n");
  EXPECT_EQ(Cli({"--demo", "search", "red", "fox", "-q"}).code, 3);
  EXPECT_EQ(Cli({"--demo", "sites", "enable", "sitesim"}).code, 0);
  // Re-enabling the file does not re-enable s02, which stays off by its own switch.
  EXPECT_EQ(SearchedSites(), without);
  // A site can also be named by its caption, here the one for s02.
  EXPECT_EQ(Cli({"--demo", "sites", "enable", "Sim Bravo"}).out, "site sitesim:s02 on\n");
  EXPECT_EQ(SearchedSites(), all);

  run = Cli({"--demo", "sites", "disable", "nosuch"});
  // An unknown name is a usage error, exit 2.
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("no site or site file \"nosuch\""), std::string::npos);
}

}  // namespace
}  // namespace trawler::cli
