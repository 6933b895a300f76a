#pragma once
// The result list written in the format trawler-cli was asked for. The text, JSON, CSV and
// HTML forms hold the results the list shows, in list order: a result marked deleted (by the
// user or by a black list) in a result-set file is left out. The result-set file (.twf) keeps
// every result with its marks.

#include <string>
#include <vector>

#include "app/cli/cli_options.h"
#include "core/engine_report.h"
#include "results/results_list.h"

namespace trawler::cli {

using core::EngineReport;
using core::EngineReports;
using core::EngineState;
using core::StateName;

// One block per result: title, address, engines, date, relevance, description on one line.
std::string ResultsAsText(results::tResultsList &list);

// Writes the list to `file` (standard output when empty) in `format`: text for a terminal,
// or one of the exports (JSON with the engine reports added; an HTML page names the category
// searched by categoryName, else by its key); false with a reason.
bool WriteResults(results::tResultsList &list, OutputFormat format, const std::string &file,
                  const std::vector<EngineReport> &engines, std::string &error,
                  const std::string &categoryName = {});

// The format a file name's extension names (.twf .json .csv .htm .html), if any.
bool FormatForFileName(const std::string &file, OutputFormat &format);

}  // namespace trawler::cli
