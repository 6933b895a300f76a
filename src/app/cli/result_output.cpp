#include "app/cli/result_output.h"

#include <cstdio>
#include <exception>

#include "platform/atomic_file.h"
#include "presenter/save/export_run.h"
#include "results/export_scope.h"
#include "support/text/case_folding.h"
#include "support/text/dates.h"
#include "support/text/html_text.h"
#include "support/text/utf8.h"

namespace trawler::cli {

namespace {

// A description on one line of a terminal.
constexpr std::size_t kDescriptionChars = 160;

std::string EngineTitles(results::tResultsList &list, const results::tUrlResult &r) {
  std::string out;
  for (const auto &key : r.Engines) {
    std::string title;
    if (list.OnEngineTitle) list.OnEngineTitle(key, title);
    if (!out.empty()) out += ", ";
    out += title.empty() ? key : title;
  }
  return out;
}

}  // namespace

std::string ResultsAsText(results::tResultsList &list) {
  std::string out;
  const results::ExportScope shown = results::ShownResults(list, true);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const results::tUrlResult &r = *shown[i];
    if (i) out += "\n";
    out += r.Title + "\n  " + r.MainUrl() + "\n  " + EngineTitles(list, r);
    if (r.Date > 0) out += " | " + text::FormatDateByPattern("yyyy-mm-dd", r.Date);
    if (r.Relevance > 0) out += " | " + std::to_string(r.Relevance) + "%";
    out += "\n";
    std::string description = text::HtmlToText(r.Description);
    if (!description.empty()) {
      if (text::Utf8Length(description) > kDescriptionChars)
        description = text::CutToChars(description, kDescriptionChars - 3) + "...";
      out += "  " + description + "\n";
    }
  }
  return out;
}

bool FormatForFileName(const std::string &file, OutputFormat &format) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = file.substr(dot);
  if (text::SameTextIgnoreCase(ext, ".twf"))
    format = OutputFormat::Twf;
  else if (text::SameTextIgnoreCase(ext, ".json"))
    format = OutputFormat::Json;
  else if (text::SameTextIgnoreCase(ext, ".csv"))
    format = OutputFormat::Csv;
  else if (text::SameTextIgnoreCase(ext, ".htm") || text::SameTextIgnoreCase(ext, ".html"))
    format = OutputFormat::Html;
  else
    return false;
  return true;
}

bool WriteResults(results::tResultsList &list, OutputFormat format, const std::string &file,
                  const std::vector<EngineReport> &engines, std::string &error,
                  const std::string &categoryName) {
  presenter::ExportRequest request;
  request.CategoryName = categoryName;
  switch (format) {
    case OutputFormat::Text:
      break;
    case OutputFormat::Twf:
      request.Output = presenter::SaveOutput::Internal;
      break;
    case OutputFormat::Json:
      request.Output = presenter::SaveOutput::Json;
      request.JsonExtra = {{"engines", core::EngineReportsJson(engines)}};
      break;
    case OutputFormat::Csv:
      request.Output = presenter::SaveOutput::Csv;
      break;
    case OutputFormat::Html:
      request.Output = presenter::SaveOutput::Html;
      break;
  }
  request.Target = file;
  try {
    if (file.empty() || format == OutputFormat::Text) {
      const std::string content =
          format == OutputFormat::Text ? ResultsAsText(list) : presenter::ExportText(list, request);
      if (file.empty()) {
        std::fwrite(content.data(), 1, content.size(), stdout);
        std::fflush(stdout);
        return true;
      }
      std::string reason;
      if (platform::WriteFileAtomically(file, content, &reason)) return true;
      error = "cannot write \"" + file + "\": " + reason;
      return false;
    }
  } catch (const std::exception &e) {
    error = "cannot write \"" + file + "\": " + e.what();
    return false;
  }
  const presenter::ExportOutcome outcome = presenter::RunExport(list, request);
  if (outcome.Status == presenter::ExportStatus::Written) return true;
  error = "cannot write \"" + file + "\": " + outcome.Reason;
  return false;
}

}  // namespace trawler::cli
