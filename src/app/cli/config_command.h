#pragma once
#include "app/cli/cli_options.h"

namespace trawler::cli {

// config list | get NAME | set NAME VALUE: the settings store from a terminal, with the
// ranges of the options dialog. A name the store does not know, or a value of the wrong kind
// or out of range, writes nothing and returns 2; a store that cannot take the change 1.
int RunConfig(const CliOptions &options);

// sites enable|disable KEY|FILE-ID: switches a site (its engine key, id or caption) or a
// whole site file on or off for every later search, as the options dialog does. 2 when
// nothing of that name is loaded.
int RunSitesSwitch(const CliOptions &options);

}  // namespace trawler::cli
