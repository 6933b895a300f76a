/*
 * Checks ParseCommandLine: where options and words may stand, which command each form chooses, how
 * each sort name maps, and the exact usage message for each wrong input.
 */
#include <gtest/gtest.h>

#include "app/cli/cli_options.h"

namespace trawler::cli {
namespace {

ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args); }

TEST(CliOptions, SearchTakesOptionsAnywhereAndWordsInOrder) {
  // Options appear before the command, after it and between words. The words red and fox keep
  // their order, --engine collects every value, and a proxy given without scheme or credentials
  // becomes an HTTP proxy on proxy.lan port 3128 with empty user and password.
  auto r = Parse({"--demo", "search", "red", "--match", "any", "fox", "--engine", "a:b", "--engine",
                  "c:d", "--max-per-engine", "20", "--format", "json", "-o", "out.json", "--proxy",
                  "proxy.lan:3128", "--quiet"});
  ASSERT_EQ(r.error, "");
  const CliOptions &o = r.options;
  EXPECT_EQ(o.command, Command::Search);
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.words, (std::vector<std::string>{"red", "fox"}));
  // --match any is stored as the number 1.
  EXPECT_EQ(o.matchMode, 1);
  EXPECT_EQ(o.engines, (std::vector<std::string>{"a:b", "c:d"}));
  EXPECT_EQ(o.maxPerEngine, 20);
  // An option that is not given stays unset rather than taking a default number.
  EXPECT_FALSE(o.maxTotal.has_value());
  EXPECT_EQ(o.format, OutputFormat::Json);
  EXPECT_EQ(o.outputFile, "out.json");
  EXPECT_EQ(o.proxy, (platform::ProxyServer{platform::ProxyKind::Http, "proxy.lan", 3128, "", ""}));
  EXPECT_TRUE(o.quiet);
}

TEST(CliOptions, DoubleDashMakesEveryFollowingWordAQueryWord) {
  // After "--", even words that start with dashes are query words, so --quiet leaves quiet false.
  auto r = Parse({"search", "--", "-minus", "--quiet"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.words, (std::vector<std::string>{"-minus", "--quiet"}));
  EXPECT_FALSE(r.options.quiet);
}

TEST(CliOptions, CommandsAndTheirArguments) {
  // No arguments at all selects help.
  EXPECT_EQ(Parse({}).options.command, Command::Help);
  EXPECT_EQ(Parse({"--version"}).options.command, Command::Version);
  auto convert = Parse({"convert", "a.twr", "b.json"});
  EXPECT_EQ(convert.options.command, Command::Convert);
  EXPECT_EQ(convert.options.inputFile, "a.twr");
  EXPECT_EQ(convert.options.outputFile, "b.json");
  EXPECT_EQ(Parse({"sites", "--category", "5", "--format", "json"}).options.category, "5");
  EXPECT_EQ(Parse({"check-sites", "--engine", "x:y"}).options.command, Command::CheckSites);
  EXPECT_EQ(Parse({"sites", "--health"}).options.command, Command::SitesHealth);
  // --health may stand before the command, and the options after the command still apply.
  EXPECT_EQ(Parse({"--health", "sites", "--format", "json"}).options.format, OutputFormat::Json);
}

TEST(CliOptions, SortNamesEachOrderAndTheScoreComesFirstByDefault) {
  using results::tResultOrder;
  // Without --sort, the score order is used.
  EXPECT_EQ(Parse({"search", "x"}).options.sort, tResultOrder::Score);
  const struct {
    const char *name;
    tResultOrder order;
  } cases[] = {{"score", tResultOrder::Score},
               {"relevance", tResultOrder::Relevance},
               {"date", tResultOrder::Date},
               {"title", tResultOrder::Title},
               {"engines", tResultOrder::Engines}};
  for (const auto &c : cases) {
    // The word x after the value shows that --sort consumes exactly one argument.
    const auto r = Parse({"search", "--sort", c.name, "x"});
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(r.options.sort, c.order) << c.name;
  }
}

TEST(CliOptions, UsageErrorsNameTheProblem) {
  // Each case pairs arguments with the whole expected message. Sort names are case-sensitive, twf
  // output needs -o, and sites writes only text or json, with or without --health.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"search"}, "search needs at least one word"},
      {{"search", "x", "--match", "most"},
       "option --match takes all, any, exact or boolean, not \"most\""},
      {{"search", "x", "--max-total", "-1"},
       "option --max-total needs a whole number of at least 0, not \"-1\""},
      {{"search", "x", "--connections", "0"},
       "option --connections needs a whole number of at least 1, not \"0\""},
      {{"search", "x", "--timeout", "ten"},
       "option --timeout needs a whole number of at least 1, not \"ten\""},
      {{"search", "x", "--format", "xml"},
       "option --format takes text, json, csv, html or twf, not \"xml\""},
      {{"search", "x", "--format", "twf"}, "--format twf needs -o FILE"},
      {{"search", "x", "--sort", "Score"},
       "option --sort takes score, relevance, date, title or engines, not \"Score\""},
      {{"search", "x", "--sort"}, "option --sort needs a value"},
      {{"search", "x", "--engine"}, "option --engine needs a value"},
      {{"search", "x", "--colour"}, "unknown option \"--colour\""},
      {{"convert", "a.twf"}, "convert needs an input and an output file"},
      {{"sites", "--format", "csv"}, "sites writes --format text or json"},
      {{"sites", "--health", "--format", "csv"}, "sites writes --format text or json"},
      {{"search", "x", "--health"}, "--health goes with sites (trawler-cli sites --health)"},
      {{"fly"}, "unknown command \"fly\""},
  };
  // The last argument labels a failing case, for example "most" for the --match case.
  for (const auto &c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.back();
}

}  // namespace
}  // namespace trawler::cli
