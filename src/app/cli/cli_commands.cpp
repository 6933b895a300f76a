/*
 * Carries out trawler-cli's commands once the command line is parsed. RunCommand first makes sure
 * the settings store can be used, then hands the options to one runner per command, and the
 * runner's return value is the process exit code. The search and check-sites runners open a
 * CliSession and call SelectCategory before they choose their sites through each engine's Checked
 * flag. Both then drive the session's event loop through RunSearchToEnd, which returns when the
 * search ends or SIGINT arrives. Limits given on the command line are written over the session's
 * settings before the search starts. Output goes as text or JSON to standard output or a file, and
 * every error goes through Fail.
 */
#include "app/cli/cli_commands.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include "app/cli/categories_command.h"
#include "app/cli/cli_fail.h"
#include "app/cli/cli_session.h"
#include "app/cli/config_command.h"
#include "app/cli/curate_commands.h"
#include "app/cli/extract_command.h"
#include "app/cli/health_command.h"
#include "app/cli/import_opensearch.h"
#include "app/cli/progress_display.h"
#include "app/cli/result_output.h"
#include "core/categories.h"
#include "core/engine_report.h"
#include "core/name_value_list.h"
#include "presenter/search_panel/search_parameters.h"
#include "results/export_json.h"
#include "results/result_order.h"
#include "results/result_set_open.h"
#include "results/results_list.h"
#include "support/text/case_folding.h"

namespace trawler::cli {

namespace {

using Json = nlohmann::ordered_json;

// Set by the SIGINT handler and polled by RunSearchToEnd; volatile std::sig_atomic_t is a type the
// C standard lets a signal handler write.
volatile std::sig_atomic_t gInterrupted = 0;
void OnInterrupt(int) { gInterrupted = 1; }

// --category, else the category the user last searched.
std::string CategoryToUse(CliSession &session, const CliOptions &options) {
  if (!options.category.empty()) return options.category;
  // An empty stored category falls back to the key "0".
  return session.Settings().Category.empty() ? "0" : session.Settings().Category;
}

// Runs the search over the engines selected now until it ends or the user interrupts it.
void RunSearchToEnd(CliSession &session, core::TSearchRequest request, EngineReports &reports) {
  core::TEngineList &list = session.Engines();
  core::TSearchSession &search = session.Search();
  bool done = false;
  // Reset at the end drops both subscriptions before done, list and session, which the lambdas
  // capture by reference, go out of scope.
  event::Subscriptions listening;  // for this run only
  listening += search.OnSearchDone.Subscribe([&] { done = true; });
  // Nobody resumes a search in a terminal: once every site is paused (by a limit, or after
  // its page when a search reads one page per site), the paused sites have had their share
  // and are stopped, which ends the search. Stopped from the loop, not inside the event.
  listening += list.onSearchSuspend.Subscribe([&](core::TEngine *engine) {
    // Only the notice that carries no engine is acted on; notices about a single site are ignored
    // here.
    if (engine) return;
    // The posted task captures list by reference; it runs inside runUntil below, while list still
    // exists.
    session.Loop().post([&list] {
      for (core::TEngine *e : list.Engines)
        if (e->Active && e->Suspended) list.StopEngine(*e);
      list.Schedule(nullptr);  // reports the end once nothing is left
    });
  });
  // Cleared before the handler is installed, so a Ctrl-C that ended an earlier run (check-sites
  // runs several in a row) does not end this one at once.
  gInterrupted = 0;
  // The previous handler is kept so it can be put back once the search has ended.
  auto previous = std::signal(SIGINT, OnInterrupt);
  search.Start(std::move(request));
  while (!done) {
    // The predicate watches both the end of the search and a Ctrl-C; the outer while enters the
    // loop again as long as neither has happened.
    session.Loop().runUntil([&] { return done || gInterrupted; }, std::chrono::milliseconds(200));
    if (gInterrupted) {
      // On Ctrl-C the search is stopped and the reports are marked stopped; the hits gathered so
      // far stay in the result list for the caller to write.
      list.StopSearch();
      reports.MarkStopped();
      break;
    }
  }
  std::signal(SIGINT, previous);
  listening.Reset();
  reports.Refresh();
}

// The engines a search of this category would take, narrowed to --engine when given.
bool SelectEngines(CliSession &session, const CliOptions &options, const std::string &category,
                   std::vector<core::TEngine *> &selected, std::string &error) {
  core::TEngineList &list = session.Engines();
  // The category is selected first because the Checked flags written below must override the
  // selection it makes.
  session.Search().SelectCategory(category);
  if (!options.engines.empty()) {
    std::vector<core::TEngine *> wanted;
    for (const auto &name : options.engines) {
      core::TEngine *e = list.FindEngine(name);
      // One unknown name fails the whole selection before any Checked flag has changed.
      if (!e) {
        error = "no site \"" + name + "\" (trawler-cli sites lists them)";
        return false;
      }
      wanted.push_back(e);
    }
    // Every engine's flag is rewritten, so engines not named are unchecked: with --engine a
    // --engine b, only a and b are checked, and a name given twice still checks its engine once.
    for (core::TEngine *e : list.Engines)
      e->Checked = std::find(wanted.begin(), wanted.end(), e) != wanted.end();
  }
  // The caller treats an empty selection as no site serving the category.
  selected = list.SelectedEngines();
  return true;
}

// Exits 3 when the session cannot open, no site is selected or every site failed, 2 on a usage
// problem, 1 when a folder or the output cannot be written, else 0.
int RunSearch(const CliOptions &options) {
  CliSession session;
  if (!session.Open(options)) return 3;
  std::string error;
  core::TEngineList &list = session.Engines();
  std::string category = CategoryToUse(session, options);
  QuickSearchChoice quick;
  if (!options.quickName.empty()) {
    if (!FindQuickSearch(session, options.quickName, quick, error)) {
      Fail(error);
      return 2;
    }
    // The quick search's own category replaces both --category and the stored one.
    category = quick.Category;
  }
  std::vector<core::TEngine *> selected;
  if (!SelectEngines(session, options, category, selected, error)) {
    Fail(error);
    return 2;
  }
  // A quick search asks its own stored sites, in its own order.
  if (!quick.KeyPath.empty() && options.engines.empty() && list.UseSelection(quick.KeyPath))
    selected = list.SelectedEngines();
  if (selected.empty()) {
    Fail("no site serves category \"" + category + "\" (trawler-cli sites lists them)");
    return 3;
  }

  std::string words;
  // The words are joined with single spaces ("a", "b" gives "a b"), and given words replace the
  // quick search's stored query.
  for (const auto &w : options.words) words += (words.empty() ? "" : " ") + w;
  if (words.empty()) words = quick.Query;
  // The parser lets search through without words only when --quick is given, so this case means
  // the quick search keeps no query.
  if (words.empty()) {
    Fail("quick search \"" + options.quickName + "\" keeps no query: give the words to search");
    return 2;
  }
  // matchGiven tells an explicit --match from the default, so --match all still overrides a quick
  // search stored with another mode.
  const int matchMode =
      !quick.KeyPath.empty() && !options.matchGiven ? quick.Match : options.matchMode;
  core::TSearchRequest request;
  request.Category = category;
  request.Words = words;
  // The cast relies on the numbers from the parser (0 all, 1 any, 2 exact, 3 boolean) being the
  // tMatchMode values.
  request.Match = static_cast<core::tMatchMode>(matchMode);
  // The command line overrides the stored settings for this search only.
  settings::tDefaultsList &settings = session.Settings();
  // Nobody can resume a paused search in a terminal: its sites stop at the limits instead.
  settings.PauseMode = core::pmNone;
  // A limit is written only when its option was given; a given 0 is written too, and the help text
  // calls 0 no limit.
  if (options.maxPerEngine) settings.HitsPerEngine = *options.maxPerEngine;
  if (options.maxTotal) settings.HitsPerAll = *options.maxTotal;
  if (options.maxKbPerEngine) settings.BytesPerEngine = *options.maxKbPerEngine;
  if (options.maxKbTotal) settings.BytesPerAll = *options.maxKbTotal;
  if (options.connections) settings.ConnectionsLimit = *options.connections;
  if (options.timeout) settings.Timeout = *options.timeout;
  for (const auto &[role, value] : options.params)
    presenter::SetSearchParameter(request.Parameters, role, value);  // checked when read
  if (!options.debugLogDir.empty()) {
    std::error_code ec;
    // With an error_code, create_directories reports failure instead of throwing; a folder that
    // exists already is no error.
    std::filesystem::create_directories(options.debugLogDir, ec);
    if (ec) {
      Fail("cannot make the debug-log folder " + options.debugLogDir + ": " + ec.message());
      return 1;
    }
    settings.Debug = settings.DebugNeedResult = true;
    settings.DebugDir = options.debugLogDir;
  }

  list.IncludePaused = options.includePaused;
  // The session's report of the search, renewed when it starts.
  EngineReports &reports = session.Search().Reports();
  // The third argument tells the display whether standard error is a terminal.
  ProgressDisplay progress(reports, stderr, isatty(STDERR_FILENO) != 0);
  event::Subscription showing;
  if (!options.quiet)
    showing = reports.OnChange.Subscribe([&](const EngineReport &r) { progress.Changed(r); });
  RunSearchToEnd(session, std::move(request), reports);
  if (!options.quiet) progress.Finish();

  // Black-listed pages arrived deleted; the output holds what the user wants to see.
  list.ResultList->PurgeDeleted();
  // Sorting comes after the purge, so the deleted entries take no part in the order.
  results::SortResults(*list.ResultList, options.sort);
  const std::string categoryName = list.CategoryInfo(list.ResultList->Category).Name;
  if (!WriteResults(*list.ResultList, options.format, options.outputFile, reports.Items(), error,
                    categoryName)) {
    Fail(error);
    return 1;
  }
  // The results are written before this check, so a run in which every site failed still writes
  // its output and then exits 3.
  if (!reports.AnySucceeded()) {
    std::string reason;
    // The message names the first site that has an error text, for example " (Site A: timeout)";
    // with none, the reason stays empty.
    for (const auto &r : reports.Items())
      if (!r.error.empty()) {
        reason = " (" + r.caption + ": " + r.error + ")";
        break;
      }
    Fail("every site failed" + reason);
    return 3;
  }
  return 0;
}

// Lists the categories and the sites; the category is chosen as for search, and the selection
// SelectCategory makes decides the "searched" mark.
int RunSites(const CliOptions &options) {
  CliSession session;
  if (!session.Open(options)) return 3;
  core::TEngineList &list = session.Engines();
  const std::string category = CategoryToUse(session, options);
  session.Search().SelectCategory(category);

  struct Category {
    std::string key, name, hint;
  };
  std::vector<Category> categories;
  // Categories are kept in the order first seen, built-in before user, and a key found in both
  // lists appears once.
  auto addCategories = [&](const std::vector<std::string> &lines) {
    for (const auto &line : lines) {
      const std::string key(core::NameOfLine(line));
      if (std::any_of(categories.begin(), categories.end(),
                      [&](const Category &c) { return c.key == key; }))
        continue;
      const auto info = list.CategoryInfo(key);
      categories.push_back({key, info.Name, info.Hint});
    }
  };
  addCategories(list.Categories);
  addCategories(list.UserCategories);

  // A site's category keys are the value parts of its CategoryCodes lines.
  auto categoriesOf = [](const core::TEngine &e) {
    std::vector<std::string> keys;
    for (const auto &line : e.CategoryCodes) keys.emplace_back(core::ValueOfLine(line));
    return keys;
  };

  std::string out;
  if (options.format == OutputFormat::Json) {
    Json categoryArray = Json::array();
    for (const auto &c : categories)
      categoryArray.push_back(Json{{"key", c.key}, {"name", c.name}, {"hint", c.hint}});
    Json sites = Json::array();
    for (const core::TEngine *e : list.Engines)
      sites.push_back(Json{{"key", core::TEngineList::EngineKey(*e)},
                           {"caption", e->Caption},
                           {"categories", categoriesOf(*e)},
                           {"region", e->Region},
                           {"enabled", core::TEngineList::IsEnabled(*e)},
                           {"searched", list.IsSelected(*e)},
                           {"verified", e->Verified.empty() ? Json() : Json(e->Verified)}});
    // "problems" holds the same lines that the text form prints under "Not loaded".
    out = results::JsonDocumentText(Json{{"category", category},
                                         {"categories", std::move(categoryArray)},
                                         {"sites", std::move(sites)},
                                         {"problems", list.SiteProblems}});
  } else {
    out = "Categories:\n";
    for (const auto &c : categories)
      out += "  " + c.key + "\t" + c.name + (c.hint.empty() ? "" : " - " + c.hint) + "\n";
    out += "\nSites (category " + category + "; * = searched now):\n";
    for (core::TEngine *e : list.Engines) {
      std::string keys;
      for (const auto &k : categoriesOf(*e)) keys += (keys.empty() ? "" : ",") + k;
      out += std::string(list.IsSelected(*e) ? "* " : "  ") + core::TEngineList::EngineKey(*e) +
             "\t" + e->Caption + "\t[" + keys + "]\t" +
             (e->Region.empty() ? "(no region)" : e->Region) +
             (core::TEngineList::IsEnabled(*e) ? "" : "\t(switched off)") +
             // Rules never checked against a real answer of the service may miss its results.
             (e->Verified.empty() ? "\t(unverified)" : "") + "\n";
    }
    if (!list.SiteProblems.empty()) {
      out += "\nNot loaded:\n";
      for (const auto &problem : list.SiteProblems) out += "  " + problem + "\n";
    }
  }
  // The whole listing is written in one call, its size given explicitly.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// Needs no session: the output format comes from the output file's name, and an exception while
// reading the input becomes exit 1.
int RunConvert(const CliOptions &options) {
  OutputFormat format;
  if (!FormatForFileName(options.outputFile, format)) {
    Fail("convert writes .twf, .json, .csv, .htm or .html, not \"" + options.outputFile +
         "\" (try --help)");
    return 2;
  }
  results::tResultsList list(nullptr);
  try {
    results::OpenResultSet(list, options.inputFile, false);
  } catch (const std::exception &e) {
    Fail("cannot read \"" + options.inputFile + "\": " + e.what());
    return 1;
  }
  // A set cut short is refused unless --partial is given; with --partial a warning naming the
  // count (such as "40 results") goes to standard error and conversion goes on.
  if (list.LoadCutShort) {
    const std::string held = std::to_string(list.Count()) + " results";
    if (!options.partial) {
      Fail("\"" + options.inputFile + "\" ends before the result set closes (cut short; it holds " +
           held + "); nothing was written. Run again with --partial to convert what it holds.");
      return 1;
    }
    Fail("\"" + options.inputFile + "\" was cut short: converting the " + held + " it holds");
  }
  std::string error;
  // A converted file carries no engine reports, so an empty list is passed.
  if (!WriteResults(list, format, options.outputFile, {}, error)) {
    Fail(error);
    return 1;
  }
  return 0;
}

// Exits 1 when any site that was asked turns out broken; paused sites and sites without an example
// query do not count.
int RunCheckSites(const CliOptions &options) {
  CliSession session;
  if (!session.Open(options)) return 3;
  core::TEngineList &list = session.Engines();
  std::vector<core::TEngine *> wanted;
  if (options.engines.empty()) {
    wanted = list.Engines;
  } else {
    for (const auto &name : options.engines) {
      core::TEngine *e = list.FindEngine(name);
      if (!e) {
        Fail("no site \"" + name + "\" (trawler-cli sites lists them)");
        return 2;
      }
      // A site named twice (by key and by caption) is still checked once.
      if (std::find(wanted.begin(), wanted.end(), e) == wanted.end()) wanted.push_back(e);
    }
  }
  // A resting site is not asked (the search reports it paused), unless the user says so.
  list.IncludePaused = options.includePaused;
  // One search per category and example query, each site reading one page.
  std::map<std::pair<std::string, std::string>, std::vector<core::TEngine *>> groups;
  std::vector<core::TEngine *> untestable;
  for (core::TEngine *e : wanted) {
    // A site with no example query or no category is never searched; it is listed as skipped at
    // the end.
    if (e->Example.empty() || e->CategoryCodes.empty()) {
      untestable.push_back(e);
      continue;
    }
    // Sites that share their first category key and their example query share one search: A and B
    // with key X and example "weather" run together, C with "news" runs apart; std::map runs the
    // groups in key order.
    groups[{std::string(core::ValueOfLine(e->CategoryCodes.front())), e->Example}].push_back(e);
  }
  std::vector<EngineReport> all;
  // Every site reads its first page and pauses; a paused site has answered.
  session.Settings().PauseMode = core::pmPage;
  for (auto &[key, engines] : groups) {
    // Each group selects its category first, then the Checked flags are set to exactly the group's
    // sites.
    session.Search().SelectCategory(key.first);
    for (core::TEngine *e : list.Engines) {
      e->Checked = std::find(engines.begin(), engines.end(), e) != engines.end();
      // A site checked for what it returns is searched whatever region the user switched off.
      if (e->Checked && std::find(list.EnabledRegions.begin(), list.EnabledRegions.end(),
                                  e->Region) == list.EnabledRegions.end())
        list.EnabledRegions.push_back(e->Region);
    }
    // The result list is cleared so that one group's hits do not mix with the next group's.
    list.ResultList->Clear();
    // Each group gets its own reports, attached to the engines selected at this point, and not the
    // session's reports.
    EngineReports reports;
    reports.Attach(list, list.SelectedEngines());
    core::TSearchRequest request;
    request.Category = key.first;
    request.Words = key.second;
    RunSearchToEnd(session, std::move(request), reports);
    // The reports are copied out before the local EngineReports goes out of scope.
    for (auto &r : reports.Items()) all.push_back(r);
  }

  // Answered: the first page came with a 2xx status. Next page: after it the site had the
  // request for its second page ready (the search stopped it there).
  auto answered = [](const EngineReport &r) {
    // A site without an HTTP client counts as not answered.
    const platform::HttpClient *http = r.engine->Http.get();
    return http && http->StatusCode >= 200 && http->StatusCode < 300;
  };
  auto nextPage = [](const EngineReport &r) -> std::string {
    const platform::HttpClient *http = r.engine->Http.get();
    // An empty string means no next page: the site was not stopped at the Next stage, or it has no
    // client.
    return r.engine->Stage == core::tStage::Next && http ? http->Url : std::string();
  };
  bool broken = false;
  Json json = Json::array();
  for (auto &r : all) {
    // A site that rests was not asked: it is neither working nor broken now.
    const bool paused = r.state == EngineState::Skipped && r.engine->Resting.has_value();
    const bool ok = r.hits > 0 && r.state != EngineState::Error && r.state != EngineState::Skipped;
    broken |= !ok && !paused;
    const char *status = paused ? "paused" : ok ? "ok" : "broken";
    const std::string next = nextPage(r);
    if (options.format == OutputFormat::Json) {
      json.push_back(Json{{"key", r.key},
                          {"caption", r.caption},
                          {"status", status},
                          {"answered", answered(r)},
                          {"hits", r.hits},
                          {"next_page", next.empty() ? Json() : Json(next)},
                          {"ms", static_cast<long>(r.totalMs)},
                          {"error", r.error.empty() ? Json() : Json(r.error)}});
      continue;
    }
    if (paused) {
      // A paused site's line gives its error text in place of hits and times.
      std::printf("%-6s %s\t%s\t%s\n", status, r.key.c_str(), r.caption.c_str(), r.error.c_str());
      continue;
    }
    // Text writes BROKEN in capitals where JSON writes "broken".
    std::printf("%-6s %s\t%s\t%s\t%d hits\t%s\t%ld ms%s%s\n", ok ? "ok" : "BROKEN", r.key.c_str(),
                r.caption.c_str(), answered(r) ? "answered" : "no answer", r.hits,
                next.empty() ? "no next page" : "next page", static_cast<long>(r.totalMs),
                r.error.empty() ? "" : "\t", r.error.c_str());
  }
  for (core::TEngine *e : untestable) {
    if (options.format == OutputFormat::Json) {
      json.push_back(Json{{"key", core::TEngineList::EngineKey(*e)},
                          {"caption", e->Caption},
                          {"status", "skipped"},
                          {"answered", false},
                          {"hits", 0},
                          {"next_page", nullptr},
                          {"ms", 0},
                          {"error", "no example query"}});
      continue;
    }
    // Text writes "skip" where JSON writes "skipped".
    std::printf("%-6s %s\t%s\tno example query\n", "skip", core::TEngineList::EngineKey(*e).c_str(),
                e->Caption.c_str());
  }
  // Text lines are printed as they go; JSON is gathered and written once at the end.
  if (options.format == OutputFormat::Json)
    std::fputs(results::JsonDocumentText(Json{{"sites", std::move(json)}}).c_str(), stdout);
  return broken ? 1 : 0;
}

}  // namespace

namespace {

// A damaged settings store stops every command before it runs: nothing may read defaults
// from it as if they were the user's settings, or write into it. The user decides.
bool StoreIsSound(const CliOptions &options) {
  // An empty --profile opens the store in its default place.
  const auto opened = options.profileDir.empty()
                          ? std::make_unique<platform::RegistryStore>()
                          : std::make_unique<platform::RegistryStore>(options.profileDir);
  platform::RegistryStore &store = *opened;
  const platform::Hive hive = platform::Hive::CurrentUser;
  const std::string file = store.HiveFile(hive).string();
  // A usable store goes on and an unusable one stops; for a damaged store the user's options
  // decide below.
  switch (store.Check(hive)) {
    case platform::HiveState::Usable:
      return true;
    case platform::HiveState::Unusable:
      std::fprintf(stderr, "trawler-cli: cannot open the settings store %s: %s\n", file.c_str(),
                   store.Problem(hive).c_str());
      return false;
    case platform::HiveState::Damaged:
      break;
  }
  const std::string reason = store.Problem(hive);
  std::error_code ec;
  const bool backup = std::filesystem::is_regular_file(store.BackupFile(hive), ec);
  // --reset-store acts in every case and wins over --restore-backup, which acts only when a backup
  // file exists; otherwise the message below is printed.
  if (options.resetStore || (options.restoreBackup && backup)) {
    const std::filesystem::path aside =
        options.resetStore ? store.ResetHive(hive) : store.RestoreBackup(hive);
    // An empty path means the damaged store could not be set aside.
    if (aside.empty()) {
      std::fprintf(stderr, "trawler-cli: cannot replace the damaged settings store %s: %s\n",
                   file.c_str(), store.Problem(hive).c_str());
      return false;
    }
    std::fprintf(stderr,
                 "trawler-cli: the settings store %s was damaged (%s); it was kept as %s and %s\n",
                 file.c_str(), reason.c_str(), aside.string().c_str(),
                 options.resetStore ? "a fresh store was started"
                                    : "the backup from the last clean close put in its place");
    return true;
  }
  // --restore-backup is suggested only when a backup file exists.
  std::fprintf(
      stderr,
      "trawler-cli: the settings store %s is damaged (%s); nothing was read from it or "
      "written to it. Run again with --reset-store to keep it aside and start a fresh "
      "store%s.\n",
      file.c_str(), reason.c_str(),
      backup
          ? (", or with --restore-backup to go back to " + store.BackupFile(hive).string()).c_str()
          : "");
  return false;
}

}  // namespace

// The store check comes before every command, even convert, which opens no session; a command not
// in the switch ends with 2.
int RunCommand(const CliOptions &options) {
  if (!StoreIsSound(options)) return 1;
  switch (options.command) {
    case Command::Search:
      return RunSearch(options);
    case Command::Sites:
      return RunSites(options);
    case Command::Convert:
      return RunConvert(options);
    case Command::CheckSites:
      return RunCheckSites(options);
    case Command::ImportOpenSearch:
      return RunImportOpenSearch(options);
    case Command::BlackList:
      return RunBlackList(options);
    case Command::Saved:
      return RunSaved(options);
    case Command::Prefs:
      return RunPrefs(options);
    case Command::Extract:
      return RunExtract(options);
    case Command::Categories:
      return RunCategories(options);
    case Command::Config:
      return RunConfig(options);
    case Command::SitesSwitch:
      return RunSitesSwitch(options);
    case Command::SitesHealth:
      return RunSitesHealth(options);
    default:
      return 2;
  }
}

}  // namespace trawler::cli
