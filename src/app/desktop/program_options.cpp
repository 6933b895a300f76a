/*
 * Turns the desktop program's argument list into a ProgramOptions value and supplies the --help
 * text. ParseProgramOptions walks the arguments once, left to right, starting from the
 * environment's profile folder so that a later --profile replaces it. The first bad argument ends
 * the walk with Error set. The screenshot page and dialog names are checked only after the walk,
 * so their place on the command line does not matter.
 */
#include "app/desktop/program_options.h"

namespace trawler::app {

ProgramOptions ParseProgramOptions(const std::vector<std::string> &args,
                                   const std::optional<std::string> &profileFromEnvironment) {
  ProgramOptions options;
  if (profileFromEnvironment) options.ProfileDir = *profileFromEnvironment;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // Takes the next argument as the option's value and moves i past it; when the option comes
    // last, sets Error and leaves the target as it was, e.g. {"--query"} gives "--query needs a
    // value" and Query stays "trawler".
    auto value = [&](std::string &target) {
      if (i + 1 >= args.size()) {
        options.Error = arg + " needs a value";
        return;
      }
      target = args[++i];
    };
    // Returned at once, so later arguments are never looked at: "--help --bogus" gives Help with
    // no Error, while "--bogus --help" stops at --bogus first.
    if (arg == "--help" || arg == "-h") {
      options.Help = true;
      return options;
    }
    if (arg == "--version") {
      options.Version = true;
      return options;
    }
    // A repeated option keeps its last value, since each value() call overwrites the target. An
    // argument such as "-x", which does not start with "--", is taken as a file name.
    if (arg == "--demo")
      options.Demo = true;
    else if (arg == "--profile")
      value(options.ProfileDir);
    else if (arg == "--sites")
      value(options.SitesDir);
    else if (arg == "--screenshot")
      value(options.Screenshot);
    else if (arg == "--screenshot-tab")
      value(options.ScreenshotTab);
    else if (arg == "--screenshot-dialog")
      value(options.ScreenshotDialog);
    else if (arg == "--query")
      value(options.Query);
    else if (arg == "--update-list")
      value(options.UpdateList);
    else if (arg == "--startup-report")
      value(options.StartupReport);
    else if (arg.rfind("--", 0) == 0)
      options.Error = "unknown option " + arg;
    else
      options.Files.push_back(arg);
    // Stops at the first error, so Error always names the earliest bad argument.
    if (!options.Error.empty()) break;
  }
  // An empty page name means none was chosen and passes. This check runs only when parsing found
  // no error, so an earlier message is kept.
  if (options.Error.empty() && !options.ScreenshotTab.empty() &&
      options.ScreenshotTab != "search" && options.ScreenshotTab != "engines" &&
      options.ScreenshotTab != "properties" && options.ScreenshotTab != "extractor" &&
      options.ScreenshotTab != "update" && options.ScreenshotTab != "blacklist")
    options.Error =
        "--screenshot-tab takes search, engines, blacklist, properties, extractor or update";
  if (options.Error.empty() && !options.ScreenshotDialog.empty() &&
      options.ScreenshotDialog != "about" && options.ScreenshotDialog != "properties" &&
      options.ScreenshotDialog != "site" && options.ScreenshotDialog != "categories")
    options.Error = "--screenshot-dialog takes about, properties, site or categories";
  return options;
}

const char *ProgramHelpText() {
  return "Usage: trawler [OPTIONS] [FILE]\n"
         "\n"
         "Trawler sends one query to many search sites at once and merges the hits into\n"
         "one list in which every page appears once, with the sites that found it.\n"
         "FILE is a saved result set (.twf, or an old .twr file) to open at start.\n"
         "\n"
         "Options:\n"
         "  --demo                 search simulated sites on 127.0.0.1 (works offline)\n"
         "  --profile DIR          where the settings store lives (default: ~/.config/trawler;\n"
         "                         also from the environment variable TRAWLER_PROFILE)\n"
         "  --sites DIR            site description files (default: the program's sites folder)\n"
         "  --screenshot FILE      run a search, save a picture of the window to FILE and quit\n"
         "  --screenshot-tab search|engines|blacklist|properties|extractor|update\n"
         "                         the page shown in the picture (extractor: the expression\n"
         "                         extractor's window after a run of its HTTP URLs template;\n"
         "                         update: the update wizard's list after a check instead of\n"
         "                         a search)\n"
         "  --query TEXT           the query of the --screenshot search (default: trawler)\n"
         "  --update-list URL      check for updates at URL instead of the stored addresses\n"
         "  --screenshot-dialog about|properties|site|categories\n"
         "                         the picture shows the about box, the first result's\n"
         "                         properties, the first site's properties or the category\n"
         "                         manager\n"
         "  --startup-report FILE  once the window is ready for a first search, write the time\n"
         "                         each start-up step took to FILE and quit (exit status 1\n"
         "                         when the Search command stays disabled or FILE cannot be\n"
         "                         written)\n"
         "  --help                 print this text and end\n"
         "  --version              print the program's version and end\n";
}

}  // namespace trawler::app
