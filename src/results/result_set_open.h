#pragma once

// Opening a result-set file: the one place that tells the two forms apart and reads a file
// for loading. A name whose extension is ".twr", in any letter case, is the older line
// format; every other name is the XML form (".twf"). The file is read once (its size
// checked before a byte is read) and parsed once.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "results/results_list.h"

namespace trawler::results {

class ParsedXmlSet;

enum class ResultSetFormat { Xml, Old };

ResultSetFormat ResultSetFormatOf(std::string_view fileName);

// What a full load of an XML file gives besides the results: the engine status lines and
// the search log (lines joined by CR LF). Empty for a merge and for the old format.
struct ResultSetLogs {
  std::string ServersLog;
  std::string Log;
};

// A result-set file read and parsed, not yet loaded into a list.
class ResultSetSource {
 public:
  // Bytes read or parsed so far, of the whole; called now and then on a large file. A
  // caller may end the opening by throwing from it.
  using Progress = std::function<void(std::size_t done, std::size_t total)>;

  // Reads and parses the file. Throws ResultSetError with the system's message when it
  // cannot be read, and "Bad file format" for an XML file that is no result set.
  explicit ResultSetSource(const std::string& fileName, const Progress& progress = {});
  ~ResultSetSource();
  ResultSetSource(const ResultSetSource&) = delete;
  ResultSetSource& operator=(const ResultSetSource&) = delete;

  const std::string& FileName() const { return FFileName; }
  ResultSetFormat Format() const { return FFormat; }

  // Loads the set into the list, in full or merged into what it holds (see LoadFromFile
  // and LoadOldText for what each form takes). May be called more than once.
  ResultSetLogs LoadInto(tResultsList& list, bool merge) const;

 private:
  std::string FFileName;
  ResultSetFormat FFormat;
  std::string FOldContent;  // the old format's lines, read when loaded
  std::unique_ptr<ParsedXmlSet> FXml;
};

// Reads, parses and loads in one step.
ResultSetLogs OpenResultSet(tResultsList& list, const std::string& fileName, bool merge);

}  // namespace trawler::results
