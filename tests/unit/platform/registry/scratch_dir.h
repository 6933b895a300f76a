/*
 * Gives one test its own temporary folder. The folder is made under TMPDIR when that is an
 * absolute path and under /tmp otherwise, and it is removed with all its contents on destruction.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// A fresh folder for one test, removed with its contents afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/trawler-reg-XXXXXX";
    // mkdtemp fills in the XXXXXX in place; if it fails, FPath stays empty, Path() returns an
    // empty path and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) FPath = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  const std::filesystem::path &Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};
