// A registry store in a fresh folder for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/registry.h"

// Each instance creates its own unique folder, so tests using it do not share stored settings; it
// cannot be copied, because only one owner may delete the folder.
class ScratchStore {
 public:
  ScratchStore() {
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path; otherwise the folder goes into /tmp.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/trawler-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in `pattern` with unique characters and creates the folder.
    if (::mkdtemp(pattern.data())) FPath = pattern;
    FStore = std::make_unique<trawler::platform::RegistryStore>(FPath / "registry");
  }
  ~ScratchStore() {
    // The store is released before its folder is deleted.
    FStore.reset();
    std::error_code ec;
    // The error_code overload is used so that a failed removal cannot throw out of the destructor.
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  trawler::platform::RegistryStore& Store() { return *FStore; }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
  std::unique_ptr<trawler::platform::RegistryStore> FStore;
};
