// Reading a settings file back: the REGEDIT4 text the settings export writes
// ("REGEDIT4", then "[HKEY_CURRENT_USER\Software\Oxbow\Trawler\...]" sections
// of "name"=value lines) is applied to the store. Linux has no program that
// merges such a file, so the program does it itself.
//
// The file is untrusted: only keys inside the program's own key and the three
// kinds of value the export writes (strings, dword:, hex:) are taken. The
// whole file is read and checked first; a file with anything else changes
// nothing, and a good one is applied in one transaction.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace trawler::settings {

// A file larger than this is not a settings export.
inline constexpr std::size_t kMaxRegImportSize = 32u << 20;

struct RegImportValue {
  std::string Name;  // "" for the unnamed value ("@")
  platform::RegType Type = platform::RegType::None;
  std::string Text;
  std::int32_t Number = 0;
  std::vector<std::uint8_t> Bytes;
};

struct RegImportKey {
  std::string Path;  // below the program's key: "" for the key itself, "mru\00000001"
  std::vector<RegImportValue> Values;
};

struct RegImportParse {
  std::vector<RegImportKey> Keys;
  std::string Error;  // empty when the text is good: "line 12: ..."
};

// Reads the text of a settings file.
RegImportParse ParseRegText(std::string_view text);

struct RegImportResult {
  int Keys = 0;
  int Values = 0;
  std::string Error;  // empty when the file was applied
};

// Reads the file and applies it to the current user's hive of the store.
RegImportResult ImportRegFile(platform::RegistryStore &store, const std::string &fileName);

// Applies parsed keys in one transaction; false when the store failed (it is
// then unchanged).
bool ApplyRegImport(platform::RegistryStore &store, const std::vector<RegImportKey> &keys);

}  // namespace trawler::settings
