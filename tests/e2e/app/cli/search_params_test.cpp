// trawler-cli search --param: the sites' own parameters (dates, languages, sort orders,
// street addresses) given on the command line reach each site's request as request
// building writes them; unknown roles and bad dates are usage errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "cli_run.h"
#include "testlib/param_sites.h"
#include "testlib/scripted_http_server.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedHttpServer;

class CliParamsTest : public ::testing::Test {
 protected:
  CliParamsTest() {
    // The process id plus a random number keep apart the scratch folders of test processes that
    // run side by side.
    root_ = fs::temp_directory_path() / ("trawler-cli-params-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "sites");
    // Both paths answer with an empty list, so each search succeeds without results; only the
    // request target is kept for the checks.
    for (const char *path : {"/dated", "/translate"})
      server_.Handle(path, [this](const ScriptedHttpServer::Request &request,
                                  ScriptedHttpServer::Connection &c) {
        {
          // The handler can run while the test thread reads targets_ in TargetOf, so both sides
          // take mutex_.
          std::lock_guard<std::mutex> lock(mutex_);
          targets_.push_back(request.target);
        }
        c.SendResponse(200, "OK", {"Content-Type: text/html"}, "<ul></ul>");
      });
    // The site file is written with the server's own address before any Search runs, so every site
    // request in these tests reaches this server.
    std::ofstream(root_ / "sites" / "params.sdf") << testsupport::ParamSitesFile(server_.Url(""));
  }
  ~CliParamsTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Every search uses the scratch profile and site folder and the query words red and fox; the
  // test's own arguments go after the query.
  CliRun Search(std::vector<std::string> params) {
    std::vector<std::string> args = {"--profile", (root_ / "profile").string(),
                                     "--sites",   (root_ / "sites").string(),
                                     "search",    "red",
                                     "fox"};
    args.insert(args.end(), params.begin(), params.end());
    return RunCli(args, root_);
  }

  std::string TargetOf(const std::string &site) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string &target : targets_)
      if (target.rfind("/" + site + "?", 0) == 0) return target;
    return {};
  }

  fs::path root_;
  ScriptedHttpServer server_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
};

TEST_F(CliParamsTest, ParametersReachTheSitesThatTakeThem) {
  const CliRun run = Search({"--param", "dateb=2024-01-15", "--param", "datee=2024-02-20",
                             "--param", "sort=Rank", "--param", "street=Elm Street", "--param",
                             "langfrom=german", "--param", "langto=French"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The space in the street value is written as "+", and each role goes under the site's own key:
  // the sort role becomes order=r here.
  EXPECT_EQ(TargetOf("dated"),
            "/dated?q=red+fox&from=2024-01-15&to=2024-02-20&order=r&street=Elm+Street");
  // The lower-case and the capitalised language names both end up as short codes; this site's sort
  // key is expected to stay empty although a sort was given.
  EXPECT_EQ(TargetOf("translate"), "/translate?q=red+fox&sl=de&tl=fr&sort=");
}

TEST_F(CliParamsTest, WithoutParametersNoneAreSent) {
  const CliRun run = Search({});
  ASSERT_EQ(run.code, 0) << run.err;
  // With no --param every key is still written, each with an empty value.
  EXPECT_EQ(TargetOf("dated"), "/dated?q=red+fox&from=&to=&order=&street=");
}

TEST_F(CliParamsTest, BadParametersAreUsageErrors) {
  struct Case {
    const char *param;
    const char *message;
  };
  for (const Case &c :
       {Case{"colour=red", "unknown parameter \"colour\""},
        Case{"dateb=15.01.2024", "must be YYYY-MM-DD"},
        Case{"datee=2023-02-29", "must be YYYY-MM-DD"}, Case{"street", "takes ROLE=VALUE"}}) {
    const CliRun run = Search({"--param", c.param});
    // Usage errors end with exit code 2, not the 1 of failed commands.
    EXPECT_EQ(run.code, 2) << c.param;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // No bad case reached the server: parameters are checked before any site is asked.
  EXPECT_TRUE(targets_.empty());
}

}  // namespace
}  // namespace trawler::cli
