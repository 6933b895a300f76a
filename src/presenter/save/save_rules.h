#pragma once
// The rules of the export dialog that need no widget: its output types, the file filter,
// extension and overwrite prompt of each, which options each shows, the name the dialog
// proposes, and when Save may write to the set's file without asking.

#include <string>
#include <string_view>

#include "support/lang/lang_list.h"

namespace trawler::presenter {

// The output types in the order the dialog lists them.
enum class SaveOutput { Internal = 0, Html = 1, Csv = 2, Favorites = 3, Json = 4 };
inline constexpr int kSaveOutputCount = 5;

SaveOutput SaveOutputAt(int index);

struct SaveFileChoice {
  std::string Filter;     // "Name (*.ext)" entries separated by ";;"
  std::string Extension;  // ".twf": proposed, and added to a chosen name without one
  bool OverwritePrompt;   // the file dialog asks before it names an existing file
};

// The file dialog of a branch (none for Favorites, which chooses a folder); the filter names
// the kind of file in the user's language.
SaveFileChoice FileChoiceFor(SaveOutput output, bool append, const lang::tALanglist &lang);

// "Plain Text" is offered for the result-set file and HTML; "Overwrite mode" for the
// result-set file and CSV, the two forms a save can add to.
bool OffersPlainText(SaveOutput output);
bool OffersOverwriteMode(SaveOutput output);

// The name the dialog starts from: the set's own file when it has one, else the folder of
// the last save and the query with the characters no file name may hold replaced by "_".
std::string DefaultSaveName(const std::string &fileName, const std::string &lastSaveDir,
                            const std::string &query);

// The name a branch proposes: the default name with its extension changed to the branch's
// when a file of the default name exists, else with the extension added.
std::string ProposedFileName(const std::string &defaultName, std::string_view extension,
                             bool defaultNameExists);

// A chosen name without an extension gets the branch's.
std::string WithDefaultExtension(const std::string &chosen, std::string_view extension);

// Save writes to the list's file without a dialog only when that file exists and is the
// one this set was loaded from or last saved to in the program's own format. A set read
// from an old ".twr" file carries the ".twf" name it would be saved under; a file of that
// name may be another set, so Save then asks like Save As.
bool SaveGoesInPlace(const std::string &listFileName, const std::string &ownFile,
                     bool listFileExists);

}  // namespace trawler::presenter
