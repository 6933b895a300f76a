#pragma once
// Writing the results in one of the export forms: the result-set file, HTML, CSV, JSON or
// one shortcut file per result. One request describes every export, made by the export
// dialog and by trawler-cli alike. Every file is written through a temporary file that
// replaces the target when complete, so a failed export leaves the previous file as it was
// (an existing file is never deleted before the new one is complete).

#include <string>
#include <vector>

#include "presenter/save/save_rules.h"
#include "results/export_json.h"

namespace trawler::results {
class tResultsList;
class tUPResultsList;
class tUrlResult;
}  // namespace trawler::results

namespace trawler::presenter {

// HTML, CSV, JSON and shortcut files hold what the result view shows, in the view's order:
// a result the user deleted (or a black list deleted) is not written. The result-set file
// keeps every result with its marks.
struct ExportRequest {
  SaveOutput Output = SaveOutput::Internal;
  std::string Target;  // the file; for Favorites the folder
  bool All = true;     // every result (of those shown), else the selected ones
  bool Plain = false;  // descriptions as plain text
  bool Append = false;
  std::string Log;         // the search log, for the result-set file
  std::string ServersLog;  // the Engines rows, for the result-set file
  // The searched category as its user knows it (the HTML page names it); empty: its key.
  std::string CategoryName;
  // The results of the view's rows, top first: the order the exports write in. Empty: the
  // list's order.
  std::vector<const results::tUrlResult *> ViewOrder;
  // Members added to a JSON document after its results (trawler-cli's engine reports).
  results::JsonMembers JsonExtra;
};

enum class ExportStatus {
  Written,
  CannotReplace,  // an existing file could not be replaced (message 8)
  CannotCreate,   // a new file could not be made (message 38)
  Failed,         // anything else, say appending to a file that is no result set
};

struct ExportOutcome {
  ExportStatus Status = ExportStatus::Written;
  std::string Reason;  // the system's message, or the reader's
};

// Writes the export. A result-set file saved whole (every result, not appended) becomes
// the list's FileName and marks it saved; a part of the set or an append leaves FileName
// and Saved as they were, since the set as a whole is not in that file. On failure the
// list is unchanged.
ExportOutcome RunExport(results::tResultsList &list, const ExportRequest &request);

// The text an HTML, CSV or JSON export writes into a new file, for a stream rather than a
// file (trawler-cli's standard output): CSV with its header but without the byte order
// mark a file gets. Target, Append and the logs are not used; empty for the other forms.
std::string ExportText(const results::tResultsList &list, const ExportRequest &request);

// The catalogue's item for a result-set file takes the facts of the set the file now
// holds (category, query, search date, number of results not deleted) and is stored; an
// item is made when the catalogue has none. The facts are the list's when the list is that
// file's set, else read from the file (after an append). False when the file cannot be read.
bool RecordSavedSet(results::tUPResultsList &catalogue, results::tResultsList &list,
                    const std::string &file);

}  // namespace trawler::presenter
