#pragma once
// The command line of the desktop program:
//   --demo             search simulated sites on this machine (offline)
//   --profile DIR      keep the settings in DIR instead of the user's config folder
//                      (also from the environment variable TRAWLER_PROFILE)
//   --sites DIR        read the site descriptions from DIR
//   --screenshot FILE  after start-up run a search for the query of --query (default
//                      "trawler"), save a picture of the window to FILE and close
//   --screenshot-tab T the page shown in the picture: "search", "engines" (default: the
//                      page the search leaves in front) or "properties"; "extractor" pictures
//                      the expression extractor after a run instead; "update" checks for
//                      updates instead of searching and pictures the update wizard's list
//   --update-list URL  check for updates at URL instead of the stored addresses (this run)
//   --query TEXT       the query of the screenshot search
//   --screenshot-dialog D  the picture shows a dialog instead of the window: "about",
//                      "properties" (of the first result) or "site" (of the first site)
//   --startup-report FILE  once the window is shown and a first search is possible, write
//                      how long each start-up step took to FILE and end (0: ready; 1: the
//                      Search command stayed disabled, the event loop never ran out of
//                      work, or FILE cannot be written)
//   --help, --version  print the usage or the version and end, before any window opens
// Any other argument that does not start with "--" names a result-set file to open.

#include <optional>
#include <string>
#include <vector>

namespace trawler::app {

struct ProgramOptions {
  bool Demo = false;
  std::string ProfileDir;
  std::string SitesDir;
  std::string Screenshot;
  std::string ScreenshotTab;
  std::string ScreenshotDialog;
  std::string Query = "trawler";
  std::string UpdateList;
  std::string StartupReport;
  std::vector<std::string> Files;
  bool Help = false;
  bool Version = false;
  std::string Error;  // a bad command line; empty when it is good
};

// args without the program name; profileFromEnvironment is TRAWLER_PROFILE's value (or
// nothing), which --profile overrides.
ProgramOptions ParseProgramOptions(const std::vector<std::string> &args,
                                   const std::optional<std::string> &profileFromEnvironment);

// The text of --help; the manual page is made from it.
const char *ProgramHelpText();

}  // namespace trawler::app
