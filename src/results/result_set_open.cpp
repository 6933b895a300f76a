/*
 * Picks a file's form from its extension, reads the file once within the size limit, and at
 * construction either keeps the old format's text or parses the XML. Because of that, LoadInto can
 * run several times without reading the file again. Only an XML load fills the returned logs.
 */
#include "results/result_set_open.h"

#include <utility>

#include "results/old_format_loader.h"
#include "results/result_set_loader.h"
#include "results/result_set_text.h"
#include "support/text/case_folding.h"

namespace trawler::results {

ResultSetFormat ResultSetFormatOf(std::string_view fileName) {
  constexpr std::string_view kOld = ".twr";
  // Compares the last four characters ignoring case, so "set.TWR" is old. A name shorter than the
  // extension is XML.
  const bool old = fileName.size() >= kOld.size() &&
                   text::SameTextIgnoreCase(fileName.substr(fileName.size() - kOld.size()), kOld);
  return old ? ResultSetFormat::Old : ResultSetFormat::Xml;
}

ResultSetSource::ResultSetSource(const std::string& fileName, const Progress& progress)
    : FFileName(fileName), FFormat(ResultSetFormatOf(fileName)) {
  std::string content = ReadFileForLoad(fileName, kMaxResultSetFileSize);
  // The first report comes after the whole file is read, with the byte count of its text as the
  // total.
  if (progress) progress(0, content.size());
  if (FFormat == ResultSetFormat::Old)
    FOldContent = std::move(content);
  else
    FXml = std::make_unique<ParsedXmlSet>(std::move(content), progress);
}

ResultSetSource::~ResultSetSource() = default;

// The old form leaves both logs empty.
ResultSetLogs ResultSetSource::LoadInto(tResultsList& list, bool merge) const {
  ResultSetLogs logs;
  if (FXml)
    FXml->LoadInto(list, FFileName, merge, logs.ServersLog, logs.Log);
  else
    LoadOldText(list, FOldContent, FFileName, merge);
  return logs;
}

ResultSetLogs OpenResultSet(tResultsList& list, const std::string& fileName, bool merge) {
  return ResultSetSource(fileName).LoadInto(list, merge);
}

}  // namespace trawler::results
