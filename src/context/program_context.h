#pragma once
// ProgramContext: the running program below its front ends. The desktop window and
// trawler-cli open one each and build none of its parts themselves: the settings store,
// the settings, the language packs, the link checker, the engine list (with its result
// list), the search session, the saved-results catalogue and the quick-search menu, all on
// the event loop the front end brings.
//
// Both front ends load the sites through LoadSites, so they search the same sites (the
// user's folder over the shipped one, file by file) and name themselves the same way.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/secret_service.h"
#include "support/lang/lang_list.h"
#include "support/settings/defaults_list.h"

namespace trawler::core {
class TEngineList;
class TSearchSession;
}  // namespace trawler::core
namespace trawler::quickmenu {
class tQMList;
}
namespace trawler::results {
class tListSearchBot;
class tUPResultsList;
}  // namespace trawler::results

namespace trawler::context {

// The settings store of a profile folder (empty: the user's). The one place the programs
// open their store.
std::shared_ptr<platform::RegistryStore> OpenStore(const std::filesystem::path &profileDir);

struct ContextOptions {
  std::filesystem::path ProfileDir;  // the store's folder; empty: the user's
  // The store of ProfileDir when the caller has opened it already (the desktop program
  // reads a setting before its window exists); none: the context opens it.
  std::shared_ptr<platform::RegistryStore> Store;
  // The shipped site descriptions; empty: the program's "sites" folders.
  std::string SitesDir;
  // The shipped language packs; empty: the program's "languages".
  std::filesystem::path LanguagesDir;
  // Where updates install (a "sites" and a "languages" folder, read before the shipped
  // ones, file by file); empty: the program's writable data folder.
  std::filesystem::path DataDir;
  // Where the program's data is read from; empty Search: the rule of the running program
  // (platform::ProgramDirectory).
  platform::ProgramDirectories Program;
};

// The site folders in loading order: the user's first, whose files replace the shipped
// files of the same name one by one; a shipped file the user's folder lacks stays.
std::vector<std::string> SiteFolders(const ContextOptions &options,
                                     const platform::ProgramDirectories &program);

// What the programs send as their identification with statistics requests:
// "Trawler <version> (SDF <version of the loaded site files>)".
std::string AgentVersion(const std::string &programVersion, const std::string &sdfVersion);

class ProgramContext {
 public:
  // Opens the store, sets the case table, loads the language packs and creates the other
  // parts empty. The settings and the sites are loaded by LoadSettings and LoadSites.
  ProgramContext(std::unique_ptr<platform::EventLoop> loop, ContextOptions options);
  ~ProgramContext();
  ProgramContext(const ProgramContext &) = delete;
  ProgramContext &operator=(const ProgramContext &) = delete;

  // Reads the settings from the store (the proxy password from the keyring of the
  // profile). Settings.FontName is the default of the stored font: set it before.
  void LoadSettings();

  // Loads the site descriptions from SiteFolders (a missing folder loads nothing) and sets
  // the engine list's identification. The load's error text, empty when it went well.
  std::string LoadSites();

  platform::EventLoop &Loop() { return *FLoop; }
  platform::RegistryStore &Store() { return *FStore; }
  const std::shared_ptr<platform::RegistryStore> &SharedStore() const { return FStore; }
  settings::tDefaultsList &Settings() { return FSettings; }
  lang::tALanglist &Lang() { return FLang; }
  results::tListSearchBot &LinkChecker() { return *FChecker; }
  core::TEngineList &Engines() { return *FEngines; }
  core::TSearchSession &Search() { return *FSearch; }
  results::tUPResultsList &Catalogue() { return *FCatalogue; }
  quickmenu::tQMList &QuickMenu() { return *FQuickMenu; }
  const ContextOptions &Options() const { return FOptions; }
  // The folder updates install into.
  std::filesystem::path UpdateDataDirectory() const;
  std::vector<std::string> SiteFolders() const;

 private:
  ContextOptions FOptions;
  platform::ProgramDirectories FProgram;
  // Declared first, so it goes last: every part below posts to it.
  std::unique_ptr<platform::EventLoop> FLoop;
  std::shared_ptr<platform::RegistryStore> FStore;
  std::unique_ptr<platform::SecretService> FSecrets;
  settings::tDefaultsList FSettings;
  lang::tALanglist FLang;
  std::unique_ptr<results::tListSearchBot> FChecker;
  std::unique_ptr<core::TEngineList> FEngines;
  std::unique_ptr<core::TSearchSession> FSearch;  // after FEngines: it goes first
  std::unique_ptr<results::tUPResultsList> FCatalogue;
  std::unique_ptr<quickmenu::tQMList> FQuickMenu;
};

}  // namespace trawler::context
