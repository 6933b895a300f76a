#pragma once
// trawler-cli categories: list the categories and change the user's own (add, rename,
// delete, add a site to one, take an added site out again), over the same stored state the
// desktop's category manager edits. And the quick searches a search may run by name.

#include <string>

#include "app/cli/cli_options.h"

namespace trawler::cli {

class CliSession;

int RunCategories(const CliOptions &options);

// A stored quick search, found by its title (exactly, else ignoring case).
struct QuickSearchChoice {
  std::string KeyPath;
  std::string Category;
  std::string Query;  // empty when the template keeps none
  int Match = 0;
};
bool FindQuickSearch(CliSession &session, const std::string &title, QuickSearchChoice &choice,
                     std::string &error);

}  // namespace trawler::cli
