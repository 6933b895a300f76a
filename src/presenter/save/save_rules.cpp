/*
 * Widget-free rules of the export dialog: mapping a list index to an output type, the file dialog
 * setup for each type, which options each type shows, and the file names offered. DefaultSaveName
 * gives the starting name, ProposedFileName fits it to the chosen type, and WithDefaultExtension
 * completes the name the user picked.
 */
#include "presenter/save/save_rules.h"

#include <filesystem>

#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "support/text/file_name_chars.h"

namespace trawler::presenter {

// An index outside 0 to kSaveOutputCount-1, such as -1 or 5, falls back to Internal.
SaveOutput SaveOutputAt(int index) {
  return index >= 0 && index < kSaveOutputCount ? static_cast<SaveOutput>(index)
                                                : SaveOutput::Internal;
}

// The result-set file and CSV skip the overwrite prompt when appending, since an append is meant
// to write into an existing file. HTML and JSON always prompt. Favorites gets an empty choice and
// no prompt.
SaveFileChoice FileChoiceFor(SaveOutput output, bool append, const lang::tALanglist &lang) {
  switch (output) {
    case SaveOutput::Internal:
      return {lang.MessageText(lang::kMsgResultSetFiles) + " (*.twf)", ".twf", !append};
    case SaveOutput::Html:
      return {lang.MessageText(lang::kMsgHtmlFiles) + " (*.htm *.html)", ".htm", true};
    case SaveOutput::Csv:
      return {lang.MessageText(lang::kMsgCsvFiles) + " (*.csv)", ".csv", !append};
    case SaveOutput::Json:
      return {lang.MessageText(lang::kMsgJsonFiles) + " (*.json)", ".json", true};
    case SaveOutput::Favorites:
      break;
  }
  return {{}, {}, false};
}

bool OffersPlainText(SaveOutput output) {
  return output == SaveOutput::Internal || output == SaveOutput::Html;
}

bool OffersOverwriteMode(SaveOutput output) {
  return output == SaveOutput::Internal || output == SaveOutput::Csv;
}

std::string DefaultSaveName(const std::string &fileName, const std::string &lastSaveDir,
                            const std::string &query) {
  if (!fileName.empty()) return fileName;
  std::string folder = lastSaveDir;
  // "/home/x" becomes "/home/x/". An empty folder stays empty, so the name is the query alone.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + text::FileNameFromText(query);
}

std::string ProposedFileName(const std::string &defaultName, std::string_view extension,
                             bool defaultNameExists) {
  const std::filesystem::path name(defaultName);
  // A name that already ends in the extension (a set's own ".twf" file that was removed
  // since) keeps it rather than getting it twice.
  if (text::SameTextIgnoreCase(name.extension().string(), extension)) return defaultName;
  if (!defaultNameExists) return defaultName + std::string(extension);
  return std::filesystem::path(defaultName).replace_extension(extension).string();
}

std::string WithDefaultExtension(const std::string &chosen, std::string_view extension) {
  // "report" becomes "report.csv", while "report.txt" and an empty name are returned unchanged.
  if (chosen.empty() || std::filesystem::path(chosen).has_extension()) return chosen;
  return chosen + std::string(extension);
}

bool SaveGoesInPlace(const std::string &listFileName, const std::string &ownFile,
                     bool listFileExists) {
  // An empty list file name never matches, so a set that has no file of its own always asks for a
  // name.
  return listFileExists && !listFileName.empty() && listFileName == ownFile;
}

}  // namespace trawler::presenter
