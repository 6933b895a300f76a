#include "app/cli/extract_command.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/cli/cli_fail.h"
#include "app/cli/result_output.h"
#include "context/program_context.h"
#include "core/engine_report.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"
#include "platform/replacing_file.h"
#include "results/export_json.h"
#include "results/expr_list.h"
#include "results/expr_run.h"
#include "results/result_set_open.h"
#include "results/results_list.h"
#include "support/text/case_folding.h"

namespace trawler::cli {

namespace {

bool ReadResultSet(results::tResultsList &list, const std::string &file, std::string &error) {
  try {
    results::OpenResultSet(list, file, false);
  } catch (const std::exception &e) {
    error = "cannot read \"" + file + "\": " + e.what();
    return false;
  }
  return true;
}

// The expression of the template named `name` (ignoring case; the first of that name). A
// profile that has never opened the extractor has the default templates; they are not
// written to it from here.
bool TemplateExpression(const CliOptions &options, std::string &expression, std::string &error) {
  const auto store = context::OpenStore(options.profileDir);
  std::vector<std::pair<std::string, std::string>> templates;
  results::tExprList list(*store);
  if (platform::RegKey(*store).KeyExists(list.BaseKey)) {
    list.Load();
    for (int i = 0; i < list.Count(); ++i)
      templates.emplace_back(list.Items(i)->Name, list.Items(i)->Expression);
  } else {
    for (const results::tExprDefault &d : results::kExprDefaults)
      templates.emplace_back(std::string(d.Name), std::string(d.Expression));
  }
  std::string names;
  for (const auto &[name, value] : templates) {
    if (text::SameTextIgnoreCase(name, options.templateName)) {
      expression = value;
      return true;
    }
    names += (names.empty() ? "" : ", ") + name;
  }
  error = "no template \"" + options.templateName +
          "\" (the templates: " + (names.empty() ? "none" : names) + ")";
  return false;
}

std::string MatchesAsJson(const std::string &expression, const std::vector<std::string> &lines,
                          int searched) {
  return results::JsonDocumentText(nlohmann::ordered_json{
      {"expression", expression}, {"results_searched", searched}, {"matches", lines}});
}

}  // namespace

int RunExtract(const CliOptions &options) {
  std::string expression = options.regex;
  std::string error;
  if (!options.regexGiven && !TemplateExpression(options, expression, error)) {
    Fail(error);
    return 2;
  }
  // Checked before the file is read, so a mistyped expression is reported at once.
  if (const auto fault = results::FindExprFault(expression)) {
    Fail("bad expression: " + fault->Text);
    return 1;
  }
  results::tResultsList list(nullptr);
  if (!ReadResultSet(list, options.inputFile, error)) {
    Fail(error);
    return 1;
  }

  platform::PollEventLoop loop;
  results::tExprRun run(loop);
  run.Options.Unique = true;
  run.Options.Title = options.sourceTitle;
  run.Options.Urls = options.sourceUrls;
  run.Options.Description = options.sourceDescription;
  results::tExprLines lines;
  results::tExprRunOutcome outcome;
  bool done = false;
  run.OnDone = [&](const results::tExprRunOutcome &o) {
    outcome = o;
    done = true;
  };
  run.Start(list, expression, lines);
  while (!done) loop.runUntil([&] { return done; }, std::chrono::seconds(1));
  if (outcome.Failed) {
    Fail("the expression failed: " + outcome.Error);
    return 1;
  }

  std::string out;
  if (options.format == OutputFormat::Json) {
    out = MatchesAsJson(expression, lines.Lines(), outcome.Searched);
  } else {
    for (const std::string &line : lines.Lines()) out += line + "\n";
  }
  if (options.outputFile.empty()) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  }
  platform::ReplacingFile file(options.outputFile);
  if (file.Open()) {
    file.Write(out);
    if (file.Commit()) return 0;
  }
  Fail(file.Error());
  return 1;
}

}  // namespace trawler::cli
