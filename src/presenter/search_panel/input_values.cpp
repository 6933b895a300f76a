#include "presenter/search_panel/input_values.h"

#include <algorithm>

#include "core/categories.h"
#include "support/text/case_folding.h"
#include "support/text/string_toolkit.h"

namespace trawler::presenter {

bool EngineUsable(const core::TEngineList &list, const core::TEngine &engine,
                  std::string_view category) {
  if (!engine.InCategory || !engine.Checked) return false;
  if (core::EngineCode(engine, category).empty()) return false;
  return std::any_of(
      list.EnabledRegions.begin(), list.EnabledRegions.end(),
      [&](const std::string &region) { return text::SameTextIgnoreCase(region, engine.Region); });
}

namespace {

bool InputServes(const core::TEngine &engine, const core::TEngineInput &input,
                 std::string_view category, core::tInputType role) {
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

bool SomeEngineTakes(const core::TEngineList &list, std::string_view category,
                     core::tInputType role) {
  return std::any_of(list.Engines.begin(), list.Engines.end(), [&](const core::TEngine *engine) {
    return EngineTakes(list, *engine, category, role);
  });
}

std::vector<std::string> CollectInputValues(const core::TEngineList &list,
                                            std::string_view category, core::tInputType role) {
  std::vector<std::string> names;
  for (const core::TEngine *engine : list.Engines) {
    if (!EngineUsable(list, *engine, category)) continue;
    for (const auto &input : engine->Inputs) {
      if (!InputServes(*engine, *input, category, role)) continue;
      for (const std::string &line : input->Values) {
        std::string name = text::LowerText(std::string_view(line).substr(0, line.find('=')));
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string &n) {
          return text::SameTextIgnoreCase(n, name);
        });
        if (!known) names.push_back(std::move(name));
      }
    }
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return text::CompareTextIgnoreCase(a, b) < 0;
  });
  return names;
}

bool ValuePresent(const std::vector<std::string> &values, std::string_view setting) {
  if (setting.empty()) return false;
  std::string joined;
  for (const std::string &value : values) {
    if (!joined.empty()) joined += "\r\n";
    joined += value;
  }
  return text::PosWild(joined, setting, -1) > 0;
}

std::string ChooseListValue(const std::vector<std::string> &values, const std::string &setting,
                            bool tryAny) {
  if (ValuePresent(values, setting)) return setting;
  if (tryAny && ValuePresent(values, "any")) return "any";
  return values.empty() ? std::string() : values.front();
}

}  // namespace trawler::presenter
