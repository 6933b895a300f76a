// A settings file to import: any bytes must parse or be refused with a reason, never crash,
// and a refused file must leave nothing to apply.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/settings/reg_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const trawler::settings::RegImportParse parsed = trawler::settings::ParseRegText(input);
  if (!parsed.Error.empty() && !parsed.Keys.empty()) std::abort();
  for (const auto& key : parsed.Keys)
    for (const auto& value : key.Values)
      if (value.Type == trawler::platform::RegType::None) std::abort();
  return 0;
}
