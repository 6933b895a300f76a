/*
 * Turns trawler-cli's argument words into CliOptions in a single pass. Options are read wherever
 * they stand, and every other word is collected as positional; the first positional names the
 * command, and the rest is checked for that command. A bad option ends parsing at once, with its
 * text in ParseResult::error. The checks made for each command leave at most one error, and
 * --health is checked last. The Run functions rely on these checks: a search has words or --quick,
 * and convert and extract have their files. HelpText returns the usage text as one static literal.
 */
#include "app/cli/cli_options.h"

#include "presenter/search_panel/search_parameters.h"
#include "results/domain_preferences.h"
#include "support/settings/proxy.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace trawler::cli {

namespace {

// Accepts a base-10 number that fills the whole text: "12" reads as 12, but "12x", "" and, with
// minimum 0, "-1" are refused. strtol skips leading spaces, so " 5" reads as 5.
bool ReadInt(const std::string &text, int minimum, int &out) {
  if (text.empty()) return false;
  errno = 0;
  char *end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // The INT_MAX test matters where long is 64 bits: "3000000000" fits in a long, but it is refused
  // here.
  if (errno != 0 || *end != '\0' || v < minimum || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

std::optional<OutputFormat> FormatNamed(const std::string &name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "json") return OutputFormat::Json;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "html") return OutputFormat::Html;
  if (name == "twf") return OutputFormat::Twf;
  return std::nullopt;
}

std::optional<results::tResultOrder> SortNamed(const std::string &name) {
  if (name == "score") return results::tResultOrder::Score;
  if (name == "relevance") return results::tResultOrder::Relevance;
  if (name == "date") return results::tResultOrder::Date;
  if (name == "title") return results::tResultOrder::Title;
  if (name == "engines") return results::tResultOrder::Engines;
  return std::nullopt;
}

// The numbers follow the order all, any, exact, boolean; RunSearch casts them to the match mode.
std::optional<int> MatchNamed(const std::string &name) {
  if (name == "all") return 0;
  if (name == "any") return 1;
  if (name == "exact") return 2;
  if (name == "boolean") return 3;
  return std::nullopt;
}

// prefs list | add MASK FACTOR | remove MASK; an error text when they do not fit, so that a
// factor that is no positive number writes nothing.
std::string PrefsCommandError(CliOptions &o, std::vector<std::string> words) {
  // action and actionArgs are stored even when an error follows; an empty string means the words
  // fit.
  if (words.empty()) return "prefs needs list, add or remove";
  o.action = words.front();
  o.actionArgs.assign(words.begin() + 1, words.end());
  const std::size_t n = o.actionArgs.size();
  // The format is checked before the action, so "--format csv prefs list" fails on the format.
  if (o.format != OutputFormat::Text && o.format != OutputFormat::Json)
    return "prefs writes --format text or json";
  if (o.action == "list") return n == 0 ? "" : "prefs list takes no words";
  if (o.action == "remove") return n == 1 ? "" : "prefs remove needs one host mask";
  if (o.action != "add") return "unknown action \"" + o.action + "\" of prefs";
  if (n != 2) return "prefs add needs a host mask and a factor";
  // "add *.example.org 2" passes; a factor that ParsePreferenceFactor refuses stops the command
  // before anything is written.
  if (!results::ParsePreferenceFactor(o.actionArgs[1]))
    return "the factor \"" + o.actionArgs[1] +
           "\" is not a positive number (above 1 raises the host, below 1 lowers it)";
  return "";
}

// The action of blacklist or saved and its words; an error text when they do not fit.
std::string CurateCommandError(CliOptions &o, std::vector<std::string> words) {
  const bool black = o.command == Command::BlackList;
  const std::string command = black ? "blacklist" : "saved";
  if (words.empty())
    return command + (black ? " needs list, add, remove or clear" : " needs list, scan or remove");
  o.action = words.front();
  o.actionArgs.assign(words.begin() + 1, words.end());
  const std::size_t n = o.actionArgs.size();
  // --temporary is refused for saved before its action is looked at.
  if (!black && !o.temporaryFile.empty()) return "--temporary belongs to blacklist";
  if (o.format != OutputFormat::Text && o.format != OutputFormat::Json)
    return command + " writes --format text or json";
  if (o.action == "list" || o.action == "clear") {
    // "saved clear" gets the text listing saved's actions, because clear belongs to blacklist
    // only.
    if (o.action == "clear" && !black) return "saved takes list, scan or remove";
    // The message quotes the first extra word.
    if (n != 0) return command + " " + o.action + " takes no words (\"" + o.actionArgs[0] + "\")";
  } else if (black && (o.action == "add" || o.action == "remove")) {
    if (n == 0) return "blacklist " + o.action + " needs at least one address or host mask";
  } else if (!black && (o.action == "scan" || o.action == "remove")) {
    if (n != 1)
      return "saved " + o.action + (o.action == "scan" ? " needs one folder" : " needs one file");
  } else {
    return "unknown action \"" + o.action + "\" of " + command;
  }
  return {};
}

// "title,url,description" (any of them, in any order; "link" and "urls" name the addresses).
bool SourcesNamed(const std::string &list, CliOptions &o) {
  // All three flags are cleared first, so only the names listed stay on.
  o.sourceTitle = o.sourceUrls = o.sourceDescription = false;
  std::size_t start = 0;
  // "title,url" reads "title", then "url" up to the end; "title," or "" yields an empty name and
  // fails.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    if (name == "title")
      o.sourceTitle = true;
    else if (name == "url" || name == "urls" || name == "link")
      o.sourceUrls = true;
    else if (name == "description")
      o.sourceDescription = true;
    else
      return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string> &args) {
  ParseResult r;
  CliOptions &o = r.options;
  std::vector<std::string> positional;
  bool wordsOnly = false;  // after "--" every word is a query word

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    // A word that is empty, is a lone "-" or does not start with '-' is positional, so a query
    // word such as "-foo" must come after "--".
    if (wordsOnly || a.empty() || a[0] != '-' || a == "-") {
      positional.push_back(a);
      continue;
    }
    if (a == "--") {
      wordsOnly = true;
      continue;
    }
    // Takes the next word whatever it looks like: "--category --json" sets the category to
    // "--json".
    auto value = [&](std::string &out) -> bool {
      if (i + 1 >= args.size()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto number = [&](std::optional<int> &out, int minimum) -> bool {
      std::string text;
      if (!value(text)) return false;
      int v = 0;
      if (!ReadInt(text, minimum, v)) {
        r.error = "option " + a + " needs a whole number of at least " + std::to_string(minimum) +
                  ", not \"" + text + "\"";
        return false;
      }
      out = v;
      return true;
    };
    std::string text;
    // --help and --version return at once; the words after them are not read.
    if (a == "--help" || a == "-h") {
      o.command = Command::Help;
      return r;
    } else if (a == "--version") {
      o.command = Command::Version;
      return r;
    } else if (a == "--sites") {
      if (!value(o.sitesDir)) return r;
    } else if (a == "--profile") {
      if (!value(o.profileDir)) return r;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--partial") {
      o.partial = true;
    } else if (a == "--include-paused") {
      o.includePaused = true;
    } else if (a == "--health") {
      o.health = true;
    } else if (a == "--reset-store") {
      o.resetStore = true;
    } else if (a == "--restore-backup") {
      o.restoreBackup = true;
    } else if (a == "--category") {
      if (!value(o.category)) return r;
    } else if (a == "--match") {
      // matchGiven lets RunSearch tell "--match all" from the default when a quick search brings
      // its own mode.
      o.matchGiven = true;
      if (!value(text)) return r;
      auto m = MatchNamed(text);
      if (!m) {
        r.error = "option --match takes all, any, exact or boolean, not \"" + text + "\"";
        return r;
      }
      o.matchMode = *m;
    } else if (a == "--engine") {
      if (!value(text)) return r;
      // Repeatable, and duplicates are kept here; check-sites checks a site named twice only once.
      o.engines.push_back(text);
    } else if (a == "--max-per-engine") {
      // The hit and kilobyte limits take 0, which the help text calls no limit; --connections and
      // --timeout need at least 1.
      if (!number(o.maxPerEngine, 0)) return r;
    } else if (a == "--max-total") {
      if (!number(o.maxTotal, 0)) return r;
    } else if (a == "--max-kb-per-engine") {
      if (!number(o.maxKbPerEngine, 0)) return r;
    } else if (a == "--max-kb-total") {
      if (!number(o.maxKbTotal, 0)) return r;
    } else if (a == "--connections") {
      if (!number(o.connections, 1)) return r;
    } else if (a == "--timeout") {
      if (!number(o.timeout, 1)) return r;
    } else if (a == "--param") {
      if (!value(text)) return r;
      // The split is at the first '=': "language=x=y" gives the role "language" and the value
      // "x=y", checked together at once.
      const auto equals = text.find('=');
      const std::string role = text.substr(0, equals);
      const std::string given = equals == std::string::npos ? "" : text.substr(equals + 1);
      std::string problem = equals == std::string::npos
                                ? "option --param takes ROLE=VALUE, not \"" + text + "\""
                                : presenter::CheckSearchParameter(role, given);
      if (!problem.empty()) {
        r.error = problem;
        return r;
      }
      o.params.emplace_back(role, given);
    } else if (a == "--debug-log") {
      if (!value(o.debugLogDir)) return r;
    } else if (a == "--proxy") {
      if (!value(text)) return r;
      std::string problem;
      const auto proxy = settings::ParseProxyOption(text, problem);
      if (!proxy) {
        r.error = "option --proxy " + problem;
        return r;
      }
      o.proxy = *proxy;
    } else if (a == "--json") {
      o.format = OutputFormat::Json;
      o.formatGiven = true;
    } else if (a == "--format") {
      if (!value(text)) return r;
      auto f = FormatNamed(text);
      if (!f) {
        r.error = "option --format takes text, json, csv, html or twf, not \"" + text + "\"";
        return r;
      }
      o.format = *f;
      o.formatGiven = true;
    } else if (a == "--sort") {
      if (!value(text)) return r;
      auto order = SortNamed(text);
      if (!order) {
        r.error =
            "option --sort takes score, relevance, date, title or engines, not \"" + text + "\"";
        return r;
      }
      o.sort = *order;
    } else if (a == "-o" || a == "--output") {
      if (!value(o.outputFile)) return r;
    } else if (a == "--temporary") {
      if (!value(o.temporaryFile)) return r;
    } else if (a == "--quiet" || a == "-q") {
      o.quiet = true;
    } else if (a == "--quick") {
      if (!value(o.quickName)) return r;
    } else if (a == "--template") {
      if (!value(o.templateName)) return r;
    } else if (a == "--regex") {
      if (!value(o.regex)) return r;
      o.regexGiven = true;
    } else if (a == "--source") {
      if (!value(text)) return r;
      if (!SourcesNamed(text, o)) {
        r.error = "option --source takes title, url and description separated by commas, not \"" +
                  text + "\"";
        return r;
      }
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }

  // With no command word, help is shown.
  if (positional.empty()) {
    o.command = Command::Help;
    return r;
  }
  const std::string name = positional[0];
  positional.erase(positional.begin());
  if (name == "search") {
    o.command = Command::Search;
    o.words = positional;
    if (o.words.empty() && o.quickName.empty())
      r.error = "search needs at least one word";
    else if (o.format == OutputFormat::Twf && o.outputFile.empty())
      r.error = "--format twf needs -o FILE";
  } else if (name == "sites" && !positional.empty() &&
             (positional[0] == "enable" || positional[0] == "disable" ||
              positional[0] == "resume")) {
    o.command = Command::SitesSwitch;
    o.commandArgs = positional;
  } else if (name == "config") {
    o.command = Command::Config;
    o.commandArgs = positional;
  } else if (name == "sites") {
    // --health turns sites into the health report; the format check holds for both.
    o.command = o.health ? Command::SitesHealth : Command::Sites;
    if (!positional.empty())
      r.error = "sites takes no words (\"" + positional[0] + "\")";
    else if (o.format != OutputFormat::Text && o.format != OutputFormat::Json)
      r.error = "sites writes --format text or json";
  } else if (name == "convert") {
    o.command = Command::Convert;
    if (positional.size() != 2) {
      r.error = "convert needs an input and an output file";
    } else {
      o.inputFile = positional[0];
      o.outputFile = positional[1];
    }
  } else if (name == "check-sites") {
    o.command = Command::CheckSites;
    if (!positional.empty())
      r.error = "check-sites takes no words (\"" + positional[0] + "\")";
    else if (o.format != OutputFormat::Text && o.format != OutputFormat::Json)
      r.error = "check-sites writes --format text or json";
  } else if (name == "import-opensearch") {
    o.command = Command::ImportOpenSearch;
    if (positional.size() != 1)
      r.error = "import-opensearch needs one description file or address";
    else
      o.inputFile = positional[0];
  } else if (name == "prefs") {
    o.command = Command::Prefs;
    r.error = PrefsCommandError(o, positional);
  } else if (name == "blacklist" || name == "saved") {
    o.command = name == "blacklist" ? Command::BlackList : Command::Saved;
    r.error = CurateCommandError(o, positional);
  } else if (name == "extract") {
    o.command = Command::Extract;
    if (positional.size() != 1)
      r.error = "extract needs one result-set file";
    else if (o.regexGiven == !o.templateName.empty())
      r.error = "extract needs either --template NAME or --regex EXPRESSION";
    else if (o.regexGiven && o.regex.empty())
      r.error = "option --regex needs an expression";
    else if (o.format != OutputFormat::Text && o.format != OutputFormat::Json)
      r.error = "extract writes --format text or json";
    else
      o.inputFile = positional[0];
  } else if (name == "categories") {
    o.command = Command::Categories;
    o.categoryArgs = positional;
    // The words each action takes: at least, at most.
    const std::pair<const char *, std::pair<std::size_t, std::size_t>> actions[] = {
        {"list", {0, 0}},   {"add", {1, 1}},      {"rename", {2, 2}},
        {"delete", {1, 1}}, {"add-site", {2, 3}}, {"remove-site", {2, 2}}};
    // No action means list, and categoryArgs becomes {"list"}, so the count below is 0.
    const std::string action = positional.empty() ? "list" : positional[0];
    if (positional.empty()) o.categoryArgs = {"list"};
    bool known = false;
    for (const auto &[actionName, counts] : actions) {
      if (action != actionName) continue;
      known = true;
      // The words after the action: add-site takes 2 or 3 (KEY SITE [SOURCE]); list takes none.
      const std::size_t words = o.categoryArgs.size() - 1;
      if (words < counts.first || words > counts.second)
        r.error = "categories " + action + " takes " +
                  (action == "add"           ? "a NAME"
                   : action == "rename"      ? "a KEY and a NAME"
                   : action == "delete"      ? "a KEY"
                   : action == "add-site"    ? "a KEY, a SITE and perhaps a SOURCE category"
                   : action == "remove-site" ? "a KEY and a SITE"
                                             : "no words");
    }
    if (!known)
      r.error = "categories takes list, add, rename, delete, add-site or remove-site, not \"" +
                action + "\"";
  } else {
    r.error = "unknown command \"" + name + "\"";
  }
  // Checked only when no other error was found, so a command's own error is reported first.
  if (r.error.empty() && o.health && o.command != Command::SitesHealth)
    r.error = "--health goes with sites (trawler-cli sites --health)";
  return r;
}

// A static string literal, so the pointer stays valid for the whole run.
const char *HelpText() {
  return "Usage: trawler-cli [GLOBAL OPTIONS] COMMAND [OPTIONS] [ARGS...]\n"
         "\n"
         "Trawler sends one query to many search sites at once and merges the hits into\n"
         "one list in which every page appears once, with the sites that found it.\n"
         "\n"
         "Commands:\n"
         "  search WORDS...        search the sites of a category and print the merged results\n"
         "  sites                  list the categories and the sites, and which would be searched\n"
         "                         sites resume KEY: ask a resting site again (see "
         "--include-paused)\n"
         "                         sites --health: each site's state (ok, broken, paused until\n"
         "                         when and why), its last outcomes, median and 95th percentile\n"
         "                         of its times and its hits per search (--format text or json)\n"
         "                         sites enable|disable KEY|FILE-ID: switch a site (FILE:SITE,\n"
         "                         its id or caption) or a whole site file on or off for every\n"
         "                         later search\n"
         "  convert IN OUT         convert a result set (.twf or .twr) to .twf .json .csv .htm "
         ".html\n"
         "                         (a set cut short fails with exit 1; --partial converts what\n"
         "                         it holds)\n"
         "  check-sites            run every site's example query (one page) and report broken "
         "sites\n"
         "  categories [ACTION]    list the categories (key, built-in or user, sites, name), or:\n"
         "                         add NAME, rename KEY NAME, delete KEY (a category of your\n"
         "                         own; NAME may be \"name;hint\"); add-site KEY SITE [SOURCE]\n"
         "                         (the site serves KEY as it serves SOURCE, default its first\n"
         "                         category); remove-site KEY SITE (an added site only)\n"
         "  blacklist list|add URL...|remove URL...|clear [--temporary FILE]\n"
         "                         show or change the permanent black list, or with\n"
         "                         --temporary the temporary list kept in result set FILE\n"
         "  prefs list|add MASK FACTOR|remove MASK\n"
         "                         domain preferences: the score of a page on a host MASK\n"
         "                         matches (\"*.example.org\") is multiplied by FACTOR\n"
         "  saved list|scan DIR|remove FILE\n"
         "                         the catalogue of saved result sets: list it, add every\n"
         "                         result set below DIR, or delete FILE and its entry\n"
         "  extract FILE           gather the matches of a regular expression in a result set\n"
         "                         (.twf or .twr), each once, one a line\n"
         "  config list | get NAME | set NAME VALUE\n"
         "                         show or change a setting (the options dialog's ranges;\n"
         "                         booleans as 1/0, on/off, true/false, yes/no)\n"
         "  import-opensearch FILE-OR-URL\n"
         "                         write a site file for an OpenSearch description's RSS or Atom\n"
         "                         results (-o sites/NAME.sdf; default: standard output)\n"
         "\n"
         "Global options:\n"
         "  --sites DIR            site description files (default: the program's sites folder)\n"
         "  --profile DIR          where the settings store lives (default: ~/.config/trawler)\n"
         "  --demo                 use built-in simulated sites on 127.0.0.1 (works offline)\n"
         "  --reset-store          when the settings store is damaged: keep it aside and start\n"
         "                         a fresh one (without it a damaged store stops every command)\n"
         "  --restore-backup       when the settings store is damaged: keep it aside and go back\n"
         "                         to the copy kept when the window last closed\n"
         "  --help, --version\n"
         "\n"
         "Options of search:\n"
         "  --category KEY         category to search (default: the stored category)\n"
         "  --match all|any|exact|boolean\n"
         "  --engine KEY           search only this site (repeatable)\n"
         "  --quick NAME           run the stored quick search NAME: its category, sites, order,\n"
         "                         query and match mode (WORDS and --match replace its own)\n"
         "  --max-per-engine N     hits per site (0: no limit)\n"
         "  --max-total N          new results of all sites together (0: no limit)\n"
         "  --max-kb-per-engine N  kilobytes received per site (0: no limit)\n"
         "  --max-kb-total N       kilobytes received by all sites together (0: no limit)\n"
         "  --connections N        requests open at once\n"
         "  --timeout SECONDS      give up on a site that sends nothing for this long\n"
         "  --proxy [http://|socks5h://][USER@]HOST:PORT\n"
         "                         send requests through this HTTP or SOCKS5 proxy (socks5h:\n"
         "                         the proxy looks the sites' names up, as Tor needs); the\n"
         "                         password is the setting ProxyPassword (in the keyring)\n"
         "  --include-paused       also ask the sites that rest after limiting our rate,\n"
         "                         refusing us or failing in a row\n"
         "  --param ROLE=VALUE     a search parameter the sites take (repeatable): language,\n"
         "                         langfrom, langto, charset, sort, subwhere, subregion,\n"
         "                         countrylist (value names as the sites list them, in any case), "
         "dateb,\n"
         "                         datee (YYYY-MM-DD), city, street, house, room, lastname,\n"
         "                         phone, newssubject, newsgroup, newsauthor\n"
         "  --debug-log DIR        write one HTML log per site (requests and hits) into DIR\n"
         "  --format text|json|csv|html|twf   output format (twf needs -o)\n"
         "  --sort score|relevance|date|title|engines\n"
         "                         order of the results (default score: pages that more sites\n"
         "                         place higher come first)\n"
         "  -o FILE                write the results to FILE instead of standard output\n"
         "  --quiet                no progress display\n"
         "\n"
         "Options of sites: --category KEY, --format text|json.\n"
         "Options of check-sites: --engine KEY (repeatable), --json, --include-paused (a\n"
         "resting site is listed as paused and not asked without it), --proxy.\n"
         "Options of import-opensearch: -o FILE, --category KEY (default 0).\n"
         "Options of blacklist, prefs and saved: --format text|json; blacklist --temporary FILE.\n"
         "Options of extract:\n"
         "  --template NAME        a stored expression template of the extractor (ignoring case;\n"
         "                         a new profile has Emails, HTTP URLs, FTP URLs, Audio links,\n"
         "                         Video links)\n"
         "  --regex EXPRESSION     this expression instead (Perl-style, PCRE2)\n"
         "  --source LIST          texts searched: title,url,description (default: all three;\n"
         "                         url means a result's addresses other than its main one)\n"
         "  --format text|json, -o FILE\n"
         "\n"
         "Exit codes: 0 done (also when nothing was found), 1 check-sites found broken sites,\n"
         "a file or the settings store could not be read or written, or extract's expression\n"
         "is malformed or too costly, 2 usage error, 3 nothing could be searched.\n"
         "\n"
         "Messages are in English whatever the locale: the language packs translate the\n"
         "desktop program only, so that scripts can read what trawler-cli writes.\n";
}

}  // namespace trawler::cli
