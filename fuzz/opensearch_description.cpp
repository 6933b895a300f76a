// OpenSearch descriptions come from any web site: any bytes must either be refused with a
// reason or become a site file that the loader reads as exactly one site with a search
// address, whatever the description's texts hold (line breaks, braces, keys).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine_list.h"
#include "core/opensearch_import.h"
#include "core/site_file_parser.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"

using namespace trawler;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static platform::PollEventLoop loop;
  static platform::RegistryStore registry(
      std::filesystem::temp_directory_path() /
      ("trawler-fuzz-opensearch-" + std::to_string(::getpid())));
  const std::string_view input(reinterpret_cast<const char *>(data), size);

  core::OpenSearchDescription description;
  std::string error;
  if (!core::ReadOpenSearchDescription(input, description, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  core::OpenSearchImportOptions options;
  options.source = "fuzz";
  std::string siteFile;
  if (!core::TranslateOpenSearch(description, options, siteFile, error)) {
    if (error.empty() || !siteFile.empty()) std::abort();
    return 0;
  }

  core::TEngineList list(loop, registry);
  list.PrgVersion = "1.0";
  auto sdf = std::make_unique<core::TSDFInfo>();
  sdf->Owner = &list.SDFList;
  list.SDFList.Items.push_back(std::move(sdf));
  core::ParseSiteFile(list, *list.SDFList.Items.back(), siteFile);
  if (list.Engines.size() != 1) std::abort();
  const core::TEngine &engine = *list.Engines.front();
  if (engine.Cgi1.size() != 1 || engine.Outputs.size() != 1) std::abort();
  if (engine.Outputs.front()->Markers.size() != 2) std::abort();
  return 0;
}
