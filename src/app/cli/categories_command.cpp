#include "app/cli/categories_command.h"

#include <cstdio>

#include "app/cli/cli_fail.h"
#include "app/cli/cli_session.h"
#include "core/categories.h"
#include "core/engine_list.h"
#include "core/name_value_list.h"
#include "presenter/categories/category_rules.h"
#include "presenter/categories/quick_search.h"
#include "support/quickmenu/quick_menu.h"
#include "support/text/case_folding.h"

namespace trawler::cli {

namespace {

// The category a user names: its key, else its name ignoring case; empty when none.
std::string CategoryKeyOf(const core::TEngineList &list, const std::string &name) {
  if (list.CategoryExists(name)) return name;
  for (const auto *lines : {&list.UserCategories, &list.Categories})
    for (const std::string &line : *lines) {
      const std::string key(core::NameOfLine(line));
      if (text::SameTextIgnoreCase(list.CategoryInfo(key).Name, name)) return key;
    }
  return {};
}

int List(core::TEngineList &list) {
  const auto print = [&list](const std::string &key, bool own) {
    int sites = 0;
    for (const core::TEngine *engine : list.Engines)
      if (core::TEngineList::IsEnabled(*engine) && !core::EngineCode(*engine, key).empty()) ++sites;
    std::printf("%s\t%s\t%d sites\t%s\n", key.c_str(), own ? "user" : "built-in", sites,
                list.CategoryInfo(key).Name.c_str());
  };
  for (const std::string &line : list.Categories) print(std::string(core::NameOfLine(line)), false);
  for (const std::string &line : list.UserCategories)
    print(std::string(core::NameOfLine(line)), true);
  return 0;
}

}  // namespace

int RunCategories(const CliOptions &options) {
  CliSession session;
  if (!session.Open(options)) return 3;
  core::TEngineList &list = session.Engines();
  const std::vector<std::string> &args = options.categoryArgs;
  const std::string &action = args.at(0);
  if (action == "list") return List(list);
  if (action == "add") {
    const std::string key = list.AddUserCategory(args[1]);
    if (key.empty()) {
      const std::string reason = list.Registry().Problem(platform::Hive::CurrentUser);
      return Fail(reason.empty() ? "no free key for another category"
                                 : "cannot write the category to the settings store: " + reason,
                  1);
    }
    std::printf("%s\n", key.c_str());
    return 0;
  }
  const std::string key = CategoryKeyOf(list, args[1]);
  if (key.empty()) return Fail("no category \"" + args[1] + "\" (categories list shows them)", 2);
  const bool own = presenter::IsUserCategoryKey(key) && !list.IsBuiltInCategory(key);
  if (action == "rename" || action == "delete") {
    if (!own)
      return Fail("category \"" + args[1] + "\" comes with the sites and stays as it is", 2);
    if (action == "rename") {
      if (!list.RenameUserCategory(key, args[2]))
        return Fail("cannot write the category to the settings store: " +
                        list.Registry().Problem(platform::Hive::CurrentUser),
                    1);
    } else {
      list.DeleteUserCategory(key);
      if (list.CategoryExists(key)) return Fail("could not delete category \"" + key + "\"", 1);
    }
    return 0;
  }
  core::TEngine *engine = list.FindEngine(args[2]);
  if (!engine) return Fail("no site \"" + args[2] + "\" (trawler-cli sites lists them)", 2);
  if (action == "add-site") {
    if (!core::EngineCode(*engine, key).empty())
      return Fail("site \"" + args[2] + "\" serves category \"" + key + "\" already", 1);
    // The site serves the new category as it serves the one named, else its first own.
    std::string source = args.size() > 3 ? CategoryKeyOf(list, args[3]) : std::string();
    if (source.empty() && args.size() > 3)
      return Fail("no category \"" + args[3] + "\" (categories list shows them)", 2);
    if (source.empty() && !engine->CategoryCodes.empty())
      source = std::string(core::ValueOfLine(engine->CategoryCodes.front()));
    if (core::EngineCategoryKey(*engine, source).empty())
      return Fail("site \"" + args[2] + "\" does not serve category \"" + source + "\"", 2);
    list.AddSiteToCategory(key, core::TEngineList::EngineKey(*engine), source);
    return core::EngineCode(*engine, key).empty() ? Fail("could not add the site", 1) : 0;
  }
  // remove-site
  if (!list.RemoveSiteFromCategory(key, core::TEngineList::EngineKey(*engine)))
    return Fail("site \"" + args[2] + "\" serves category \"" + key +
                    "\" by its own description and stays in it",
                1);
  return 0;
}

bool FindQuickSearch(CliSession &session, const std::string &title, QuickSearchChoice &choice,
                     std::string &error) {
  quickmenu::tQMList &templates = session.Context().QuickMenu();
  templates.Reload();
  quickmenu::tQMItem *item = templates.FindTemplate(title);
  for (int i = 0; !item && i < templates.Count(); ++i)
    if (text::SameTextIgnoreCase(templates.Items(i)->Title(), title)) item = templates.Items(i);
  if (!item) {
    error = "no quick search \"" + title + "\"";
    return false;
  }
  choice.KeyPath = item->KeyPath();
  choice.Category = item->Category();
  if (const auto values =
          presenter::ReadQuickSearchValues(session.Engines().Registry(), choice.KeyPath)) {
    choice.Query = values->Query;
    choice.Match = values->Match;
  }
  return true;
}

}  // namespace trawler::cli
