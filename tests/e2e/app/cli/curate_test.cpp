// trawler-cli blacklist and saved: the black lists and the catalogue of saved result sets
// curated from a terminal, against a real settings store and real result-set files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "cli_run.h"
#include "core/health/search_health.h"
#include "platform/registry.h"
#include "results/result_set_file.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "results/saved_results.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// Every test gets its own empty folder under the system temp directory, holding the settings
// profile and the result-set files; the command-line runs and the direct store reads in a test all
// go to that one profile.
class CurateTest : public ::testing::Test {
 protected:
  CurateTest() {
    // The process id and a random number go into the folder name, so tests running in parallel or
    // one after another never share a profile or a set.
    root_ = fs::temp_directory_path() / ("trawler-curate-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    // One call makes root_, sets and sets/deeper; WriteSet("deeper/owl") writes into the nested
    // folder, so saved scan has a file below the top folder to find.
    fs::create_directories(root_ / "sets" / "deeper");
  }
  ~CurateTest() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(root_, ec);
  }

  CliRun Run(std::vector<std::string> args) {
    // --profile goes before the subcommand, so {"blacklist", "list"} runs as {"--profile",
    // <root>/profile, "blacklist", "list"}.
    args.insert(args.begin(), {"--profile", (root_ / "profile").string()});
    return RunCli(args, root_);
  }

  // A result set with `count` results and a temporary black list entry.
  std::string WriteSet(const std::string &name, int count) {
    results::tResultsList list;
    list.Keywords = name;
    // The category is checked again in the saved list row ("\tfox\t7\t").
    list.Category = "7";
    list.SearchDate = 45000;
    for (int i = 0; i < count; ++i) {
      results::tUrlResult &r = list.CreateResult();
      r.AddUrl("http://" + name + ".lan/" + std::to_string(i));
      r.Title = name + " " + std::to_string(i);
    }
    // TemporaryListOfAResultSetFile expects this entry as the file's only temporary entry before
    // it edits the list.
    list.AddBlack("h://temp.lan/", true, false);
    // The name may hold a subfolder: "deeper/owl" becomes sets/deeper/owl.twf.
    const std::string file = (root_ / "sets" / (name + ".twf")).string();
    // The log text and the server string are written so a later test can check that editing the
    // black list keeps them.
    results::SaveToFile(list, file, "log line", true, false, false, "3#1#1#1#Done#Sim");
    return file;
  }

  fs::path root_;
};

TEST_F(CurateTest, PermanentListAddListRemoveClear) {
  EXPECT_EQ(Run({"blacklist", "add", "h://a.lan/", "*.ads.lan"}).code, 0);
  // The repeat matches the first entry regardless of case, so the list still has two entries; the
  // entry keeps its place and takes the newer spelling, as the next check shows.
  EXPECT_EQ(Run({"blacklist", "add", "H://A.lan/"}).code, 0);  // the same entry again
  CliRun listed = Run({"blacklist", "list"});
  EXPECT_EQ(listed.code, 0);
  // Each text row is the state, a tab and the mask, in the order of adding.
  EXPECT_EQ(listed.out, "on\tH://A.lan/\non\t*.ads.lan\n");

  // The desktop program reads the same store.
  {
    // A second reader opens the profile folder directly, so the check covers what was stored and
    // not only what the CLI prints.
    platform::RegistryStore store(root_ / "profile");
    results::tResultsList list;
    list.LoadBlackList(store);
    // A stored address also blocks pages below it.
    EXPECT_TRUE(list.IsBlack("h://a.lan/page"));
    // A "*." mask blocks any subdomain, whatever the scheme.
    EXPECT_TRUE(list.IsBlack("http://x.ads.lan/"));
  }

  // One known and one unknown entry: the exit code is 1 and the unknown one is named, but the
  // known one is still removed, as the JSON listing shows.
  CliRun missing = Run({"blacklist", "remove", "h://a.lan/", "h://never.lan/"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("h://never.lan/"), std::string::npos);
  // In JSON the "on" column becomes "checked":true.
  EXPECT_EQ(Run({"blacklist", "list", "--format", "json"}).out,
            "[\n{\"url\":\"*.ads.lan\",\"checked\":true}\n]\n");
  EXPECT_EQ(Run({"blacklist", "clear"}).code, 0);
  EXPECT_EQ(Run({"blacklist", "list"}).out, "");
}

TEST_F(CurateTest, TemporaryListOfAResultSetFile) {
  const std::string file = WriteSet("fox", 3);
  EXPECT_EQ(Run({"blacklist", "list", "--temporary", file}).out, "on\th://temp.lan/\n");
  EXPECT_EQ(Run({"blacklist", "add", "h://more.lan/", "--temporary", file}).code, 0);
  EXPECT_EQ(Run({"blacklist", "remove", "H://TEMP.lan/", "--temporary", file}).code, 0);
  results::tResultsList back;
  std::string servers, log;
  results::LoadFromFile(back, file, false, servers, log);
  ASSERT_EQ(back.TemporaryCount(), 1);
  EXPECT_EQ(back.TemporaryBlackList().Items(0)->Url(), "h://more.lan/");
  // The rest of the set is kept.
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(log, "log line");
  EXPECT_EQ(servers, "3#1#1#1#Done#Sim");
  // The permanent list was not touched.
  EXPECT_EQ(Run({"blacklist", "list"}).out, "");

  const fs::path junk = root_ / "junk.twf";
  { std::ofstream(junk) << "not a set"; }
  CliRun bad = Run({"blacklist", "add", "x", "--temporary", junk.string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("Bad file format"), std::string::npos);
}

// firstAddress runs a demo search with any extra arguments and returns the first "url" value in
// its JSON, or an empty string when there is none.
TEST_F(CurateTest, DomainPreferencesChangeTheOrderOfADemoSearch) {
  auto firstAddress = [this](const std::vector<std::string> &extra) {
    std::vector<std::string> args{"--demo", "search", "red", "fox", "--format", "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun run = Run(args);
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string key = "\"url\":\"";
    const auto at = run.out.find(key);
    if (at == std::string::npos) return std::string();
    const auto from = at + key.size();
    // The value runs from just after the key to the next quote; an escaped quote inside an address
    // would cut it short.
    return run.out.substr(from, run.out.find('"', from) - from);
  };
  const std::string best = firstAddress({});
  // The lines below take best apart by its slashes, so it must not be empty.
  ASSERT_FALSE(best.empty());

  // A factor that is no positive number is a usage error and writes nothing.
  for (const char *bad : {"0", "abc", "1e9"})
    EXPECT_EQ(Run({"prefs", "add", "*.d563.example", bad}).code, 2) << bad;
  // None of the three rejected factors left an entry behind.
  EXPECT_EQ(Run({"prefs", "list"}).out, "");

  // Raising one host puts its page first; lowering the best host takes its page down.
  EXPECT_EQ(Run({"prefs", "add", "*.d563.example", "1000"}).code, 0);
  // A factor of 1000 lifts a page of that host above every other page.
  EXPECT_NE(firstAddress({}).find("d563.example"), std::string::npos);
  EXPECT_EQ(Run({"prefs", "list"}).out, "*.d563.example\t1000\n");
  // Masks match regardless of case, so this removes the entry added in lowercase.
  EXPECT_EQ(Run({"prefs", "remove", "*.D563.example"}).code, 0);
  // With no preferences left, the order is the same as at the start.
  EXPECT_EQ(firstAddress({}), best);
  EXPECT_EQ(Run({"prefs", "remove", "*.d563.example"}).code, 1);  // no longer listed

  const std::string host = best.substr(0, best.find('/', best.find("//") + 2));
  const std::string mask = "*." + host.substr(host.find("//") + 2 + 4);  // after "www."
  EXPECT_EQ(Run({"prefs", "add", mask, "0.001"}).code, 0);
  // A factor of 0.001 moves the page that was first down the order.
  EXPECT_NE(firstAddress({}), best);
  // The factor is printed as a JSON number, 0.001, not as a string.
  EXPECT_EQ(Run({"prefs", "list", "--format", "json"}).out,
            "[\n{\"mask\":\"" + mask + "\",\"factor\":0.001}\n]\n");
}

TEST_F(CurateTest, SavedListScanAndRemove) {
  const std::string fox = WriteSet("fox", 3);
  WriteSet("deeper/owl", 2);
  { std::ofstream(root_ / "sets" / "broken.twf") << "nothing"; }
  // The scan goes into sets/deeper as well: fox and owl are added; broken.twf is named on stderr
  // and makes the exit code 1.
  CliRun scan = Run({"saved", "scan", (root_ / "sets").string()});
  EXPECT_EQ(scan.code, 1);  // the broken file is named
  EXPECT_NE(scan.err.find("broken.twf"), std::string::npos);
  EXPECT_NE(scan.out.find("2 result sets added"), std::string::npos);

  CliRun listed = Run({"saved", "list"});
  EXPECT_EQ(listed.code, 0);
  // A text row starts with the file, the keywords and the category, each followed by a tab.
  EXPECT_NE(listed.out.find(fox + "\tfox\t7\t"), std::string::npos) << listed.out;
  // The result count is the last column, here fox's 3.
  EXPECT_NE(listed.out.find("\t3\n"), std::string::npos);
  // owl's entry carries its 2 results as "count".
  EXPECT_NE(Run({"saved", "list", "--json"}).out.find("\"count\":2}"), std::string::npos);

  // Removing an entry also deletes its file from disk.
  EXPECT_EQ(Run({"saved", "remove", fox}).code, 0);
  EXPECT_FALSE(fs::exists(fox));
  EXPECT_EQ(Run({"saved", "list"}).out.find(fox), std::string::npos);
  // A second remove finds no entry and exits with 1.
  EXPECT_EQ(Run({"saved", "remove", fox}).code, 1);
}

TEST_F(CurateTest, UsageErrors) {
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{{"blacklist"},
                                             {"blacklist", "add"},
                                             {"blacklist", "purge"},
                                             {"saved", "scan"},
                                             {"saved", "clear"},
                                             {"saved", "list", "--temporary", "x.twf"}}) {
    CliRun r = Run(args);
    // args.back() names the failing case in the test output; each case must exit with 2 and print
    // a message.
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace

TEST_F(CurateTest, ARestingSiteIsLeftOutUntilAskedAnywayOrResumed) {
  {
    platform::RegistryStore store(root_ / "profile");
    core::health::SiteHealthStore sites(store);
    core::health::SiteHealth health;
    // The pause ends an hour from now, so it is still in force during every search in the test.
    health.Standing.Pause = {core::health::UnixNow() + 3600,
                             core::health::SiteOutcome::RateLimited};
    // The pause is stored before any CLI run, as an earlier search would have left it.
    ASSERT_TRUE(sites.Save("sitesim:s01", health));
  }
  auto asked = [this](const std::vector<std::string> &extra) {
    std::vector<std::string> args{"--demo", "search", "red", "fox", "--format", "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const CliRun run = Run(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
  };
  const CliRun resting = asked({});
  // The paused site appears in the engines list with state "skipped"; on failure the message shows
  // the part of the output starting at "engines".
  EXPECT_NE(
      resting.out.find("\"key\":\"sitesim:s01\",\"caption\":\"Sim Alpha\",\"state\":\"skipped\""),
      std::string::npos)
      << resting.out.substr(resting.out.rfind("\"engines\""), 400);
  // The rate-limited reason is shown as "(too many requests)".
  EXPECT_NE(resting.out.find("(too many requests)"), std::string::npos);
  // --include-paused searches the resting site anyway, so no skip note is printed.
  EXPECT_EQ(asked({"--include-paused"}).out.find("(too many requests)"), std::string::npos);

  // Resuming a known site succeeds; an unknown key is a usage error (exit 2).
  EXPECT_EQ(Run({"--demo", "sites", "resume", "sitesim:s01"}).code, 0);
  EXPECT_EQ(Run({"--demo", "sites", "resume", "nowhere:x"}).code, 2);
  // After the resume the site is searched again without --include-paused.
  EXPECT_EQ(asked({}).out.find("(too many requests)"), std::string::npos);
}

// sites --health reads what the searches left in the store: a resting site with its pause, a
// site that answered with its outcome and times, in text and in JSON.
TEST_F(CurateTest, SitesHealthListsEachSitesStandingAndHistory) {
  {
    platform::RegistryStore store(root_ / "profile");
    core::health::SiteHealthStore sites(store);
    core::health::SiteHealth health;
    // This time the stored outcome is Blocked, which the report shows as "access refused" and
    // "blocked".
    health.Standing.Pause = {core::health::UnixNow() + 3600, core::health::SiteOutcome::Blocked};
    ASSERT_TRUE(sites.Save("sitesim:s01", health));
  }
  // One quiet search on s02 only, so the store holds history for s02 and none for s01 or s03.
  ASSERT_EQ(Run({"--demo", "search", "red", "fox", "--engine", "sitesim:s02", "-q"}).code, 0);

  const CliRun text = Run({"--demo", "sites", "--health"});
  ASSERT_EQ(text.code, 0) << text.err;
  // lineOf returns the whole line that begins with the key and a tab, or an empty string.
  auto lineOf = [&](const std::string &key) {
    const std::size_t at = text.out.find(key + "\t");
    return at == std::string::npos ? std::string()
                                   : text.out.substr(at, text.out.find('\n', at) - at);
  };
  const std::string resting = lineOf("sitesim:s01");
  EXPECT_NE(resting.find("\tpaused until "), std::string::npos) << text.out;
  EXPECT_NE(resting.find(" (access refused)\tno searches yet"), std::string::npos) << resting;
  const std::string answered = lineOf("sitesim:s02");
  // s02 answered once with one hit, and its first-byte timing is reported as a median.
  EXPECT_NE(answered.find("\tok\tlast 1: 1 hits\tfirst byte median "), std::string::npos)
      << answered;
  // s03 was neither paused nor searched.
  EXPECT_NE(lineOf("sitesim:s03").find("\tok\tno searches yet\t"), std::string::npos);

  const CliRun json = Run({"--demo", "sites", "--health", "--format", "json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // rfind with position 0 only succeeds at the start, so this is a prefix check.
  EXPECT_EQ(json.out.rfind("{\"sites\":[", 0), 0u);
  // Only the start of paused_until is checked, since the exact time depends on the clock.
  EXPECT_NE(json.out.find("{\"key\":\"sitesim:s01\",\"caption\":\"Sim Alpha\",\"state\":"
                          "\"paused\",\"paused_until\":\"20"),
            std::string::npos)
      << json.out.substr(0, 600);
  EXPECT_NE(json.out.find("\"reason\":\"blocked\""), std::string::npos);
  // "outcomes" counts each kind of answer; s02 has one "hits".
  EXPECT_NE(json.out.find("\"last\":\"hits\",\"outcomes\":{\"hits\":1}"), std::string::npos);
}

}  // namespace trawler::cli
