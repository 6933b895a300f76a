// trawler-cli extract over a small result set whose addresses are known.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "cli_run.h"
#include "platform/registry.h"
#include "results/expr_list.h"

namespace trawler::cli {
namespace {

namespace fs = std::filesystem;

// Every address expected in these tests comes from this fixture set.
const fs::path kContacts = fs::path(TRAWLER_TEST_DIR) / "fixtures" / "extractor" / "contacts.twf";

// The same per-test temp profile as the other CLI tests; the defaults check at the end relies on
// it starting empty.
class ExtractTest : public ::testing::Test {
 protected:
  ExtractTest() {
    root_ = fs::temp_directory_path() / ("trawler-extract-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  ~ExtractTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  CliRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--profile", (root_ / "profile").string()});
    return RunCli(args, root_);
  }

  fs::path root_;
};

// The template names vary in case ("http urls", "VIDEO LINKS"), so the lookup by name ignores
// case.
TEST_F(ExtractTest, EveryDefaultTemplateGivesExactlyTheKnownAddresses) {
  const struct {
    std::string name;
    std::string lines;
  } cases[] = {
      // The description's second copy of sales@ and the capitalised ANNA.BERG@ are not
      // repeated; orders@ is found only in the description's plain-text form.
      {"Emails", "anna.berg@example.org\nsales@example.com\norders@shop.example.com\n"},
      // A result's main address is never searched, its other addresses are.
      {"http urls",
       "http://mirror.example.net/contact.html\nhttp://media.example.com/clip.avi\n"
       "http://music.example.com/live/set.wav\n"},
      {"FTP URLs", "ftp://ftp.example.com/pub/song.mp3\nftp://ftp.example.com/pub/readme.txt\n"},
      {"Audio links",
       "ftp://ftp.example.com/pub/song.mp3\nhttp://music.example.com/live/set.wav\n"},
      {"VIDEO LINKS", "http://media.example.com/clip.avi\n"},
  };
  for (const auto &c : cases) {
    const CliRun r = Cli({"extract", "--template", c.name, kContacts.string()});
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.lines) << c.name;
    // A run that succeeds prints nothing on stderr.
    EXPECT_EQ(r.err, "");
  }
  // Reading the defaults did not write them into the profile.
  platform::RegistryStore store(root_ / "profile");
  // Running the default templates only read them; no template key was created in the profile.
  EXPECT_FALSE(platform::RegKey(store).KeyExists(results::tExprList::kDefaultBaseKey));
}

TEST_F(ExtractTest, OwnExpressionSourcesJsonAndStoredTemplates) {
  // With the description as the only source, the match keeps its capitals as written there.
  const CliRun described = Cli({"extract", "--regex", R"((?i)anna\.berg@[a-z.]+)", "--source",
                                "description", kContacts.string()});
  ASSERT_EQ(described.code, 0) << described.err;
  EXPECT_EQ(described.out, "ANNA.BERG@example.org\n");

  // The title is searched as well, and the lowercase copy is the one printed; the capitalised copy
  // in the description is not repeated.
  const CliRun titled = Cli({"extract", "--regex", R"((?i)anna\.berg@[a-z.]+)", "--source",
                             "title,description", "--format", "json", kContacts.string()});
  ASSERT_EQ(titled.code, 0) << titled.err;
  // results_searched counts the fixture's three results.
  EXPECT_EQ(nlohmann::json::parse(titled.out),
            nlohmann::json({{"expression", R"((?i)anna\.berg@[a-z.]+)"},
                            {"results_searched", 3},
                            {"matches", nlohmann::json::array({"anna.berg@example.org"})}}))
      << titled.out;

  const CliRun none = Cli({"extract", "--regex", "zebra", "--format", "json", kContacts.string()});
  ASSERT_EQ(none.code, 0) << none.err;
  // No match is still exit 0, with an empty "matches" array.
  EXPECT_EQ(nlohmann::json::parse(none.out).at("matches"), nlohmann::json::array()) << none.out;

  // A template the desktop program stored, found by its name.
  {
    platform::RegistryStore store(root_ / "profile");
    results::tExprList list(store);
    // Load comes before NewItem, and the new template is written with the item's own Save.
    list.Load();
    results::tExprItem &item = list.NewItem();
    item.Name = "Mirrors";
    item.Expression = R"(http://[a-z]+\.[a-z.]+)";
    ASSERT_TRUE(item.Save());
  }
  const fs::path out = root_ / "mirrors.txt";
  // "mirrors" finds the stored "Mirrors"; with -o the lines go to the file and stdout stays empty.
  const CliRun stored = Cli({"extract", "--template", "mirrors", "--source", "url", "-o",
                             out.string(), kContacts.string()});
  ASSERT_EQ(stored.code, 0) << stored.err;
  EXPECT_EQ(stored.out, "");
  EXPECT_EQ(ReadFile(out), "http://mirror.example.net\nhttp://media.example.com\n");
}

// Each case gives an exit code (1 for a failed run, 2 for a usage error) and a message that must
// appear on stderr; stdout must stay empty.
TEST_F(ExtractTest, BadExpressionsFilesAndUsage) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"extract", "--regex", "ab(c", kContacts.string()},
       1,
       "bad expression: missing closing parenthesis at position 4"},
      // Catastrophic backtracking ends with the engine's limit, not a hang.
      {{"extract", "--regex", "(a|a)+b", (root_ / "many-a.twf").string()}, 1, "limit"},
      {{"extract", "--regex", "x", (root_ / "missing.twf").string()}, 1, "cannot read"},
      {{"extract", "--template", "Phones", kContacts.string()},
       2,
       "no template \"Phones\" (the templates: Emails, HTTP URLs"},
      {{"extract", kContacts.string()}, 2, "either --template NAME or --regex"},
      {{"extract", "--regex", "x", "--template", "Emails", kContacts.string()},
       2,
       "either --template NAME or --regex"},
      {{"extract", "--regex", "", kContacts.string()}, 2, "--regex needs an expression"},
      {{"extract", "--regex", "x", "--source", "title,body", kContacts.string()},
       2,
       "option --source takes title, url and description"},
      {{"extract", "--regex", "x", "--format", "csv", kContacts.string()},
       2,
       "extract writes --format text or json"},
      {{"extract", "--regex", "x"}, 2, "extract needs one result-set file"},
  };
  {
    // One result whose title makes "(a|a)+b" try every way of splitting its run of a's.
    std::ofstream many(root_ / "many-a.twf", std::ios::binary);
    // Forty a's followed by "cb": the a's are never followed by a b, so "(a|a)+b" tries about 2^40
    // ways of splitting them before the match can fail.
    many << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<twr>\r\n<twr_version>1.1</twr_version>"
            "\r\n<results>\r\n<result>\r\n<result_title>"
         << std::string(40, 'a') << "cb</result_title>\r\n"
         << "<result_main_url>http://a.example/</result_main_url>\r\n</result>\r\n</results>\r\n"
            "</twr>\r\n";
  }
  for (const auto &c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

}  // namespace
}  // namespace trawler::cli
