#include "context/program_context.h"

#include "core/engine_list.h"
#include "core/search_session.h"
#include "platform/program_info.h"
#include "presenter/main/window_title.h"
#include "results/list_search_bot.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "support/quickmenu/quick_menu.h"
#include "support/text/case_folding.h"

namespace trawler::context {

namespace {

// The letters whose case pairs ignore-case searches use beyond ASCII: Russian and
// Ukrainian Cyrillic, paired by position.
constexpr const char *kLowerLetters =
    "abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюяёїєі";
constexpr const char *kUpperLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЇЄІ";

// Quick templates per column of the quick-search menu.
constexpr int kQuickItemsInMenu = 25;

}  // namespace

std::shared_ptr<platform::RegistryStore> OpenStore(const std::filesystem::path &profileDir) {
  return profileDir.empty() ? std::make_shared<platform::RegistryStore>()
                            : std::make_shared<platform::RegistryStore>(profileDir);
}

std::vector<std::string> SiteFolders(const ContextOptions &options,
                                     const platform::ProgramDirectories &program) {
  std::vector<std::string> dirs;
  if (!options.DataDir.empty()) dirs.push_back((options.DataDir / "sites").string());
  if (!options.SitesDir.empty()) {
    dirs.push_back(options.SitesDir);
  } else {
    for (const auto &dir : platform::ProgramFolders(program, "sites")) dirs.push_back(dir.string());
  }
  return dirs;
}

std::string AgentVersion(const std::string &programVersion, const std::string &sdfVersion) {
  return std::string(presenter::kProgramTitle) + " " + programVersion + " (SDF " + sdfVersion + ")";
}

ProgramContext::ProgramContext(std::unique_ptr<platform::EventLoop> loop, ContextOptions options)
    : FOptions(std::move(options)),
      FProgram(FOptions.Program.Search.empty() ? platform::ProgramDirectory() : FOptions.Program),
      FLoop(std::move(loop)) {
  FStore = FOptions.Store ? FOptions.Store : OpenStore(FOptions.ProfileDir);
  text::SetCasePairs(kLowerLetters, kUpperLetters);
  // The shipped packs, and the user's own (updates install there) over them pack by pack:
  // the user's folder must not hide the shipped one as a whole.
  FLang.StartDir = FOptions.LanguagesDir.empty()
                       ? platform::FindShippedProgramFile(FProgram, "languages")
                       : FOptions.LanguagesDir;
  FLang.UserDir =
      (FOptions.DataDir.empty() ? platform::DataDirectory() : FOptions.DataDir) / "languages";
  FLang.LoadPacks();
  // The link checker starts with one worker until a search says otherwise.
  FChecker = std::make_unique<results::tListSearchBot>(*FLoop);
  FChecker->MaxBots = 1;
  FEngines = std::make_unique<core::TEngineList>(*FLoop, *FStore);
  // The user's domain preferences order the results of both programs alike.
  results::tDomainPreferences preferences;
  if (preferences.Load(*FStore)) FEngines->ResultList->SetDomainPreferences(std::move(preferences));
  FSearch = std::make_unique<core::TSearchSession>(*FEngines, FSettings);
  FCatalogue = std::make_unique<results::tUPResultsList>(*FStore);
  FQuickMenu = std::make_unique<quickmenu::tQMList>(*FStore);
  FQuickMenu->RegRootPath = quickmenu::tQMList::kMainRegRootPath;
  FQuickMenu->ItemsInMenu = kQuickItemsInMenu;
}

ProgramContext::~ProgramContext() {
  // The checks report into the result list: they stop before it goes.
  FChecker->Stop();
  FChecker->OnResult = nullptr;
  FSearch.reset();
  FEngines.reset();  // the result list writes the permanent black list on its way
}

void ProgramContext::LoadSettings() {
  FSecrets = std::make_unique<platform::SecretService>(FStore->Directory().string());
  FSettings.Secrets = FSecrets.get();
  FSettings.Load(*FStore);
}

std::vector<std::string> ProgramContext::SiteFolders() const {
  return context::SiteFolders(FOptions, FProgram);
}

std::filesystem::path ProgramContext::UpdateDataDirectory() const {
  return FOptions.DataDir.empty() ? FProgram.Writable : FOptions.DataDir;
}

std::string ProgramContext::LoadSites() {
  const std::string error = FEngines->LoadSites(SiteFolders());
  std::string sdfVersion;
  for (const auto &sdf : FEngines->SDFList.Items)
    if (!sdf->Version.empty()) sdfVersion = sdf->Version;
  FEngines->AgentVersion = AgentVersion(platform::ProgramVersion(), sdfVersion);
  return error;
}

}  // namespace trawler::context
