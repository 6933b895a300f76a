#pragma once
// The command line of trawler-cli, parsed into plain values. Parsing never
// exits or prints: a bad command line comes back as an error text, which the
// caller reports with exit code 2.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_client.h"
#include "results/result_order.h"

namespace trawler::cli {

enum class Command {
  None,
  Help,
  Version,
  Search,
  Sites,
  Convert,
  CheckSites,
  ImportOpenSearch,
  BlackList,
  Saved,
  Prefs,
  Extract,
  Config,
  SitesSwitch,
  Categories,
  SitesHealth
};
enum class OutputFormat { Text, Json, Csv, Html, Twf };

struct CliOptions {
  Command command = Command::None;

  // Global options.
  std::string sitesDir;    // empty: the program's sites directory
  std::string profileDir;  // empty: the user's config directory
  bool demo = false;
  // A damaged settings store: keep it aside and start a fresh one, or go back to its backup.
  bool resetStore = false;
  bool restoreBackup = false;

  // search
  std::vector<std::string> words;
  std::string category;              // empty: the stored category
  int matchMode = 0;                 // 0 all, 1 any, 2 exact, 3 boolean
  std::vector<std::string> engines;  // only these engine keys (or captions)
  std::optional<int> maxPerEngine, maxTotal, maxKbPerEngine, maxKbTotal, connections, timeout;
  // --proxy: the proxy server (its password comes from the settings); no host: none given.
  platform::ProxyServer proxy;
  std::string debugLogDir;  // empty: no debug logs
  // Search parameters by the sites' input roles (--param ROLE=VALUE), in the given order.
  std::vector<std::pair<std::string, std::string>> params;
  // A stored quick search to run (its category, sites, query and mode); --match given.
  std::string quickName;
  bool matchGiven = false;
  OutputFormat format = OutputFormat::Text;
  bool formatGiven = false;
  // The order of the results written.
  results::tResultOrder sort = results::tResultOrder::Score;
  std::string outputFile;  // empty: standard output
  bool quiet = false;

  // convert; import-opensearch (a file or an http(s) address); extract (the result set)
  std::string inputFile;
  // convert: write what a result set cut short holds (else such a set fails with exit 1).
  bool partial = false;
  // search: ask the sites that rest (they limited our rate, refused us or kept failing) too.
  bool includePaused = false;
  // sites --health: each site's standing and history instead of the site list.
  bool health = false;

  // blacklist list|add|remove|clear, saved list|scan|remove: the action and its words
  std::string action;
  std::vector<std::string> actionArgs;
  std::string temporaryFile;  // blacklist --temporary FILE: that result set's own list
  // extract: a stored template by name, or an expression of its own, over these texts.
  std::string templateName;
  std::string regex;
  bool regexGiven = false;
  bool sourceTitle = true, sourceUrls = true, sourceDescription = true;

  // categories: the action (list, add, rename, delete, add-site, remove-site) and its words.
  std::vector<std::string> categoryArgs;
  // config (list | get NAME | set NAME VALUE); sites enable|disable|resume NAME.
  std::vector<std::string> commandArgs;
};

struct ParseResult {
  CliOptions options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string> &args);

// The text of --help.
const char *HelpText();

}  // namespace trawler::cli
