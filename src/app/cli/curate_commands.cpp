#include "app/cli/curate_commands.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/cli/cli_fail.h"
#include "context/program_context.h"
#include "platform/registry.h"
#include "results/domain_preferences.h"
#include "results/export_json.h"
#include "results/result_set_file.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "support/text/dates.h"

namespace trawler::cli {

namespace {

using Json = nlohmann::ordered_json;

// ": why" when the store knows why its last operation failed.
std::string StoreReason(platform::RegistryStore &store) {
  const std::string reason = store.Problem(platform::Hive::CurrentUser);
  return reason.empty() ? std::string() : ": " + reason;
}

std::shared_ptr<platform::RegistryStore> OpenStore(const CliOptions &options) {
  return context::OpenStore(options.profileDir);
}

void PrintList(const results::tUrlList &list, bool json) {
  if (json) {
    Json entries = Json::array();
    for (int i = 0; i < list.Count(); ++i)
      entries.push_back(Json{{"url", list.Items(i)->Url()}, {"checked", list.Items(i)->Checked()}});
    std::fputs(results::JsonDocumentText(entries).c_str(), stdout);
    return;
  }
  for (int i = 0; i < list.Count(); ++i)
    std::printf("%s\t%s\n", list.Items(i)->Checked() ? "on" : "off", list.Items(i)->Url().c_str());
}

// Applies the action to the shown list; false when an address to remove is not there.
bool Change(results::tResultsList &results, bool permanent, const CliOptions &options) {
  results::tUrlList &list = permanent ? results.PermanentBlackList() : results.TemporaryBlackList();
  bool allFound = true;
  results.ChangeBlackLists([&] {
    if (options.action == "clear") {
      list.Clear();
    } else if (options.action == "add") {
      for (const std::string &url : options.actionArgs) results.AddBlack(url, true, permanent);
    } else if (options.action == "remove") {
      for (const std::string &url : options.actionArgs) {
        results::tUrlItem *entry = list.FindIgnoringCase(url);
        if (!entry) {
          Fail("\"" + url + "\" is not in the " +
               std::string(permanent ? "permanent" : "temporary") + " black list");
          allFound = false;
          continue;
        }
        list.Delete(list.IndexOf(entry));
      }
    }
  });
  return allFound;
}

int TemporaryList(const CliOptions &options) {
  results::tResultsList results;
  results::ResultSetLogs logs;
  try {
    logs = results::OpenResultSet(results, options.temporaryFile, false);
  } catch (const std::exception &error) {
    Fail("cannot read \"" + options.temporaryFile + "\": " + error.what());
    return 1;
  }
  if (options.action == "list") {
    PrintList(results.TemporaryBlackList(), options.format == OutputFormat::Json);
    return 0;
  }
  // The old form holds no black list and is never written: writing the set back would
  // put XML under a name the old reader opens.
  if (results::ResultSetFormatOf(options.temporaryFile) == results::ResultSetFormat::Old) {
    Fail("\"" + options.temporaryFile +
         "\" is an old result set, which is read but never written; convert it to .twf first");
    return 1;
  }
  const bool allFound = Change(results, false, options);
  try {
    results::SaveToFile(results, options.temporaryFile, logs.Log, true, results.Plain, false,
                        logs.ServersLog);
  } catch (const std::exception &error) {
    Fail("cannot write \"" + options.temporaryFile + "\": " + error.what());
    return 1;
  }
  return allFound ? 0 : 1;
}

}  // namespace

int RunBlackList(const CliOptions &options) {
  if (!options.temporaryFile.empty()) return TemporaryList(options);
  auto store = OpenStore(options);
  results::tResultsList results;
  results.LoadBlackList(*store);
  {
    platform::RegKey probe(*store);
    if (!probe.OpenKey(results::tResultsList::kBlackListKey, false)) {
      Fail("cannot read the black list from the settings store in " + store->Directory().string() +
           StoreReason(*store));
      return 1;
    }
  }
  if (options.action == "list") {
    PrintList(results.PermanentBlackList(), options.format == OutputFormat::Json);
    return 0;
  }
  const bool allFound = Change(results, true, options);
  if (!results.SaveBlackList()) {
    Fail("cannot write the black list to the settings store in " + store->Directory().string() +
         StoreReason(*store) + "; nothing was changed");
    return 1;
  }
  return allFound ? 0 : 1;
}

int RunPrefs(const CliOptions &options) {
  auto store = OpenStore(options);
  results::tDomainPreferences prefs;
  if (!prefs.Load(*store)) {
    Fail("cannot read the domain preferences from the settings store in " +
         store->Directory().string());
    return 1;
  }
  if (options.action == "list") {
    const bool json = options.format == OutputFormat::Json;
    std::string out;
    Json entries = Json::array();
    for (const auto &item : prefs.Items()) {
      const std::string factor = results::FormatPreferenceFactor(item.Factor);
      if (json)
        entries.push_back(Json{{"mask", item.Mask}, {"factor", item.Factor}});
      else
        out += item.Mask + "\t" + factor + "\n";
    }
    if (json) out = results::JsonDocumentText(entries);
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  const std::string &mask = options.actionArgs.front();
  if (options.action == "add") {
    const double factor = *results::ParsePreferenceFactor(options.actionArgs[1]);
    if (!prefs.Set(*store, mask, factor)) {
      Fail("cannot write the domain preferences to the settings store in " +
           store->Directory().string());
      return 1;
    }
    return 0;
  }
  if (!prefs.Remove(*store, mask)) {
    Fail("\"" + mask + "\" is not among the domain preferences, or the store could not be written");
    return 1;
  }
  return 0;
}

int RunSaved(const CliOptions &options) {
  auto store = OpenStore(options);
  results::tUPResultsList catalogue(*store);
  catalogue.Load();
  const bool json = options.format == OutputFormat::Json;
  if (options.action == "list") {
    std::string out;
    Json entries = Json::array();
    for (int i = 0; i < catalogue.Count(); ++i) {
      const results::tUPResult &item = *catalogue.Items(i);
      const std::string date = item.Date > 0 ? results::IsoDateTime(item.Date) : std::string();
      if (json) {
        entries.push_back(Json{{"file", item.FileName},
                               {"keywords", item.Keywords},
                               {"category", item.Category},
                               {"date", date.empty() ? Json() : Json(date)},
                               {"count", item.Count}});
      } else {
        out += item.FileName + "\t" + item.Keywords + "\t" + item.Category + "\t" + date + "\t" +
               std::to_string(item.Count) + "\n";
      }
    }
    if (json) out = results::JsonDocumentText(entries);
    std::fputs(out.c_str(), stdout);
    return 0;
  }
  const std::string &path = options.actionArgs.front();
  if (options.action == "scan") {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
      Fail("\"" + path + "\" is not a folder");
      return 1;
    }
    const int before = catalogue.Count();
    const std::vector<results::tScanError> errors = catalogue.ScanFolder(path);
    for (const results::tScanError &error : errors)
      Fail("cannot read \"" + error.FileName + "\": " + error.Message);
    std::printf("%d result sets added\n", catalogue.Count() - before);
    return errors.empty() ? 0 : 1;
  }
  // remove
  const std::string file = std::filesystem::absolute(path).lexically_normal().string();
  if (!catalogue.FindItem(file)) {
    Fail("\"" + file + "\" is not in the catalogue (trawler-cli saved list shows it)");
    return 1;
  }
  try {
    catalogue.DeleteResultFile(file);
  } catch (const std::filesystem::filesystem_error &error) {
    Fail("cannot delete \"" + file + "\": " + error.code().message());
    return 1;
  }
  return 0;
}

}  // namespace trawler::cli
