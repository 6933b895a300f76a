#pragma once
#include "app/cli/cli_options.h"

namespace trawler::cli {

// import-opensearch FILE-OR-URL [-o FILE]: reads an OpenSearch description from a file or
// an http(s) address and writes the site file for its RSS or Atom results to FILE, or to
// standard output. Returns the exit code: 0 written, 1 the description could not be read
// or used or the file not written.
int RunImportOpenSearch(const CliOptions &options);

}  // namespace trawler::cli
