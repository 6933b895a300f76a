// trawler-cli run as a process against the site simulator on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "cli_run.h"
#include "core/health/site_health_store.h"
#include "platform/registry.h"
#include "results/result_set_file.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "testlib/microsocks_server.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// The search restarts one character past each match, so overlapping matches count: "aaa" holds
// "aa" twice.
int Count(const std::string &text, const std::string &what) {
  int n = 0;
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Unlike the categories fixture, the simulator starts only when a test calls StartSites. Tests
// using --demo have none, hence the null check in the destructor.
class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    root_ = fs::temp_directory_path() / ("trawler-cli-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  ~CliTest() override {
    if (sim_) sim_->stop();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // ASSERTs in this void helper end only the helper. The caller's test carries on even if the
  // simulator failed to start.
  void StartSites(std::vector<sitesim::SimSite> sites) {
    sim_ = std::make_unique<sitesim::SiteSimulator>(std::move(sites));
    ASSERT_NE(sim_->start(), 0);
    ASSERT_TRUE(sim_->writeSiteFiles((root_ / "sites").string()));
  }
  // Ids run s01, s02 and on, with captions "Site 1", "Site 2"; spelling cycles through 0 to 3.
  static std::vector<sitesim::SimSite> Sites(int n) {
    std::vector<sitesim::SimSite> sites;
    for (int i = 0; i < n; ++i) {
      sitesim::SimSite s;
      s.id = "s0" + std::to_string(i + 1);
      s.caption = "Site " + std::to_string(i + 1);
      s.spelling = i % 4;
      sites.push_back(s);
    }
    return sites;
  }

  // Runs trawler-cli with the test's sites and profile (unless the arguments name others).
  CliRun Cli(std::vector<std::string> args, bool withSites = true) {
    std::vector<std::string> all = {"--profile", (root_ / "profile").string()};
    // withSites is false for --demo runs, which bring their own simulated sites.
    if (withSites) {
      all.push_back("--sites");
      all.push_back((root_ / "sites").string());
    }
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, root_);
  }

  fs::path root_;
  std::unique_ptr<sitesim::SiteSimulator> sim_;
};

TEST_F(CliTest, SearchMergesResultsAndReportsEveryEngineInJson) {
  StartSites(Sites(4));
  const CliRun r = Cli({"search", "red", "fox", "--format", "json", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("{\"query\":\"red fox\",", 0), 0u) << r.out.substr(0, 300);
  // Each of the four sites appears once in the engines report with state done.
  EXPECT_EQ(Count(r.out, "\"state\":\"done\""), 4);
  EXPECT_NE(r.out.find("\"key\":\"sitesim:s01\",\"caption\""), std::string::npos);
  EXPECT_NE(r.out.find("\"first_byte_ms\":"), std::string::npos);
  // 4 sites x 30 hits, half of them pages every site returns: far fewer results than hits.
  const int results = Count(r.out, "\"other_urls\":");
  // 4 sites times 30 hits gives 120 hits. Pages every site returns merge into one result, so the
  // count lies strictly between 30 and 120.
  EXPECT_GT(results, 30);
  EXPECT_LT(results, 120);
}

TEST_F(CliTest, EveryOutputFormat) {
  StartSites(Sites(2));
  const CliRun text = Cli({"search", "red", "--quiet"});
  ASSERT_EQ(text.code, 0) << text.err;
  // The text format puts each result's address on its own indented line.
  EXPECT_NE(text.out.find("\n  http://"), std::string::npos);
  EXPECT_NE(text.out.find("Site 1"), std::string::npos);

  const CliRun csv = Cli({"search", "red", "--quiet", "--format", "csv"});
  // The CSV starts with a ';'-separated header ending in CRLF.
  EXPECT_EQ(csv.out.rfind("URL;Title;Engines;Date;Description\r\n", 0), 0u);

  const CliRun html =
      Cli({"search", "red", "--quiet", "--format", "html", "-o", (root_ / "r.html").string()});
  ASSERT_EQ(html.code, 0) << html.err;
  // With -o the report goes to the file and nothing to stdout.
  EXPECT_EQ(html.out, "");
  EXPECT_NE(ReadFile(root_ / "r.html").find("<a href=\"http://"), std::string::npos);

  const CliRun twf =
      Cli({"search", "red", "--quiet", "--format", "twf", "-o", (root_ / "r.twf").string()});
  ASSERT_EQ(twf.code, 0) << twf.err;
  EXPECT_NE(ReadFile(root_ / "r.twf").find("<twr"), std::string::npos);
}

TEST_F(CliTest, LimitsAndFailingSites) {
  auto sites = Sites(3);
  // Site 3 answers every request with 503.
  sites[2].errorStatus = 503;
  StartSites(sites);
  const CliRun r = Cli({"search", "red", "--max-per-engine", "10", "--format", "json"});
  ASSERT_EQ(r.code, 0) << r.err;
  // With --max-per-engine 10 each site stops after one page, the failing site included.
  EXPECT_EQ(Count(r.out, "\"pages\":1,"), 3);
  EXPECT_NE(r.out.find("\"state\":\"error\""), std::string::npos);
  EXPECT_NE(r.out.find("\"error\":\"503 Service Unavailable\""), std::string::npos);
  // Progress on a pipe: one line per finished engine.
  EXPECT_NE(r.err.find("Site 3: error, 1 page, 0 hits"), std::string::npos) << r.err;
  // The count of 10 hits equals the limit given.
  EXPECT_NE(r.err.find("Site 1: done, 1 page, 10 hits"), std::string::npos) << r.err;
}

TEST_F(CliTest, BlackListedPagesStayOutOfTheOutput) {
  StartSites(Sites(2));
  {
    // The black list is stored in the profile before the run, so the CLI must load it from there.
    platform::RegistryStore store(root_ / "profile");
    results::tResultsList list(nullptr);
    list.LoadBlackList(store);
    list.AddBlack("*.s01.example", true, true);
    ASSERT_TRUE(list.SaveBlackList());
  }
  const CliRun r = Cli({"search", "red", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Pattern *.s01.example removes every page under s01.example from the output.
  EXPECT_EQ(r.out.find("s01.example"), std::string::npos);
  EXPECT_NE(r.out.find("s02.example"), std::string::npos);
}

TEST_F(CliTest, ConvertRoundTripsAndReadsTheOldFormat) {
  StartSites(Sites(2));
  ASSERT_EQ(
      Cli({"search", "red", "--quiet", "--format", "twf", "-o", (root_ / "a.twf").string()}).code,
      0);
  // convert picks the output format from the file's extension.
  const CliRun json = Cli({"convert", (root_ / "a.twf").string(), (root_ / "a.json").string()});
  ASSERT_EQ(json.code, 0) << json.err;
  const CliRun direct = Cli({"convert", (root_ / "a.twf").string(), (root_ / "b.twf").string()});
  ASSERT_EQ(direct.code, 0) << direct.err;
  EXPECT_EQ(Count(ReadFile(root_ / "a.json"), "\"other_urls\":"),
            Count(ReadFile(root_ / "b.twf"), "<result>"));
  EXPECT_GT(Count(ReadFile(root_ / "a.json"), "\"other_urls\":"), 0);

  std::ofstream(root_ / "old.twr")
      << "0\n\nold query\n0\n\n\n#%An old page\n%0http://old.example/\n%1x:y\n%5 7.3.2001\n";
  const CliRun old = Cli({"convert", (root_ / "old.twr").string(), (root_ / "old.csv").string()});
  ASSERT_EQ(old.code, 0) << old.err;
  // The CSV output quotes its fields and separates them with ';'.
  EXPECT_NE(ReadFile(root_ / "old.csv").find("\"http://old.example/\";\"An old page\""),
            std::string::npos)
      << ReadFile(root_ / "old.csv");

  // A CSV cannot be read back in, so convert exits 1 with "Bad file format".
  const CliRun bad = Cli({"convert", (root_ / "old.csv").string(), (root_ / "x.json").string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("Bad file format"), std::string::npos) << bad.err;
}

// Fault mended: convert wrote the results the user had deleted, by hand or through a black
// list, into HTML, CSV and JSON. They hold what the set shows; a .twf keeps every result
// with its mark.
TEST_F(CliTest, ConvertLeavesOutDeletedAndBlackListedResults) {
  {
    // A set built in memory with four hits from one engine, then saved as .twf.
    results::tResultsList list(nullptr);
    list.Keywords = "fox";
    for (const char *url : {"http://a.example/", "http://b.example/", "http://www.c.example/1",
                            "http://d.example/"}) {
      results::tHit hit;
      hit.Url = url;
      hit.Title = url;
      hit.Engine = "e1";
      list.AddHit(hit, false);
    }
    // Items(1) is b.example, the second added, which is selected and then deleted.
    list.Items(1)->SetSelected(true);
    list.DeleteSelected(false);
    list.AddBlack("*.c.example", true, false);
    list.DeleteMatching("*.c.example");
    ASSERT_EQ(list.DeletedCount(), 2);
    results::SaveToFile(list, (root_ / "set.twf").string(), "", true, false, false, "");
  }
  // Only the two results still shown may appear, in their original order.
  const std::vector<std::string> shown = {"http://a.example/", "http://d.example/"};
  const struct {
    const char *file;
    const char *before;  // what stands before each written address
  } cases[] = {{"set.htm", "<DT><a href=\""}, {"set.csv", "\n\""}, {"set.json", "\"url\":\""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun r = Cli({"convert", (root_ / "set.twf").string(), (root_ / c.file).string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = ReadFile(root_ / c.file);
    std::vector<std::string> written;
    // Each marker is followed by an address running up to the next '"'.
    for (auto at = text.find(c.before); at != std::string::npos; at = text.find(c.before, at + 1)) {
      const auto start = at + std::string(c.before).size();
      written.push_back(text.substr(start, text.find('"', start) - start));
    }
    EXPECT_EQ(written, shown) << text;
  }
  const CliRun twf = Cli({"convert", (root_ / "set.twf").string(), (root_ / "copy.twf").string()});
  ASSERT_EQ(twf.code, 0) << twf.err;
  // Read back, the copied .twf still has all four results, two of them marked deleted.
  results::tResultsList back(nullptr);
  std::string servers, log;
  results::LoadFromFile(back, (root_ / "copy.twf").string(), false, servers, log);
  EXPECT_EQ(back.Count(), 4);
  EXPECT_EQ(back.DeletedCount(), 2);
}

TEST_F(CliTest, UsageErrorsAndNothingToSearch) {
  StartSites(Sites(1));
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"search", "x", "--colour", "red"}, 2, "unknown option \"--colour\""},
      {{"search", "x", "--engine", "nope:none"}, 2, "no site \"nope:none\""},
      {{"convert", "a.twf", "b.doc"}, 2, "convert writes .twf, .json, .csv, .htm or .html"},
      {{"search", "x", "--category", "77"}, 3, "no site serves category \"77\""},
  };
  for (const auto &c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Each error is a single line on stderr.
    EXPECT_EQ(Count(r.err, "\n"), 1) << "one clear line: " << r.err;
  }
}

// A terminal tool for scripts: the desktop program's language packs do not reach it, and
// its help says so.
TEST_F(CliTest, MessagesStayEnglishInAGermanLocaleAndTheHelpSaysSo) {
  StartSites(Sites(1));
  const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  for (const char *name : names) {
    const char *value = std::getenv(name);
    saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    ::setenv(name, "de_DE.UTF-8", 1);
  }
  const CliRun help = Cli({"--help"});
  const CliRun wrong = Cli({"search", "x", "--category", "77"});
  // The variables are restored right after the two runs so that later tests in this process see
  // the original values.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i])
      ::setenv(names[i], saved[i]->c_str(), 1);
    else
      ::unsetenv(names[i]);
  }
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Messages are in English whatever the locale"), std::string::npos)
      << help.out;
  EXPECT_EQ(wrong.code, 3);
  EXPECT_NE(wrong.err.find("no site serves category \"77\""), std::string::npos) << wrong.err;
}

TEST_F(CliTest, DebugLogWritesOneLogPerSiteIntoTheFolder) {
  // The nested folder does not exist before the run, so the CLI has to create it.
  const fs::path logs = root_ / "logs" / "new";
  const CliRun r = Cli({"--demo", "search", "fox", "--debug-log", logs.string(), "--quiet"}, false);
  ASSERT_EQ(r.code, 0) << r.err;
  int files = 0;
  for (const auto &entry : fs::directory_iterator(logs)) {
    ++files;
    const std::string log = ReadFile(entry.path());
    EXPECT_NE(log.find("#Search stage"), std::string::npos) << entry.path();
    EXPECT_NE(log.find("#End Search"), std::string::npos) << entry.path();
  }
  // One log per demo site: the demo has 20.
  EXPECT_EQ(files, 20);
}

TEST_F(CliTest, EverySiteFailingIsExitCodeThree) {
  auto sites = Sites(2);
  for (auto &s : sites) s.errorStatus = 500;
  StartSites(sites);
  const CliRun r = Cli({"search", "x", "--quiet"});
  // With every site failing the exit code is 3, and the message names the first failure.
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("every site failed (Site 1: 500 Internal Server Error)"), std::string::npos)
      << r.err;
}

TEST_F(CliTest, DemoSearchesTheSimulatedSitesOffline) {
  const CliRun r = Cli({"--demo", "search", "offline", "--format", "json", "--quiet"}, false);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Count(r.out, "\"state\":\"done\""), 20) << r.out.substr(r.out.find("\"engines\""));
  const CliRun sites = Cli({"--demo", "sites"}, false);
  // A leading "*" marks a site the search would ask.
  EXPECT_NE(sites.out.find("* sitesim:s01\tSim Alpha"), std::string::npos) << sites.out;

  // The same listing for scripts: every site with its categories, the searched ones marked.
  const CliRun json = Cli({"--demo", "sites", "--format", "json"}, false);
  ASSERT_EQ(json.code, 0) << json.err;
  const auto listing = nlohmann::json::parse(json.out);
  ASSERT_EQ(listing.at("sites").size(), 20u) << json.out;
  const auto &first = listing.at("sites").at(0);
  EXPECT_EQ(first.at("key"), "sitesim:s01");
  EXPECT_EQ(first.at("caption"), "Sim Alpha");
  EXPECT_EQ(first.at("searched"), true);
  EXPECT_FALSE(first.at("categories").empty());
  EXPECT_FALSE(listing.at("categories").empty());
  bool known = false;  // the category searched now is one of those listed
  for (const auto &category : listing.at("categories"))
    known |= category.at("key") == listing.at("category");
  EXPECT_TRUE(known) << json.out;
  // An empty problems array means the listing found nothing wrong with the sites.
  EXPECT_EQ(listing.at("problems"), nlohmann::json::array());
}

// What the JSON output says of each result, in the order written.
struct JsonResult {
  // Title and date as written. The date is "yyyy-mm-dd", or empty where the JSON had null.
  std::string title, date;
  int engines = 0, relevance = 0;
  double score = 0;
};

// Splits the output as text, not as JSON. Each result must start a line with {"title":, and its
// chunk runs to the next such start.
std::vector<JsonResult> JsonResults(const std::string &json) {
  auto after = [](const std::string &chunk, const std::string &key) {
    const auto at = chunk.find("\"" + key + "\":");
    // The +3 skips the two quotes and the colon around the key: for "score" the value starts 8
    // characters past the match.
    return at == std::string::npos ? std::string() : chunk.substr(at + key.size() + 3);
  };
  std::vector<JsonResult> results;
  const std::string start = "\n{\"title\":";
  for (auto at = json.find(start); at != std::string::npos;) {
    const auto next = json.find(start, at + 1);
    // A length of npos takes the last chunk to the end of the output.
    const std::string chunk = json.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    JsonResult r;
    // substr(1) drops the opening quote, and resize cuts the title at the first quote after it.
    r.title = after(chunk, "title").substr(1);
    r.title.resize(r.title.find('"'));
    r.date = after(chunk, "date").substr(0, 11);  // "yyyy-mm-dd, or empty for null
    if (r.date.rfind("null", 0) == 0) r.date.clear();
    // Engines are counted by the {"key": entries written before the result's date.
    r.engines = Count(chunk.substr(0, chunk.find("\"date\":")), "{\"key\":");
    // stoi and stod read the leading number and stop at the comma after it.
    r.relevance = std::stoi(after(chunk, "relevance"));
    r.score = std::stod(after(chunk, "score"));
    results.push_back(r);
    at = next;
  }
  return results;
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower on a negative char is undefined.
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The offline demo asked for "open source metasearch": the pages that many
// sites found come first, not a page that one site placed first; and each
// --sort order holds over the whole output.
TEST_F(CliTest, DemoResultsComeInTheOrderAsked) {
  const struct {
    const char *sort;  // nullptr: the default
    std::function<bool(const JsonResult &, const JsonResult &)> inOrder;
  } cases[] = {
      {nullptr, [](auto &a, auto &b) { return a.score >= b.score; }},
      {"score", [](auto &a, auto &b) { return a.score >= b.score; }},
      {"relevance", [](auto &a, auto &b) { return a.relevance >= b.relevance; }},
      {"date", [](auto &a, auto &b) { return a.date >= b.date; }},
      {"title", [](auto &a, auto &b) { return Lower(a.title) <= Lower(b.title); }},
      {"engines", [](auto &a, auto &b) { return a.engines >= b.engines; }},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"--demo",     "search",   "open", "source",
                                     "metasearch", "--format", "json", "--quiet"};
    // Without --sort the CLI's default order applies, checked here as score.
    if (c.sort) args.insert(args.end(), {"--sort", c.sort});
    const CliRun r = Cli(args, false);
    const std::string name = c.sort ? c.sort : "default";
    ASSERT_EQ(r.code, 0) << name << ": " << r.err;
    const std::vector<JsonResult> results = JsonResults(r.out);
    // More than 20 results, so the pairwise checks cover a real run.
    ASSERT_GT(results.size(), 20u) << name;
    for (std::size_t i = 1; i < results.size(); ++i)
      EXPECT_TRUE(c.inOrder(results[i - 1], results[i]))
          << name << ": " << results[i - 1].title << " before " << results[i].title;
    if (!c.sort) {
      // In the default order the first five results are each found by at least two sites.
      for (std::size_t i = 0; i < 5; ++i)
        EXPECT_GT(results[i].engines, 1) << results[i].title << " is found by one site only";
      EXPECT_GT(results[0].score, 1);
    }
  }
}

TEST_F(CliTest, CheckSitesNamesTheBrokenOnes) {
  auto sites = Sites(3);
  // A site that answers with zero hits counts as BROKEN, and that makes the exit code 1.
  sites[1].total = 0;  // the site answers, but with no hits
  StartSites(sites);
  const CliRun r = Cli({"check-sites"});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.out.find("ok     sitesim:s01"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BROKEN sitesim:s02"), std::string::npos) << r.out;
  const CliRun one = Cli({"check-sites", "--engine", "sitesim:s03"});
  EXPECT_EQ(one.code, 0) << one.out << one.err;
  // Asking for a single site prints one line, and as it is fine the code is 0.
  EXPECT_EQ(Count(one.out, "\n"), 1);
}

TEST_F(CliTest, CheckSitesAsksEachSiteOnceFeedsItsHistoryAndLeavesARestingSiteAlone) {
  auto sites = Sites(3);
  sites[1].errorStatus = 429;  // limits our rate for ten minutes
  sites[1].retryAfter = "600";
  StartSites(sites);
  // Counts the requests that reached one site's path prefix.
  auto asked = [this](const std::string &id) {
    return sim_->requestsTo("/site/" + id + "/").size();
  };
  auto history = [this](const std::string &key) {
    // Each call opens the profile store afresh, so it sees what the last CLI run saved.
    platform::RegistryStore store(root_ / "profile");
    return core::health::SiteHealthStore(store).Load(key).History.Records();
  };

  // Site 1 named twice, by key and by caption: asked once all the same.
  const CliRun first = Cli({"check-sites", "--json", "--engine", "sitesim:s01", "--engine",
                            "Site 1", "--engine", "sitesim:s02", "--engine", "sitesim:s03"});
  EXPECT_EQ(first.code, 1) << first.out << first.err;  // the 429 is a failure of this check
  EXPECT_EQ(Count(first.out, "\"key\":\"sitesim:s01\""), 1) << first.out;
  // s01 is named twice, by key and by caption, yet asked once; each site is asked exactly once.
  for (const char *id : {"s01", "s02", "s03"}) EXPECT_EQ(asked(id), 1u) << id;
  // Its verdicts went into the sites' history, as a search's do.
  ASSERT_EQ(history("sitesim:s01").size(), 1u);
  EXPECT_EQ(history("sitesim:s01")[0].Outcome, core::health::SiteOutcome::Hits);
  EXPECT_GT(history("sitesim:s01")[0].Hits, 0);
  ASSERT_EQ(history("sitesim:s02").size(), 1u);
  // The 429 is recorded as rate limiting, not as an ordinary failure.
  EXPECT_EQ(history("sitesim:s02")[0].Outcome, core::health::SiteOutcome::RateLimited);

  // Now Site 2 rests: listed as paused, not asked, and not counted as broken.
  const CliRun second = Cli({"check-sites"});
  // A paused site counts as neither ok nor broken, so the exit code is 0.
  EXPECT_EQ(second.code, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("paused sitesim:s02\tSite 2\tpaused until "), std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("(too many requests)"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("ok     sitesim:s03"), std::string::npos) << second.out;
  EXPECT_EQ(asked("s02"), 1u);
  // s01 is asked again on the second check, and its history grows to two records.
  EXPECT_EQ(asked("s01"), 2u);
  EXPECT_EQ(history("sitesim:s01").size(), 2u);
  EXPECT_EQ(history("sitesim:s02").size(), 1u);
  const CliRun json = Cli({"check-sites", "--json", "--engine", "sitesim:s02"});
  EXPECT_EQ(json.code, 0) << json.err;
  EXPECT_NE(json.out.find("\"status\":\"paused\""), std::string::npos) << json.out;
  // Even when s02 is named explicitly, it is not asked while paused.
  EXPECT_EQ(asked("s02"), 1u);
  // Asked anyway when the user says so.
  EXPECT_EQ(Cli({"check-sites", "--engine", "sitesim:s02", "--include-paused"}).code, 1);
  // --include-paused asks s02 again, and the repeated 429 makes the exit code 1.
  EXPECT_EQ(asked("s02"), 2u);
}

TEST_F(CliTest, ASearchThroughASocks5ProxyReachesTheSitesOnlyThroughItWithTheirNamesUnresolved) {
  // Skipped when the SOCKS server binary is not installed on this machine.
  if (!testsupport::MicrosocksServer::Installed())
    GTEST_SKIP() << testsupport::MicrosocksServer::kMissing;
  testsupport::MicrosocksServer proxy;
  // The simulator is set up by hand rather than with StartSites because the site file must name
  // the host "localhost".
  sim_ = std::make_unique<sitesim::SiteSimulator>(Sites(2));
  ASSERT_NE(sim_->start(), 0);
  // The sites are named, not numbered: a name the proxy has to look up.
  const std::string named = "http://localhost:" + std::to_string(sim_->port());
  fs::create_directories(root_ / "sites");
  std::ofstream(root_ / "sites" / "sitesim.sdf") << sitesim::SiteFileText(sim_->sites(), named);
  // The proxy's password is the stored one, as for an HTTP proxy.
  ASSERT_EQ(Cli({"config", "set", "ProxyPassword", proxy.Password()}, false).code, 0);

  const std::string address =
      "socks5h://" + proxy.User() + "@127.0.0.1:" + std::to_string(proxy.Port());
  const CliRun r = Cli({"search", "red", "fox", "--proxy", address, "--format", "json", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_GT(Count(r.out, "\"url\""), 10);
  const auto requests = sim_->requests();
  ASSERT_FALSE(requests.empty());
  for (const auto &request : requests)  // none came straight from this program
    EXPECT_EQ(request.peer, testsupport::MicrosocksServer::kOutgoingAddress) << request.target;
  // The proxy was asked for the sites by name: nothing was looked up here.
  EXPECT_NE(proxy.Log().find("connected to localhost:" + std::to_string(sim_->port())),
            std::string::npos)
      << proxy.Log();

  // Without the password the proxy refuses, and the search says every site failed.
  ASSERT_EQ(Cli({"config", "set", "ProxyPassword", "wrong"}, false).code, 0);
  sim_->clearRequests();
  const CliRun refused = Cli({"search", "red", "fox", "--proxy", address, "--quiet"});
  // A refused proxy makes every site fail, so the exit code is 3.
  EXPECT_EQ(refused.code, 3) << refused.out;
  // No request reached the sites, not even one sent around the proxy.
  EXPECT_TRUE(sim_->requests().empty());
}

}  // namespace
}  // namespace trawler::cli
