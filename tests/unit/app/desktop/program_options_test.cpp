#include <gtest/gtest.h>

#include "app/desktop/program_options.h"

namespace trawler::app {
namespace {

TEST(ProgramOptions, ValuesAndFiles) {
  const ProgramOptions o = ParseProgramOptions(
      {"--demo", "--profile", "/p", "--screenshot", "shot.png", "--screenshot-tab", "engines",
       "--query", "fish", "--update-list", "https://u/twlver.xml", "--screenshot-dialog", "site",
       "--startup-report", "start.txt", "set.twf"},
      "/env");
  EXPECT_TRUE(o.Error.empty()) << o.Error;
  EXPECT_TRUE(o.Demo);
  EXPECT_EQ(o.ProfileDir, "/p");  // the option wins over the environment
  EXPECT_EQ(o.Screenshot, "shot.png");
  EXPECT_EQ(o.ScreenshotTab, "engines");
  EXPECT_EQ(o.Query, "fish");
  EXPECT_EQ(o.UpdateList, "https://u/twlver.xml");
  EXPECT_EQ(o.ScreenshotDialog, "site");
  EXPECT_EQ(o.StartupReport, "start.txt");
  EXPECT_EQ(o.Files, std::vector<std::string>{"set.twf"});
  EXPECT_EQ(ParseProgramOptions({}, "/env").ProfileDir, "/env");
}

TEST(ProgramOptions, BadCommandLines) {
  const std::vector<std::vector<std::string>> bad = {{"--profile"},
                                                     {"--startup-report"},
                                                     {"--bogus"},
                                                     {"--screenshot-tab", "sideways"},
                                                     {"--screenshot-dialog", "x"}};
  for (const auto &args : bad)
    EXPECT_FALSE(ParseProgramOptions(args, std::nullopt).Error.empty()) << args[0];
}

TEST(ProgramOptions, HelpAndVersionAnswerAtOnce) {
  const struct {
    std::vector<std::string> Args;
    bool Help, Version;
  } cases[] = {
      {{"--help"}, true, false},
      {{"-h"}, true, false},
      {{"--version"}, false, true},
      {{"--demo", "--version"}, false, true},
      // What follows is not read, so a bad rest does not hide the answer.
      {{"--version", "--bogus"}, false, true},
      {{"--help", "--profile"}, true, false},
      {{"set.twf"}, false, false},
  };
  for (const auto &c : cases) {
    const ProgramOptions o = ParseProgramOptions(c.Args, std::nullopt);
    EXPECT_TRUE(o.Error.empty()) << c.Args[0] << ": " << o.Error;
    EXPECT_EQ(o.Help, c.Help) << c.Args[0];
    EXPECT_EQ(o.Version, c.Version) << c.Args[0];
  }
}

TEST(ProgramOptions, HelpNamesEveryOption) {
  const std::string help = ProgramHelpText();
  for (const char *option : {"--demo", "--profile", "--sites", "--screenshot ", "--screenshot-tab",
                             "--screenshot-dialog", "--query", "--update-list", "--startup-report",
                             "--help", "--version", "TRAWLER_PROFILE"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace trawler::app
