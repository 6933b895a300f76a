/*
 * Gathers what the site properties dialog shows about one site, plus the live texts of its current
 * search. DescribeSite builds the fixed part: caption, address, file, key, region, description,
 * the categories the site serves, its boolean modes and its listed inputs. It relies on
 * BooleanModesText for the modes, InputCaptionNumber to label inputs and decide which to list, and
 * InputValueRows for an input's choices. SearchTexts turns a search report into status, time,
 * page, hit and byte texts, with "-" where a value is unknown.
 */
#include "presenter/dialogs/site_properties.h"

#include <cmath>
#include <filesystem>

#include "core/categories.h"
#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "core/name_value_list.h"
#include "presenter/main/engine_rows.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/string_toolkit.h"

namespace trawler::presenter {

namespace {

constexpr const char *kUnknown = "-";

std::string Joined(const core::TStrings &lines) {
  std::string text;
  // Every line ends with "\n", the last one included.
  for (const std::string &line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string BooleanModesText(std::string_view modes, const lang::tALanglist &lang) {
  // Modes are four flag characters; any other length gives a fixed English "Unknown".
  if (modes.size() != 4) return "Unknown";
  std::string text;
  // Each set flag adds its caption plus a "#" marker; later, each "#" becomes ", ".
  if (modes[0] == '1') text += lang.CaptionText(lang::kTextMatchAll) + "#";
  if (modes[1] == '1') text += lang.CaptionText(lang::kTextMatchAny) + "#";
  if (modes[2] == '1') text += lang.CaptionText(lang::kTextMatchPhrase) + "#";
  if (modes[3] == '1') text += lang.CaptionText(lang::kTextMatchBoolean);
  std::string out;
  // Blanks are trimmed from the whole text before the markers are turned into separators.
  for (const char c : text::TrimBlanks(text)) {
    if (c == '#')
      out += ", ";
    else
      out += c;
  }
  return out;
}

// Roles without a label return 0, which DescribeSite reads as "do not list this input".
int InputCaptionNumber(core::tInputType role) {
  using core::tInputType;
  switch (role) {
    case tInputType::Query:
      return 121;
    case tInputType::Language:
      return 123;
    case tInputType::LangFrom:
      return 163;
    case tInputType::LangTo:
      return 164;
    case tInputType::NewsSubject:
      return 178;
    case tInputType::NewsGroup:
      return 179;
    case tInputType::NewsAuthor:
      return 214;
    case tInputType::Charset:
      return 173;
    case tInputType::DateB:
      return 181;
    case tInputType::DateE:
      return 182;
    case tInputType::Sort:
      return 134;
    case tInputType::SubWhere:
      return 198;
    case tInputType::House:
      return 205;
    case tInputType::Room:
      return 206;
    case tInputType::Phone:
      return 203;
    case tInputType::LastName:
      return 202;
    case tInputType::Street:
      return 204;
    case tInputType::City:
      return 223;
    case tInputType::CountryList:
      return 222;
    case tInputType::SubRegion:
      return 245;
    case tInputType::None:
    case tInputType::Match:
    case tInputType::Catalog:
    case tInputType::PageNum:
      break;
  }
  return 0;
}

ValueRows InputValueRows(const core::TEngineInput &input) {
  using core::tInputType;
  ValueRows rows;
  // Only roles that offer a fixed set of choices get rows; every other role returns empty rows.
  switch (input.InputType) {
    case tInputType::Language:
    case tInputType::LangFrom:
    case tInputType::LangTo:
    case tInputType::Charset:
    case tInputType::Sort:
    case tInputType::SubWhere:
    case tInputType::CountryList:
    case tInputType::SubRegion:
      break;
    default:
      return rows;
  }
  for (const std::string &line : input.Values) {
    const std::string_view name = text::TrimBlanks(core::NameOfLine(line));
    // Lines with a blank name are skipped and do not count toward any index.
    if (name.empty()) continue;
    // Selected is the first kept row whose value equals the input's default. It is taken before
    // the push, so it indexes Names.
    if (rows.Selected < 0 && core::ValueOfLine(line) == input.Default)
      rows.Selected = static_cast<int>(rows.Names.size());
    rows.Names.emplace_back(name);
  }
  return rows;
}

SiteProperties DescribeSite(const core::TEngine &engine, std::string_view categoryKey,
                            const lang::tALanglist &lang) {
  SiteProperties site;
  site.Caption = lang.ApplyFormat(engine.Caption);
  site.HomeUrl = engine.HomeUrl;
  // Without a description file, both file fields stay empty.
  if (engine.Sdf) {
    site.FilePath = engine.Sdf->FileName;
    site.FileName = std::filesystem::path(engine.Sdf->FileName).filename().string();
  }
  site.Key = core::TEngineList::EngineKey(engine);
  site.Region = engine.Region;
  site.Description = Joined(engine.Description);
  // Codes from the site's own description give category keys as values. Keys without a caption in
  // the language pack are skipped.
  for (const std::string &line : engine.CategoryCodes) {
    const std::string key(core::ValueOfLine(line));
    const std::string caption = lang.CategoryCaption(key);
    if (caption.empty()) continue;
    // SelectedCategory marks the category the dialog was opened for, when the site lists it. The
    // index is taken before the push, so it matches the new entry.
    if (key == categoryKey) site.SelectedCategory = static_cast<int>(site.Categories.size());
    site.Categories.push_back({key, caption});
  }
  // The user's categories the site was added to, by their names.
  for (const std::string &line : engine.CategoryAliases) {
    const std::string key(core::NameOfLine(line));
    const std::string caption =
        engine.Owner ? lang.CategoryCaption(key, engine.Owner->CategoryInfo(key).Name) : key;
    if (key.empty() || caption.empty()) continue;
    if (key == categoryKey) site.SelectedCategory = static_cast<int>(site.Categories.size());
    site.Categories.push_back({key, caption});
  }
  site.BooleanModes = BooleanModesText(engine.BooleanModes, lang);
  for (const auto &input : engine.Inputs) {
    const int number = InputCaptionNumber(input->InputType);
    // An input is listed only when it has a label number and its Exists codes serve the category
    // asked for.
    if (number == 0 || !core::ServesCodes(engine, categoryKey, input->Exists)) continue;
    // Stores a raw pointer into engine.Inputs, so the rows stay usable only while the engine keeps
    // those inputs.
    site.Params.push_back({lang.CaptionText(number), input.get()});
  }
  return site;
}

std::string MillisecondsText(double ms) {
  // Negative means not measured and shows "-"; 120.6 rounds to "121 ms".
  if (ms < 0) return kUnknown;
  return std::to_string(std::lround(ms)) + " ms";
}

SiteSearchTexts SearchTexts(const core::EngineReport &report, const lang::tALanglist &lang) {
  SiteSearchTexts texts;
  using core::EngineState;
  switch (report.state) {
    case EngineState::Waiting:
      texts.Status = kUnknown;
      break;
    case EngineState::Running:
      texts.Status = lang.MessageText(lang::kMsgReceiving);
      break;
    case EngineState::Done:
      texts.Status = lang.MessageText(lang::kMsgSearchFinished);
      break;
    case EngineState::Stopped:
      texts.Status = lang.CaptionText(lang::kTextStop);
      break;
    case EngineState::Suspended:
      texts.Status = lang.MessageText(lang::kMsgSearchSuspended);
      break;
    case EngineState::Error:
    // Error and Skipped show the report's error text, or "-" when there is none.
    case EngineState::Skipped:
      texts.Status = report.error.empty() ? std::string(kUnknown) : report.error;
      break;
  }
  // A resting site was not asked: its status is the pause, in the user's language.
  if (report.state == EngineState::Skipped && report.pause)
    texts.Status = report.resumed ? lang.MessageText(lang::kMsgAskedNextSearch)
                                  : PausedText(*report.pause, lang, core::health::UnixNow());
  // A waiting site with no requests has not been searched, so its time and counts show "-". The
  // first byte time is shown from the report either way.
  const bool searched = report.state != EngineState::Waiting || !report.requests.empty();
  texts.FirstByte = MillisecondsText(report.firstByteMs);
  texts.Time = searched ? MillisecondsText(report.totalMs) : kUnknown;
  texts.Pages = searched ? std::to_string(report.pages) : kUnknown;
  texts.Hits = searched ? std::to_string(report.hits) : kUnknown;
  texts.Bytes = searched ? std::to_string(report.bytes) : kUnknown;
  return texts;
}

}  // namespace trawler::presenter
