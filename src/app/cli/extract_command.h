#pragma once
#include "app/cli/cli_options.h"

namespace trawler::cli {

// extract FILE (--template NAME | --regex RE) [--source title,url,description]: reads a
// result set and writes every match of the expression in the chosen texts once (ignoring
// case), one a line, or as JSON. Returns the exit code: 0 done (also with no match), 1 the
// file could not be read or written, or the expression is malformed or ran into the
// engine's limits, 2 no template of that name.
int RunExtract(const CliOptions &options);

}  // namespace trawler::cli
