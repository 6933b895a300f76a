/*
 * RunExport writes the list in one export form and turns any failure into an ExportStatus with the
 * reader's or the system's message. Favorites goes to a folder check and then to shortcut writing.
 * Every other form first refuses a folder as the target, then WriteFile switches to the writer for
 * that form. The HTML, CSV, JSON and shortcut writers all take their rows from Scope, so they
 * agree on which results are written. ExportText builds the same HTML, CSV or JSON text as a
 * string, and RecordSavedSet brings the catalogue's item for a saved file up to date.
 */
#include "presenter/save/export_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>

#include "results/export_csv.h"
#include "results/export_html.h"
#include "results/export_json.h"
#include "results/export_scope.h"
#include "results/result_set_file.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "results/waymark.h"

namespace trawler::presenter {

namespace {

// Tells an append whether the CSV header is still missing: a file that does not exist or has zero
// bytes has no header yet. The error_code overloads do not throw, and a failed existence check
// counts as a missing file.
bool IsEmptyOrMissing(const std::string &file) {
  std::error_code ec;
  return !std::filesystem::exists(file, ec) || std::filesystem::file_size(file, ec) == 0;
}

// The results to write: every shown result or only the selected ones, in ViewOrder's order.
results::ExportScope Scope(const results::tResultsList &list, const ExportRequest &request) {
  return results::ShownResults(list, request.All, request.ViewOrder);
}

ExportOutcome ExportShortcutsInto(results::tResultsList &list, const ExportRequest &request) {
  // The writer passes over a result it cannot write, so a folder it cannot write into at
  // all is caught here, or the export would report success with nothing written.
  std::error_code ec;
  // is_directory with an error code gives false for a missing path as well, so a missing folder is
  // reported as ENOTDIR under CannotCreate.
  if (!std::filesystem::is_directory(request.Target, ec))
    return {ExportStatus::CannotCreate, std::strerror(ENOTDIR)};
  // The effective user decides, as it does for the writes themselves.
  if (::faccessat(AT_FDCWD, request.Target.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return {ExportStatus::CannotCreate, std::strerror(errno)};
  // The outcome stays at its default, Written, once the writer returns.
  results::ExportShortcuts(list, Scope(list, request), request.Target);
  return {};
}

void WriteFile(results::tResultsList &list, const ExportRequest &request) {
  switch (request.Output) {
    case SaveOutput::Internal: {
      // The name and the saved state are read before SaveToFile so they can be put back below when
      // the file does not hold the whole set.
      const std::string fileName = list.FileName;
      const bool saved = list.Saved();
      results::SaveToFile(list, request.Target, request.Log, request.All, request.Plain,
                          request.Append, request.ServersLog);
      // For example, All=true and Append=false keep what SaveToFile set. All=false, or any append,
      // restores the old name and, for a list that was unsaved, marks it changed again.
      if (!request.All && !request.Append) {
        list.FileName = fileName;
        if (!saved) list.ResultsChanged();
      }
      return;
    }
    case SaveOutput::Html:
      results::ExportHtml(list, Scope(list, request), request.Target, request.Plain, false,
                          request.CategoryName);
      return;
    case SaveOutput::Csv: {
      // Append=false always writes the header. An append to a missing or empty file writes it too.
      // An append to a file that already holds rows does not.
      const bool header = !request.Append || IsEmptyOrMissing(request.Target);
      results::ExportCsv(list, Scope(list, request), request.Target, header, request.Append);
      return;
    }
    case SaveOutput::Json:
      results::ExportJson(list, Scope(list, request), request.Target, request.JsonExtra);
      return;
    // RunExport sends Favorites to ExportShortcutsInto before it would reach WriteFile, so this
    // case writes nothing.
    case SaveOutput::Favorites:
      return;
  }
}

}  // namespace

ExportOutcome RunExport(results::tResultsList &list, const ExportRequest &request) {
  if (request.Output == SaveOutput::Favorites) return ExportShortcutsInto(list, request);
  std::error_code ec;
  // Read before writing, so a failure can tell replacing an existing file (CannotReplace) from
  // making a new one (CannotCreate).
  const bool existed = std::filesystem::exists(request.Target, ec);
  if (std::filesystem::is_directory(request.Target, ec))
    return {ExportStatus::CannotReplace, std::strerror(EISDIR)};
  try {
    WriteFile(list, request);
  } catch (const results::ResultSetError &error) {
    // A file in the wrong format is not a create or replace problem, for example an append to a
    // file that is no result set, so it is reported as Failed.
    if (std::string(error.what()) == results::kBadFileFormat)
      return {ExportStatus::Failed, error.what()};
    return {existed ? ExportStatus::CannotReplace : ExportStatus::CannotCreate, error.what()};
  } catch (const std::exception &error) {
    return {ExportStatus::Failed, error.what()};
  }
  return {};
}

std::string ExportText(const results::tResultsList &list, const ExportRequest &request) {
  switch (request.Output) {
    case SaveOutput::Html:
      return results::HtmlExportText(list, Scope(list, request), request.Plain,
                                     request.CategoryName);
    case SaveOutput::Csv:
      // The header line ends in CRLF before the rows, so the text reads like a new CSV file.
      return std::string(results::kCsvHeader) + "\r\n" +
             results::CsvExportLines(list, Scope(list, request));
    case SaveOutput::Json:
      return results::JsonExportText(list, Scope(list, request), request.JsonExtra);
    case SaveOutput::Internal:
    case SaveOutput::Favorites:
      break;
  }
  return {};
}

// The catalogue entry is left untouched when the file cannot be opened, and the result is false.
bool RecordSavedSet(results::tUPResultsList &catalogue, results::tResultsList &list,
                    const std::string &file) {
  results::tResultsList fileSet;
  results::tResultsList *facts = &list;
  // The list's own facts are used only when the list is this file's set and is saved. After a
  // partial save or an append the file's content differs from the list, so the file is read back.
  if (list.FileName != file || !list.Saved()) {
    try {
      results::OpenResultSet(fileSet, file, false);
    } catch (const std::exception &) {
      return false;
    }
    facts = &fileSet;
  }
  // The item is filled before it is stored, and it is not touched after SaveItem.
  results::tUPResult &item = catalogue.FindOrAddItem(file);
  results::DescribeSavedSet(item, *facts);
  catalogue.SaveItem(item);  // may free item
  return true;
}

}  // namespace trawler::presenter
