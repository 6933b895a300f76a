/*
 * Carries out the ticked updates one at a time. Start counts them and calls TakeNext, which picks
 * the first ticked item, splits its action into steps and feeds them to NextStep. Each step calls
 * NextStep itself except DOWNLOAD, which continues from the HTTP client's OnRequestDone in
 * DownloadDone. ItemDone and Fail untick the item and call TakeNext again; when none is left,
 * TakeNext calls Abort, which fires OnDone. FPath, FDownloaded and FVerified carry the file and
 * its checksum result from DOWNLOAD through UNPACK to RUN.
 */
#include "support/update/update_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/shell.h"
#include "support/settings/proxy.h"
#include "support/text/url.h"
#include "support/update/sha256.h"
#include "support/update/staged_install.h"
#include "support/update/zip_unpack.h"

namespace trawler::update {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Replaces every occurrence of `macro` (ignoring case) by `value`.
std::string ReplaceMacro(std::string text, const std::string &macro, const std::string &value) {
  // macro must be lowercase, since it is searched for in a lowercased copy of text; the search
  // resumes after the inserted value, so a value containing the macro is not replaced again.
  size_t pos = 0;
  while ((pos = Lower(text).find(macro, pos)) != std::string::npos) {
    text.replace(pos, macro.size(), value);
    pos += value.size();
  }
  return text;
}

bool IsWithin(const fs::path &inner, const fs::path &outer) {
  if (outer.empty()) return false;
  const fs::path a = inner.lexically_normal(), b = outer.lexically_normal();
  // Compares component by component after lexical normalization, and inner equal to outer counts
  // as within. With outer "/a/b", "/a/b/c" and "/a/b/../b/c" are within, while "/a/bc" and
  // "/a/b/../x" are not.
  auto ia = a.begin();
  for (auto ib = b.begin(); ib != b.end(); ++ib, ++ia) {
    if (ib->empty() && std::next(ib) == b.end()) break;  // trailing separator
    if (ia == a.end() || *ia != *ib) return false;
  }
  return true;
}

// A file name of our choosing for a download: the address's own name cut
// down to harmless characters, behind a number unique in this run.
std::string DownloadName(const std::string &url, int serial) {
  std::string name = url;
  name = name.substr(0, name.find_first_of("?#"));
  name = name.substr(name.find_last_of('/') + 1);
  std::string clean;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') clean += c;
  while (!clean.empty() && clean.front() == '.') clean.erase(0, 1);
  if (clean.empty()) clean = "download";
  return "update-" + std::to_string(serial) + "-" + clean.substr(0, 100);
}

}  // namespace

fs::path UnpackDestination(const std::string &step, const fs::path &programDirectory,
                           const fs::path &tempDirectory) {
  // Everything after "UNPACK" is the destination, with every parenthesis removed wherever it
  // stands: "UNPACK(%program_directory%/sites)" gives "%program_directory%/sites".
  std::string dest = step.size() > 6 ? step.substr(6) : std::string();
  dest.erase(std::remove(dest.begin(), dest.end(), '('), dest.end());
  dest.erase(std::remove(dest.begin(), dest.end(), ')'), dest.end());
  dest = Trim(dest);
  const std::string lower = Lower(dest);
  // Updates never write into the system's folders.
  if (lower.find("%system%") != std::string::npos || lower.find("%windows%") != std::string::npos)
    return {};
  dest = ReplaceMacro(dest, "%program_directory%", programDirectory.string());
  // %tmp% gets a trailing "/", so "%tmp%icons" becomes the download folder's "icons".
  dest = ReplaceMacro(dest, "%tmp%", tempDirectory.string() + "/");
  std::replace(dest.begin(), dest.end(), '\\', '/');
  // A bare "UNPACK" or "UNPACK()" unpacks into the download folder.
  if (dest.empty()) return tempDirectory;
  const fs::path p = fs::path(dest).lexically_normal();
  // Relative paths are refused, and so is anything that normalizes outside both folders, such as
  // "%tmp%/../x".
  if (!p.is_absolute()) return {};
  if (IsWithin(p, programDirectory) || IsWithin(p, tempDirectory)) return p;
  return {};
}

UpdateRunner::UpdateRunner(platform::EventLoop &loop) : FHttp(loop) {
  FHttp.NoCache = true;
  FHttp.TimeoutSeconds = 60;
  FHttp.UserAgent = "Mozilla/3.0 (compatible)";
  // A positive Content-Length becomes FLength and is shown in bytes up to 1024, else in whole
  // kilobytes: 1024 shows "1024 B" and 5000 shows "4 Kb".
  FHttp.OnDocBegin = [this] {
    for (const auto &line : FHttp.HeaderLines) {
      if (Lower(line.substr(0, 15)) != "content-length:") continue;
      FLength = std::atoll(line.c_str() + 15);
      if (FLength <= 0) continue;
      const std::string size =
          FLength <= 1024 ? std::to_string(FLength) + " B" : std::to_string(FLength / 1024) + " Kb";
      if (OnStageText) OnStageText("Download " + Items[FCurrent].Caption + " (" + size + ")");
    }
  };
  // FLength stays 0 when the server stated no length, and OnProgress then gets 0 as its maximum.
  FHttp.OnDocData = [this](const char *data, std::size_t len) {
    FOut.write(data, static_cast<std::streamsize>(len));
    FReceived += static_cast<long long>(len);
    if (OnProgress) OnProgress(FReceived, FLength);
  };
  FHttp.OnRequestDone = [this](int error) { DownloadDone(error); };
}

UpdateRunner::~UpdateRunner() { FHttp.Abort(); }

void UpdateRunner::Start() {
  // A second Start while running does nothing; FTotal counts the items ticked now, for
  // OnOverallProgress.
  if (FRunning) return;
  FRunning = true;
  FErrors.clear();
  FDone = 0;
  FTotal = static_cast<int>(
      std::count_if(Items.begin(), Items.end(), [](const UpdateItem &i) { return i.Ticked; }));
  if (OnOverallProgress) OnOverallProgress(0, FTotal);
  TakeNext();
}

void UpdateRunner::Abort() {
  FHttp.Abort();
  // A download broken off, or one not yet unpacked, must not stay behind.
  if (FOut.is_open() || FDownloaded) {
    FOut.close();
    std::error_code ec;
    fs::remove(FPath, ec);
    FDownloaded = false;
  }
  FSteps.clear();
  FHasCurrent = false;
  // Abort is also how a run ends normally, called from TakeNext; the FRunning check lets OnDone
  // fire once per run.
  if (!FRunning) return;
  FRunning = false;
  if (OnDone) OnDone();
}

void UpdateRunner::TakeNext() {
  if (!FRunning) return;
  // Finished and failed items are unticked, so the first ticked item is the next one not yet
  // tried.
  auto it = std::find_if(Items.begin(), Items.end(), [](const UpdateItem &i) { return i.Ticked; });
  if (it == Items.end()) {
    Abort();
    return;
  }
  FCurrent = static_cast<size_t>(it - Items.begin());
  FHasCurrent = true;
  it->State = ItemState::Pending;
  if (OnItemState) OnItemState(FCurrent, ItemState::Pending);
  FSteps.clear();
  const std::string &action = it->Info.action;
  size_t start = 0;
  // "DOWNLOAD#UNPACK(%tmp%)#RUN" gives three steps; blanks around steps are trimmed, and empty
  // steps from "##" or a final "#" are dropped.
  while (!action.empty() && start <= action.size()) {
    size_t end = action.find('#', start);
    if (end == std::string::npos) end = action.size();
    const std::string step = Trim(std::string_view(action).substr(start, end - start));
    if (!step.empty()) FSteps.push_back(step);
    start = end + 1;
  }
  FDownloaded = false;
  FVerified = false;
  FPath.clear();
  if (FSteps.empty()) {
    // An item without steps fails with no error line, because Fail records only non-empty lines.
    Fail("");
    return;
  }
  NextStep();
}

void UpdateRunner::NextStep() {
  if (!FRunning || !FHasCurrent) return;
  if (FSteps.empty()) {
    ItemDone();
    return;
  }
  const std::string step = FSteps.front();
  FSteps.pop_front();
  // Step names compare exactly, relying on ReadUpdate's uppercasing; only DOWNLOAD returns without
  // calling NextStep, which DownloadDone calls later.
  if (step == "DOWNLOAD") {
    Download();
  } else if (step.rfind("UNPACK", 0) == 0) {
    Unpack(step);
  } else if (step == "RUN") {
    Run();
  } else if (step == "HALT") {
    if (OnHalt) OnHalt();
    NextStep();
  } else if (step == "RELOAD_SITES" || step == "RELOAD_LANGUAGES" || step == "RELOAD_ICONS") {
    (step == "RELOAD_SITES"       ? ReloadSites
     : step == "RELOAD_LANGUAGES" ? ReloadLanguages
                                  : ReloadIcons) = true;
    NextStep();
  } else {
    // A step this program does not know cannot be skipped safely.
    Fail("(" + Items[FCurrent].Caption + "): Error: " + " Unknown step " + step);
  }
}

void UpdateRunner::Fail(const std::string &line) {
  if (!line.empty()) {
    FErrors.push_back(line);
    if (OnError) OnError(line);
  }
  // Clearing FSteps, and FHasCurrent below, before TakeNext keeps the failed item from running
  // further steps.
  FSteps.clear();
  if (FDownloaded) {
    std::error_code ec;
    fs::remove(FPath, ec);
  }
  FDownloaded = false;
  if (FHasCurrent) {
    UpdateItem &item = Items[FCurrent];
    item.Ticked = false;
    item.State = ItemState::Failed;
    FHasCurrent = false;
    if (OnItemState) OnItemState(FCurrent, ItemState::Failed);
    // Failed items count toward FDone too, so overall progress still reaches FTotal.
    ++FDone;
    if (OnOverallProgress) OnOverallProgress(FDone, FTotal);
  }
  TakeNext();
}

void UpdateRunner::ItemDone() {
  UpdateItem &item = Items[FCurrent];
  item.Ticked = false;
  item.State = ItemState::Done;
  FHasCurrent = false;
  if (OnItemState) OnItemState(FCurrent, ItemState::Done);
  ++FDone;
  if (OnOverallProgress) OnOverallProgress(FDone, FTotal);
  TakeNext();
}

void UpdateRunner::Download() {
  UpdateItem &item = Items[FCurrent];
  const auto &urls = item.Info.urls;
  if (item.Info.selectedUrl < 0 || static_cast<size_t>(item.Info.selectedUrl) >= urls.size())
    item.Info.selectedUrl = 0;
  if (urls.empty()) {
    Fail("(" + item.Caption + "): Error: " + " Can't download file : no address");
    return;
  }
  const std::string &url = urls[static_cast<size_t>(item.Info.selectedUrl)];
  const size_t index = static_cast<size_t>(item.Info.selectedUrl);
  // Both refusals come before any file is created, so an unsigned update or an address without a
  // checksum is never fetched.
  if (!item.Signed) {
    Fail("(" + item.Caption + "): Error: " + " Refused to download " + url +
         ": the update list it comes from is not signed");
    return;
  }
  if (index >= item.Info.sha256.size() || item.Info.sha256[index].empty()) {
    Fail("(" + item.Caption + "): Error: " + " Refused to download " + url +
         ": the update list gives no checksum for it");
    return;
  }
  if (OnStageText) OnStageText("Download " + item.Caption);
  FPath = TempDirectory / DownloadName(url, ++FDownloadSerial);
  FDownloaded = false;
  FVerified = false;
  FOut = std::ofstream(FPath, std::ios::binary | std::ios::trunc);
  if (!FOut) {
    Fail("(" + item.Caption + "): Error: " + " Can't create file " + FPath.string());
    return;
  }
  ::chmod(FPath.c_str(), 0600);
  FReceived = 0;
  FLength = 0;
  if (OnProgress) OnProgress(0, 0);
  FHttp.Url = url;
  const bool proxied = settings::ApplyProxy(FHttp, Proxy, url);
  // The configured user agent replaces the default only when a proxy is used for this address.
  if (proxied && !UserAgent.empty()) FHttp.UserAgent = UserAgent;
  // A stated size is the most that is accepted: a larger answer is not the package.
  FHttp.MaxBodyBytes =
      item.Info.size > 0 && static_cast<unsigned long long>(item.Info.size) < MaxDownloadBytes
          ? static_cast<std::size_t>(item.Info.size)
          : MaxDownloadBytes;
  // A request that cannot start takes the same path as a failed one, mirror retry included.
  if (!FHttp.Get()) DownloadDone(-1);
}

void UpdateRunner::DownloadDone(int error) {
  FOut.close();
  UpdateItem &item = Items[FCurrent];
  const size_t index = static_cast<size_t>(item.Info.selectedUrl);
  const std::string url = item.Info.urls[index];
  std::error_code ec;
  if (error != 0 || FHttp.StatusCode >= 400) {
    fs::remove(FPath, ec);
    // Only addresses after the selected one are tried, one after another; the failure of the last
    // one fails the item.
    if (index + 1 < item.Info.urls.size()) {
      item.Info.selectedUrl = static_cast<int>(index + 1);
      Download();
      return;
    }
    std::string why = error != 0 ? FHttp.ErrorText : FHttp.ReasonPhrase;
    if (error == platform::HttpClient::kErrorBodyTooLarge && item.Info.size > 0)
      why =
          "the file is larger than its stated size of " + std::to_string(item.Info.size) + " bytes";
    Fail("(" + item.Caption + "): Error: " + " Can't download file " + url + ": " + why);
    return;
  }
  // Set before the checksum test so that Fail removes the file when the sums differ.
  FDownloaded = true;
  const std::string expected =
      index < item.Info.sha256.size() ? item.Info.sha256[index] : std::string();
  if (expected.empty() || Sha256HexOfFile(FPath) != expected) {
    Fail("(" + item.Caption + "): Error: " + " Checksum mismatch for file " + url);
    return;
  }
  FVerified = true;
  NextStep();
}

void UpdateRunner::Unpack(const std::string &step) {
  UpdateItem &item = Items[FCurrent];
  const std::string unzipError =
      "(" + item.Caption + "): Error: " + " Can't unzip file " + FPath.string();
  // With no file in place, because there was no DOWNLOAD step before or a later step already used
  // it, there is nothing to unpack.
  if (!FDownloaded) {
    Fail(unzipError);
    return;
  }
  const fs::path dest = UnpackDestination(step, ProgramDirectory, TempDirectory);
  if (dest.empty()) {
    Fail("(" + item.Caption + "): Error: " + " Can't unpack into " + Trim(step.substr(6)));
    return;
  }
  const std::vector<std::string> entries = ZipEntryNames(FPath);
  if (entries.empty()) {
    Fail(unzipError);
    return;
  }
  if (OnStageText) OnStageText("Unzipping " + item.Caption);
  // Staging happens under whichever of the two folders holds the destination.
  const fs::path stagingRoot = IsWithin(dest, ProgramDirectory) ? ProgramDirectory : TempDirectory;
  const InstallResult r = InstallArchive(FPath, dest, stagingRoot, [this](int percent) {
    if (OnProgress) OnProgress(percent, 100);
  });
  std::error_code ec;
  // The archive is removed whether or not installing worked.
  fs::remove(FPath, ec);
  FDownloaded = false;
  if (!r.Ok) {
    // Nothing of the archive was installed; nothing may go on to RUN either.
    FVerified = false;
    Fail(unzipError + ": " + r.Error);
    return;
  }
  // With a single entry FPath becomes the installed file, so a following RUN starts it; with
  // several entries FPath still names the removed archive, and RUN finds no file.
  if (entries.size() == 1) {
    std::string name = entries.front();
    std::replace(name.begin(), name.end(), '\\', '/');
    FPath = dest / fs::path(name).relative_path();
  }
  NextStep();
}

void UpdateRunner::Run() {
  UpdateItem &item = Items[FCurrent];
  std::error_code ec;
  const std::string cantRun =
      "(" + item.Caption + "): Error: " + " Can't execute file " + FPath.string();
  if (FPath.empty() || !fs::exists(FPath, ec)) {
    Fail(cantRun);
    return;
  }
  // FVerified is still true after a successful UNPACK, so a single unpacked file may run; a failed
  // unpack or a new item has cleared it.
  if (!item.Signed || !FVerified) {
    Fail("(" + item.Caption + "): Error: " + " Refused to run file " + FPath.string() +
         ": it does not come from a signed update");
    return;
  }
  // Without an OnAskToRun handler nothing is started.
  if (!OnAskToRun || !OnAskToRun(FPath)) {
    Fail("(" + item.Caption + "): Error: " + " Not allowed to run file " + FPath.string());
    return;
  }
  // A regular file this process may execute is started directly, with TempDirectory passed along;
  // anything else goes to ShellOpen.
  const bool executable = fs::is_regular_file(FPath, ec) && ::access(FPath.c_str(), X_OK) == 0;
  const bool started = executable ? platform::StartProgram(FPath.string(), {}, TempDirectory)
                                  : platform::ShellOpen(FPath.string());
  if (!started) {
    Fail(cantRun);
    return;
  }
  // The step does not wait for the started program.
  NextStep();
}

}  // namespace trawler::update
