#pragma once

// Installing an update archive without ever leaving it half-installed: the
// archive is unpacked into a fresh staging folder beside the destination (on
// the same file system), and only when that worked are its files renamed
// into place. A file it replaces is first moved aside; when any rename fails
// every moved file goes back and every new one is removed, so the
// destination is as it was. The staging folder is removed in every case.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace trawler::update {

struct InstallResult {
  bool Ok = false;
  std::string Error;                             // why not, when not Ok
  std::vector<std::string> Entries;              // the archive's entry names
  std::vector<std::filesystem::path> Installed;  // files put into place
};

// `stagingRoot` must lie on the destination's file system (the writable data
// folder, or the download folder for unpacks into it).
InstallResult InstallArchive(const std::filesystem::path &archive,
                             const std::filesystem::path &destination,
                             const std::filesystem::path &stagingRoot,
                             const std::function<void(int percent)> &onProgress = {});

}  // namespace trawler::update
