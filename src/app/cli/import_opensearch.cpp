#include "app/cli/import_opensearch.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/cli_fail.h"
#include "core/opensearch_import.h"
#include "platform/atomic_file.h"
#include "platform/http_client.h"
#include "platform/poll_event_loop.h"
#include "platform/program_info.h"

namespace trawler::cli {

namespace {

bool IsAddress(const std::string &source) {
  return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// At most one byte more than a description may have, so that a larger one is refused by
// the reader with its own message instead of being read whole.
constexpr std::size_t kReadLimit = core::kMaxOpenSearchDescriptionBytes + 1;

bool ReadFromFile(const std::string &path, std::string &bytes, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open \"" + path + "\"";
    return false;
  }
  bytes.resize(kReadLimit);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  return true;
}

bool ReadFromAddress(const CliOptions &options, std::string &bytes, std::string &error) {
  platform::PollEventLoop loop;
  platform::HttpClient http(loop);
  http.Url = options.inputFile;
  http.UserAgent = std::string("Trawler/") + platform::ProgramVersion();
  http.Accept = "application/opensearchdescription+xml, application/xml;q=0.9, */*;q=0.1";
  http.TimeoutSeconds = options.timeout.value_or(30);
  http.MaxBodyBytes = kReadLimit;
  http.Proxy = options.proxy;
  bool done = false;
  http.OnDocData = [&](const char *data, std::size_t n) { bytes.append(data, n); };
  http.OnRequestDone = [&](int) { done = true; };
  if (!http.Get()) {
    error = "cannot fetch " + options.inputFile + ": " + http.ErrorText;
    return false;
  }
  loop.runUntil([&] { return done; }, std::chrono::seconds(http.TimeoutSeconds * 2 + 5));
  if (!done) {
    error = "cannot fetch " + options.inputFile + ": no answer";
    return false;
  }
  if (http.ErrorCode == platform::HttpClient::kErrorBodyTooLarge) {
    error = "the description is larger than " +
            std::to_string(core::kMaxOpenSearchDescriptionBytes >> 10) + " KiB";
    return false;
  }
  if (http.ErrorCode != 0) {
    error = "cannot fetch " + options.inputFile + ": " + http.ErrorText;
    return false;
  }
  if (http.StatusCode != 200) {
    error = "cannot fetch " + options.inputFile + ": " + std::to_string(http.StatusCode) + " " +
            http.ReasonPhrase;
    return false;
  }
  return true;
}

}  // namespace

int RunImportOpenSearch(const CliOptions &options) {
  std::string bytes, error;
  const bool fetched = IsAddress(options.inputFile) ? ReadFromAddress(options, bytes, error)
                                                    : ReadFromFile(options.inputFile, bytes, error);
  if (!fetched) {
    Fail(error);
    return 1;
  }
  core::OpenSearchDescription description;
  if (!core::ReadOpenSearchDescription(bytes, description, error)) {
    Fail(options.inputFile + ": " + error);
    return 1;
  }
  core::OpenSearchImportOptions import;
  import.source = options.inputFile;
  if (!options.category.empty()) import.category = options.category;
  // A file written into a sites folder is named by its id, as the shipped ones are.
  if (!options.outputFile.empty())
    import.fileId = std::filesystem::path(options.outputFile).stem().string();
  std::string siteFile;
  if (!core::TranslateOpenSearch(description, import, siteFile, error)) {
    Fail(options.inputFile + ": " + error);
    return 1;
  }
  if (options.outputFile.empty()) {
    std::fwrite(siteFile.data(), 1, siteFile.size(), stdout);
    return 0;
  }
  std::string reason;
  if (!platform::WriteFileAtomically(options.outputFile, siteFile, &reason)) {
    Fail("cannot write \"" + options.outputFile + "\": " + reason);
    return 1;
  }
  return 0;
}

}  // namespace trawler::cli
