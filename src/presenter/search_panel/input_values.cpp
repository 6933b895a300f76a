/*
 * Decides which engines of a list count for a category and which parameter roles they accept, then
 * gathers the value names those engines offer for a role, so the parameter grid can build its
 * rows. EngineUsable is the gate every other function passes through, either directly or through
 * UsableEngines. The overloads taking a vector of engine pointers let a caller filter the list
 * once and reuse it for many roles. ValuePresent and ChooseListValue then pick which collected
 * value a row shows for a stored setting.
 */
#include "presenter/search_panel/input_values.h"

#include <algorithm>
#include <unordered_set>

#include "core/categories.h"
#include "support/text/case_folding.h"
#include "support/text/string_toolkit.h"

namespace trawler::presenter {

bool EngineUsable(const core::TEngineList &list, const core::TEngine &engine,
                  std::string_view category) {
  // The flag tests run before the category code lookup and the region scan, so an unticked engine
  // or one outside the category costs neither.
  if (!engine.InCategory || !engine.Checked) return false;
  if (core::EngineCode(engine, category).empty()) return false;
  // Region names are compared ignoring case, and an empty EnabledRegions list makes every engine
  // unusable.
  return std::any_of(
      list.EnabledRegions.begin(), list.EnabledRegions.end(),
      [&](const std::string &region) { return text::SameTextIgnoreCase(region, engine.Region); });
}

namespace {

bool InputServes(const core::TEngine &engine, const core::TEngineInput &input,
                 std::string_view category, core::tInputType role) {
  // An input counts only for the exact role asked, and only when ServesCodes accepts its Exists
  // field for this engine and category.
  return input.InputType == role && core::ServesCodes(engine, category, input.Exists);
}

}  // namespace

bool EngineTakes(const core::TEngineList &list, const core::TEngine &engine,
                 std::string_view category, core::tInputType role) {
  if (!EngineUsable(list, engine, category)) return false;
  return std::any_of(engine.Inputs.begin(), engine.Inputs.end(), [&](const auto &input) {
    return InputServes(engine, *input, category, role);
  });
}

std::vector<const core::TEngine *> UsableEngines(const core::TEngineList &list,
                                                 std::string_view category) {
  std::vector<const core::TEngine *> usable;
  for (const core::TEngine *engine : list.Engines)
    if (EngineUsable(list, *engine, category)) usable.push_back(engine);
  return usable;
}

bool SomeEngineTakes(const std::vector<const core::TEngine *> &usable, std::string_view category,
                     core::tInputType role) {
  return std::any_of(usable.begin(), usable.end(), [&](const core::TEngine *engine) {
    return std::any_of(engine->Inputs.begin(), engine->Inputs.end(), [&](const auto &input) {
      return InputServes(*engine, *input, category, role);
    });
  });
}

bool SomeEngineTakes(const core::TEngineList &list, std::string_view category,
                     core::tInputType role) {
  return SomeEngineTakes(UsableEngines(list, category), category, role);
}

std::vector<std::string> CollectInputValues(const std::vector<const core::TEngine *> &usable,
                                            std::string_view category, core::tInputType role) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;  // folded: one entry per name ignoring case
  for (const core::TEngine *engine : usable) {
    for (const auto &input : engine->Inputs) {
      if (!InputServes(*engine, *input, category, role)) continue;
      for (const std::string &line : input->Values) {
        // Only the text before the first '=' is kept, so 'ru=x' gives 'ru'. A line without '=' is
        // taken whole, because find returns npos and substr clamps to the end.
        const std::string_view name = std::string_view(line).substr(0, line.find('='));
        // The set holds folded names, so 'English' and 'english' from two engines give one entry:
        // the first one seen, lowercased.
        if (seen.insert(text::FoldText(name)).second) names.push_back(text::LowerText(name));
      }
    }
  }
  // Sorting runs after collection, so the result's order does not depend on which engine offered a
  // name first.
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return text::CompareTextIgnoreCase(a, b) < 0;
  });
  return names;
}

std::vector<std::string> CollectInputValues(const core::TEngineList &list,
                                            std::string_view category, core::tInputType role) {
  return CollectInputValues(UsableEngines(list, category), category, role);
}

bool ValuePresent(const std::vector<std::string> &values, std::string_view setting) {
  // An empty setting counts as absent rather than being searched for.
  if (setting.empty()) return false;
  std::string joined;
  for (const std::string &value : values) {
    // The setting is searched for in the joined text, so it may hit part of an entry: 'en' counts
    // as present in a list holding only 'english'.
    if (!joined.empty()) joined += "\r\n";
    joined += value;
  }
  return text::PosWild(joined, setting, -1) > 0;
}

std::string ChooseListValue(const std::vector<std::string> &values, const std::string &setting,
                            bool tryAny) {
  // Example with values {'de','any'} and setting 'fr': tryAny gives 'any', without tryAny the
  // front gives 'de', and an empty list gives an empty string.
  if (ValuePresent(values, setting)) return setting;
  if (tryAny && ValuePresent(values, "any")) return "any";
  return values.empty() ? std::string() : values.front();
}

}  // namespace trawler::presenter
