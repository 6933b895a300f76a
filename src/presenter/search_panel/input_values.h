#pragma once
// Which search parameters the sites of a category take, and the values they offer for them.

#include <string>
#include <string_view>
#include <vector>

#include "core/engine_list.h"

namespace trawler::presenter {

// An engine counts for the parameter panel when it has a code for the category, its
// region is switched on and it is ticked in the category.
bool EngineUsable(const core::TEngineList &list, const core::TEngine &engine,
                  std::string_view category);

// The usable engines of the list, in list order.
std::vector<const core::TEngine *> UsableEngines(const core::TEngineList &list,
                                                 std::string_view category);

// The engine is usable and one of its inputs of the role is sent for the category.
bool EngineTakes(const core::TEngineList &list, const core::TEngine &engine,
                 std::string_view category, core::tInputType role);
bool SomeEngineTakes(const core::TEngineList &list, std::string_view category,
                     core::tInputType role);

// The value names (before "=", lowercased) that the engines taking the role offer, each
// once ignoring case, sorted ignoring case.
std::vector<std::string> CollectInputValues(const core::TEngineList &list,
                                            std::string_view category, core::tInputType role);

// The same over engines already known to be usable (UsableEngines), for building many rows.
bool SomeEngineTakes(const std::vector<const core::TEngine *> &usable, std::string_view category,
                     core::tInputType role);
std::vector<std::string> CollectInputValues(const std::vector<const core::TEngine *> &usable,
                                            std::string_view category, core::tInputType role);

// Whether a stored setting is present in a list of values: it occurs, ignoring case, in
// the entries joined by line breaks, "?" matching any one character. Never for an empty
// setting.
bool ValuePresent(const std::vector<std::string> &values, std::string_view setting);

// The value a list row shows for a setting: the setting when present, else "any" when
// tryAny and "any" is present, else the list's first entry.
std::string ChooseListValue(const std::vector<std::string> &values, const std::string &setting,
                            bool tryAny);

}  // namespace trawler::presenter
