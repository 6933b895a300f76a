#include "support/update/staged_install.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "support/update/zip_unpack.h"

namespace trawler::update {

namespace fs = std::filesystem;

namespace {

// Removes the staging folder whatever happens.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path &root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    std::string pattern = (root / ".update-staging-XXXXXX").string();
    if (::mkdtemp(pattern.data())) FPath = pattern;
  }
  ~StagingFolder() {
    std::error_code ec;
    if (!FPath.empty()) fs::remove_all(FPath, ec);
  }
  StagingFolder(const StagingFolder &) = delete;
  StagingFolder &operator=(const StagingFolder &) = delete;
  const fs::path &Path() const { return FPath; }

 private:
  fs::path FPath;
};

struct Move {
  fs::path Target;
  fs::path Backup;  // empty when nothing stood at the target
};

// Puts everything back as it was before the moves of `done` (newest first).
void RollBack(const std::vector<Move> &done, const std::vector<fs::path> &madeFolders) {
  std::error_code ec;
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    fs::remove(it->Target, ec);
    if (!it->Backup.empty()) fs::rename(it->Backup, it->Target, ec);
  }
  for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) fs::remove(*it, ec);
}

// The folders from `folder` up to (not including) an existing one, deepest
// last, created; false on failure. Created folders are added to `made`.
bool MakeFolders(const fs::path &folder, std::vector<fs::path> &made) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, ec));
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) || ec) return false;
    made.push_back(*it);
  }
  return fs::is_directory(fs::symlink_status(folder, ec));
}

}  // namespace

InstallResult InstallArchive(const fs::path &archive, const fs::path &destination,
                             const fs::path &stagingRoot,
                             const std::function<void(int)> &onProgress) {
  InstallResult r;
  StagingFolder staging(stagingRoot);
  if (staging.Path().empty()) {
    r.Error = "cannot create a staging folder in " + stagingRoot.string();
    return r;
  }
  // Entries and replaced files in folders of their own, so no entry name can meet a backup.
  const fs::path staged = staging.Path() / "files";
  const fs::path backups = staging.Path() / "replaced";
  const UnpackResult unpacked = UnpackZip(archive, staged, onProgress);
  r.Entries = unpacked.Entries;
  if (!unpacked.Ok) {
    r.Error = unpacked.Error;
    return r;
  }
  // The staged files, in a stable order.
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(staged, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec))
      files.push_back(fs::relative(it->path(), staged));
  if (ec) {
    r.Error = "cannot read the staging folder: " + ec.message();
    return r;
  }
  std::sort(files.begin(), files.end());

  std::vector<Move> done;
  std::vector<fs::path> madeFolders;
  auto fail = [&](const std::string &why) {
    RollBack(done, madeFolders);
    r.Installed.clear();
    r.Error = why;
    return r;
  };
  for (const fs::path &rel : files) {
    const fs::path target = destination / rel;
    if (!MakeFolders(target.parent_path(), madeFolders))
      return fail("cannot create folder " + target.parent_path().string());
    const fs::file_status st = fs::symlink_status(target, ec);
    Move move{target, {}};
    if (fs::exists(st)) {
      // Only a plain file may be replaced; a link or folder there is not ours to overwrite.
      if (!fs::is_regular_file(st)) return fail("refused to replace " + target.string());
      move.Backup = backups / rel;
      fs::create_directories(move.Backup.parent_path(), ec);
      fs::rename(target, move.Backup, ec);
      if (ec) return fail("cannot move aside " + target.string() + ": " + ec.message());
    }
    fs::rename(staged / rel, target, ec);
    if (ec) {
      if (!move.Backup.empty()) fs::rename(move.Backup, target, ec);
      return fail("cannot put " + target.string() + " into place");
    }
    done.push_back(move);
    r.Installed.push_back(target);
  }
  r.Ok = true;
  return r;
}

}  // namespace trawler::update
