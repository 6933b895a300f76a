/*
 * Creates the engine list, owns the site files and their engines, and loads the files. The
 * constructor wires the result list to the list's events and to engine title and key lookups.
 * LoadSites collects the *.sdf names of the given folders and reads each file whole within a size
 * bound. It decodes and parses each file into a new TSDFInfo and applies the stored on/off
 * switches, then loads user categories, raises OnLoadFile and ticks every engine. Engines holds
 * pointers into the files' engine vectors, so it must be cleared before the files.
 */
#include "core/engine_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "core/enabling.h"
#include "core/site_file_parser.h"
#include "results/results_list.h"
#include "support/settings/defaults_table.h"
#include "support/text/case_folding.h"
#include "support/text/code_pages.h"
#include "support/text/utf8.h"

namespace trawler::core {
namespace {

// A site file is a few kilobytes of text; anything near this size is not one, and reading it
// whole would only cost memory.
constexpr std::uintmax_t kMaxSiteFileBytes = 16u * 1024u * 1024u;

// Compares the last four characters lower-cased, so "A.SDF" counts.
bool HasSdfExtension(const std::string &name) {
  if (name.size() < 4) return false;
  return text::LowerText(name.substr(name.size() - 4)) == ".sdf";
}

// The whole file, or an error text.
bool ReadWholeFile(const std::string &path, std::string &content, std::string &error) {
  std::error_code ec;
  // When the size cannot be read, the file is still read and the bound is checked block by block.
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxSiteFileBytes) {
    error = "File \"" + path + "\" is too large";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Cannot open file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // Whole blocks rather than a character at a time, which cost an eighth of loading 500
  // files. The bound also holds for a file that grows while it is read.
  content.clear();
  if (!ec) content.reserve(static_cast<std::size_t>(size));
  char block[64 * 1024];
  // The last read fails on a short block, but gcount is still above zero, so that block is kept;
  // the loop ends when a read returns nothing.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    content.append(block, static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxSiteFileBytes) {
      error = "File \"" + path + "\" is too large";
      return false;
    }
  }
  // Reaching the end of the file sets eof and fail, which is normal; only bad means a read error.
  if (in.bad()) {
    error = "Cannot read file \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace

TEngine::~TEngine() {
  // An engine that goes away in the middle of a request tells no one.
  if (Http) {
    Http->OnDocBegin = nullptr;
    Http->OnDocData = nullptr;
    Http->OnRequestDone = nullptr;
    Http->OnCookie = nullptr;
    Http->Abort();
  }
}

TEngineInput &TEngine::AddInput() {
  // Inputs holds unique_ptrs, so the back pointer and the returned reference stay valid as the
  // vector grows.
  Inputs.push_back(std::make_unique<TEngineInput>());
  Inputs.back()->Owner = this;
  return *Inputs.back();
}

TEngineOutput &TEngine::AddOutput() {
  Outputs.push_back(std::make_unique<TEngineOutput>());
  Outputs.back()->Owner = this;
  return *Outputs.back();
}

TEngineList::TEngineList(platform::EventLoop &loop, platform::RegistryStore &registry)
    : FLoop(loop),
      FRegistry(registry),
      FHealth(std::make_unique<health::SearchHealth>(registry)),
      FRandom(std::random_device{}()) {
  SDFList.Owner = this;
  // A site that asks for a random agent serves browsers only: current browsers' agents, and
  // not the program's own, which such a site would refuse.
  for (std::string_view agent : settings::BrowserUserAgents()) UserAgents.emplace_back(agent);
  ResultList = std::make_unique<results::tResultsList>(&loop);
  // The subscriptions live in FResultListEvents, so they end with this list.
  FResultListEvents +=
      ResultList->OnUpdate.Subscribe([this](results::tResultsList &list) { OnUpdateList(list); });
  FResultListEvents += ResultList->OnBlackListClear.Subscribe(
      [this](results::tResultsList &list) { OnClearListUrls(list); });
  FResultListEvents += ResultList->OnBlackListUpdate.Subscribe(
      [this](results::tResultsList &list) { OnUpdateListUrls(list); });
  ResultList->OnEngineTitle = [this](const std::string &key, std::string &text) {
    text = EngineTitleOf(key);
  };
  ResultList->OnEngineKey = [this](const std::string &key, std::string &text) {
    text = EngineKeyOf(key);
  };
  // The black list is read from the registry once, at construction.
  ResultList->LoadBlackList(registry);
}

// The files go before the stats client and the result list, whose callbacks capture this.
TEngineList::~TEngineList() {
  FLoop.removeTimer(FGateTimer);
  StatsQueue.clear();
  DestroyFiles();
  if (StatsClient && StatsClient->Busy()) StatsClient->Abort();
  StatsClient.reset();
  ResultList.reset();
}

void TEngineList::DestroyFiles() {
  // Engines owns nothing and is cleared first, so it never points at destroyed engines.
  Engines.clear();
  SDFList.Items.clear();
}

TEngine &TEngineList::CreateEngine(TSDFInfo &sdf) {
  sdf.Engines.push_back(std::make_unique<TEngine>(sdf, *this));
  TEngine &engine = *sdf.Engines.back();
  Engines.push_back(&engine);
  // Order is the engine's index in Engines at creation.
  engine.Order = static_cast<int>(Engines.size()) - 1;
  return engine;
}

std::string TEngineList::LoadSites(const std::string &dir) {
  return LoadSites(std::vector<std::string>{dir});
}

std::string TEngineList::LoadSites(const std::vector<std::string> &dirs) {
  std::error_code ec;
  std::vector<std::string> existing;
  for (const std::string &dir : dirs)
    if (std::filesystem::is_directory(dir, ec)) existing.push_back(dir);
  // This error comes only when no folder exists; the text names the first folder given.
  if (existing.empty())
    return "Directory \"" + (dirs.empty() ? std::string() : dirs.front()) + "\" not exists";

  // The per-load lists start empty, so a second load does not keep the first load's entries.
  Regions.clear();
  Categories.clear();
  UserCategories.clear();
  SiteProblems.clear();

  std::string error;
  // Adds a trailing '/' only when it is missing.
  auto withSlash = [](std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
  };
  SDFList.Dir = withSlash(existing.front());
  DestroyFiles();

  // Sorted by name so that which of two equal captions gets a suffix is the same everywhere;
  // each name from the first folder that holds it.
  std::map<std::string, std::string> files;  // name -> full path
  for (const std::string &dir : existing) {
    const std::string folder = withSlash(dir);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      const auto name = it->path().filename().string();
      std::error_code typeError;
      // emplace does not replace, so a name already taken from an earlier folder keeps that
      // folder's path; the map sorts names in byte order.
      if (HasSdfExtension(name) && !it->is_directory(typeError)) files.emplace(name, folder + name);
    }
    // A listing error stops the folder walk, and the check at the top of the file loop then skips
    // every file.
    if (ec) {
      error = "Cannot list directory \"" + dir + "\": " + ec.message();
      break;
    }
  }
  std::vector<std::string> names;
  for (const auto &entry : files) names.push_back(entry.first);

  SiteFileParser parser(*this);
  const auto switches = StoredSwitches::Read(FRegistry);
  for (const auto &name : names) {
    if (!error.empty()) break;
    auto sdf = std::make_unique<TSDFInfo>();
    sdf->Owner = &SDFList;
    sdf->FileName = files[name];
    // The file record is kept even when reading fails; a read error stops the files after it.
    SDFList.Items.push_back(std::move(sdf));
    TSDFInfo &info = *SDFList.Items.back();
    std::string content;
    if (ReadWholeFile(info.FileName, content, error)) {
      // A byte order mark is removed before the text is decoded.
      parser.Parse(info, text::DecodeUtf8OrLegacy(text::StripUtf8Bom(content)));
    }
    ApplyStoredSwitches(info, switches);
  }
  // Runs after every file, so IsBuiltInCategory sees every built-in key and FindEngine sees every
  // engine; a load error skips it.
  if (error.empty()) LoadUserCategories();

  if (OnLoadFile) OnLoadFile(*this);
  // Every engine starts ticked after a load, even when the load reported an error.
  for (TEngine *engine : Engines) engine->Checked = true;
  return error;
}

TSDFInfo *TEngineList::FindSDF(std::string_view id) const {
  for (const auto &sdf : SDFList.Items) {
    if (text::SameTextIgnoreCase(sdf->Id, id)) return sdf.get();
  }
  return nullptr;
}

// The last engine whose key matches wins; without a key match the caption decides, again by the
// last match.
TEngine *TEngineList::FindEngine(std::string_view text) const {
  if (text.empty()) return nullptr;
  TEngine *found = nullptr;
  for (TEngine *engine : Engines) {
    if (text::SameTextIgnoreCase(EngineKey(*engine), text)) found = engine;
  }
  return found ? found : FindEngineByCaption(text);
}

TEngine *TEngineList::FindEngineByCaption(std::string_view text) const {
  TEngine *found = nullptr;
  for (TEngine *engine : Engines) {
    if (text::SameTextIgnoreCase(engine->Caption, text)) found = engine;
  }
  return found;
}

// An engine with Id "web" in the file with Id "main" gets "main:web"; without an Id, its caption
// stands in.
std::string TEngineList::EngineKey(const TEngine &engine) {
  return engine.Sdf->Id + ":" + (engine.Id.empty() ? engine.Caption : engine.Id);
}

std::string TEngineList::EngineTitleOf(std::string_view text) const {
  if (text.empty()) return {};
  const TEngine *engine = FindEngine(text);
  return engine ? engine->Caption : std::string();
}

std::string TEngineList::EngineKeyOf(std::string_view text) const {
  if (text.empty()) return {};
  const TEngine *engine = FindEngine(text);
  return engine ? EngineKey(*engine) : std::string();
}

void TEngineList::RaiseSearchError(TEngine &engine, int error, const std::string &message) {
  if (onSearchError) onSearchError(&engine, error, message);
}

}  // namespace trawler::core
