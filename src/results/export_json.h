#pragma once

// The result set as one UTF-8 JSON document, for scripts and other tools:
//   { "query", "category", "match_mode", "search_date",
//     "results": [ { "title", "url", "other_urls", "engines": [{"key","title"}],
//                    "date", "relevance", "description", "check_state",
//                    "deleted", "link_check": { "code", "reason",
//                    "content_type", "size", "server" } } ] }
// Dates are ISO 8601 local times with their UTC offset, or null when there
// is none; descriptions are plain text. Every value is written by the JSON
// library; each result stands on a line of its own.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "results/export_scope.h"
#include "results/results_list.h"
#include "support/text/dates.h"

namespace trawler::results {

// A whole document as trawler-cli prints its listings, in the export's layout: compact, each
// element of an array (at the top, or a member of the top object) on a line of its own,
// invalid UTF-8 as U+FFFD, ending with a newline.
std::string JsonDocumentText(const nlohmann::ordered_json& document);

// Members a caller adds after "results" (trawler-cli adds its engine reports); an array
// value stands one element a line, like the results.
using JsonMembers = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

// "2001-03-05T14:30:00+01:00"; empty for no date (0).
std::string IsoDateTime(text::TDateTime value);

// The document with the results in scope, and the extra members.
std::string JsonExportText(const tResultsList& list, const ExportScope& scope,
                           const JsonMembers& extra = {});
// The document with the results the list shows (all, or the selected ones).
std::string JsonExportText(const tResultsList& list, bool all);

// Writes the document of the results in scope as fileName (replacing it
// through a temporary file). OnSaveProgress as for every export. Throws
// ResultSetError.
void ExportJson(tResultsList& list, const ExportScope& scope, const std::string& fileName,
                const JsonMembers& extra = {});
// The same for the results the list shows (all, or the selected ones).
void ExportJson(tResultsList& list, const std::string& fileName, bool all);

}  // namespace trawler::results
