// trawler-cli import-opensearch run as a process: a description fetched from a local server
// becomes a site file, and that site is searched against the same server, which answers
// in RSS or Atom page by page; check-sites then reports the site.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>

#include "cli_run.h"
#include "testlib/scripted_http_server.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedHttpServer;

std::string Fixture(const std::string &name) {
  return ReadFile(fs::path(TRAWLER_TEST_DIR) / "fixtures" / "opensearch" / name);
}

// The next search starts after the inserted text, so a replacement that contains `from` is not
// replaced again.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to) {
  for (auto p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

bool Contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// A local scripted HTTP server stands in for the site; the feed handler records each request
// target, and the mutex guards that record between the handler and Targets().
class ImportOpenSearchTest : public ::testing::Test {
 protected:
  ImportOpenSearchTest() {
    root_ = fs::temp_directory_path() / ("trawler-import-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "sites");
  }
  ~ImportOpenSearchTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The arguments are copied after "--profile <root>/profile", so the profile always comes before
  // the subcommand.
  CliRun Cli(std::vector<std::string> args) {
    std::vector<std::string> all = {"--profile", (root_ / "profile").string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunCli(all, root_);
  }

  // Serves `description` at /opensearch.xml with the site's origin replaced by the
  // server's, and the pages of `feedPath` by the value of the paging parameter.
  void Serve(const std::string &description, const std::string &origin, const std::string &feedPath,
             const std::string &pageParameter, std::map<std::string, std::string> pages) {
    const std::string local = "http://127.0.0.1:" + std::to_string(server_.Port());
    // Every address in the description is moved to the local server, including the result template
    // that the search will call.
    const std::string text = ReplaceAll(description, origin, local);
    server_.Handle("/opensearch.xml", [text](const ScriptedHttpServer::Request &,
                                             ScriptedHttpServer::Connection &c) {
      c.SendResponse(200, "OK", {"Content-Type: application/opensearchdescription+xml"}, text);
    });
    server_.Handle(feedPath, [this, pageParameter, pages](const ScriptedHttpServer::Request &r,
                                                          ScriptedHttpServer::Connection &c) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // The request target is recorded before any answer, so Targets() lists every feed request
        // in order.
        targets_.push_back(r.target);
      }
      const std::string key = pageParameter + "=";
      const auto at = r.target.find(key);
      // For "/search/feed/rss2/?s=ferry+timetable&paged=2" with "paged" this gives "2"; a target
      // without the parameter gives "".
      std::string page = at == std::string::npos ? "" : r.target.substr(at + key.size());
      page = page.substr(0, page.find('&'));
      const auto found = pages.find(page);
      c.SendResponse(200, "OK", {"Content-Type: application/xml; charset=utf-8"},
                     found == pages.end() ? pages.at("") : found->second);
    });
  }

  // A copy taken under the lock, so the caller never reads the record while a handler is adding to
  // it.
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }

  std::string Address(const std::string &path) { return server_.Url(path); }

  fs::path root_;
  ScriptedHttpServer server_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
};

// An empty feed ends the paging; each Serve call uses one as its page for "".
const char *kEmptyRss =
    "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Nothing</title></channel></rss>";
const char *kEmptyAtom =
    "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Nothing</title>"
    "</feed>";

TEST_F(ImportOpenSearchTest, AnRssSiteSearchedPageByPage) {
  Serve(Fixture("news-rss.xml"), "https://www.harbour-news.example", "/search/feed/rss2/", "paged",
        {{"1", Fixture("news-results.rss")},
         {"2",
          "<rss><channel><item><title>Ferry fares rise</title>"
          "<link>https://www.harbour-news.example/2026/10/01/fares/</link>"
          "<description>Tickets cost more.</description>"
          "<pubDate>Wed, 01 Oct 2026 09:00:00 +0000</pubDate></item></channel></rss>"},
         {"", kEmptyRss}});
  const std::string file = (root_ / "sites" / "harbour.sdf").string();
  // A successful import writes only the site file and prints nothing.
  const CliRun imported = Cli({"import-opensearch", Address("/opensearch.xml"), "-o", file});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.out, "");
  // The caption is taken from the description.
  ASSERT_TRUE(Contains(ReadFile(file), "caption=Harbour News")) << ReadFile(file);

  // --sites points at the folder that holds only the imported file, so harbour is the only site
  // searched.
  const CliRun search = Cli({"--sites", (root_ / "sites").string(), "search", "ferry", "timetable",
                             "--category", "0", "--format", "json", "--quiet"});
  ASSERT_EQ(search.code, 0) << search.err;
  for (const char *title :
       {"New ferry timetable from January", "Winter storms: ferries cancelled", "Ferry fares rise"})
    EXPECT_TRUE(Contains(search.out, title)) << title << "\n" << search.out;
  EXPECT_TRUE(Contains(search.out, "\"key\":\"harbour:rss\"")) << search.out;
  // Pages 1, 2 and the empty third, each asked by its page number.
  const std::vector<std::string> expected = {"/search/feed/rss2/?s=ferry+timetable&paged=1",
                                             "/search/feed/rss2/?s=ferry+timetable&paged=2",
                                             "/search/feed/rss2/?s=ferry+timetable&paged=3"};
  // Exactly three requests: the empty third page ends the paging.
  EXPECT_EQ(Targets(), expected);

  // The example query of the description makes the site checkable.
  const CliRun check = Cli({"--sites", (root_ / "sites").string(), "check-sites", "--json"});
  EXPECT_EQ(check.code, 0) << check.out << check.err;
  // The check runs the description's example query: page 1 of the fixture gives 2 hits, and
  // next_page is the address of page 2.
  EXPECT_TRUE(Contains(check.out,
                       "{\"key\":\"harbour:rss\",\"caption\":\"Harbour News\","
                       "\"status\":\"ok\",\"answered\":true,\"hits\":2,\"next_page\":\"" +
                           Address("/search/feed/rss2/?s=ferry+timetable&paged=2") + "\""))
      << check.out;
}

TEST_F(ImportOpenSearchTest, AnAtomSiteAsksForTheNextStartIndex) {
  // This description pages by start index, under the parameter "start".
  Serve(Fixture("catalogue-atom.xml"), "https://catalogue.citylib.example", "/opensearch", "start",
        {{"0", Fixture("catalogue-results.atom")},
         {"20",
          "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Sea Shanties</title>"
          "<link href=\"https://catalogue.citylib.example/record/b5555555\"/>"
          "<updated>2020-02-02T00:00:00Z</updated><summary>Songs.</summary></entry></feed>"},
         {"", kEmptyAtom}});
  const std::string file = (root_ / "sites" / "library.sdf").string();
  ASSERT_EQ(Cli({"import-opensearch", Address("/opensearch.xml"), "-o", file}).code, 0);
  const CliRun search = Cli({"--sites", (root_ / "sites").string(), "search", "sea", "stories",
                             "--category", "0", "--format", "json", "--quiet"});
  ASSERT_EQ(search.code, 0) << search.err;
  for (const char *title : {"The Sea and Its Stories", "Stories from the Deep Sea", "Sea Shanties"})
    EXPECT_TRUE(Contains(search.out, title)) << title << "\n" << search.out;
  // indexOffset 0, 20 hits a page: the second page starts at 20.
  const auto targets = Targets();
  ASSERT_GE(targets.size(), 2u);
  EXPECT_EQ(targets[0], "/opensearch?q=sea+stories&start=0&max=20&format=atom&src=opensearch");
  // The second request asks for the start index 20.
  EXPECT_EQ(targets[1], "/opensearch?q=sea+stories&start=20&max=20&format=atom&src=opensearch");
}

TEST_F(ImportOpenSearchTest, ADescriptionWithoutAFeedIsRefused) {
  // The description is read from a local file, not fetched from the server.
  const std::string description =
      (fs::path(TRAWLER_TEST_DIR) / "fixtures" / "opensearch" / "encyclopedia-html.xml").string();
  const std::string file = (root_ / "sites" / "wiki.sdf").string();
  const CliRun r = Cli({"import-opensearch", description, "-o", file});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(Contains(r.err, "offers no RSS or Atom result address (only text/html")) << r.err;
  // A refused import leaves no site file behind.
  EXPECT_FALSE(fs::exists(file));
  // The server has no handler for this path; the error must name the 404 status.
  const CliRun missing = Cli({"import-opensearch", Address("/nothing.xml")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(Contains(missing.err, "404")) << missing.err;
}

}  // namespace
}  // namespace trawler::cli
