// Which sites of a category take part, ticked or not, and in which order they are listed:
// for a category (state under its category key) or for a stored selection (a key of its own
// with the same layout plus a "Category" value).

#include "core/selections.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "core/categories.h"
#include "core/engine_list.h"
#include "platform/registry_name_fold.h"
#include "support/text/case_folding.h"

namespace trawler::core {

// The later engine of two whose folded keys or captions are equal overwrites the earlier one in
// the map, so the last of equals wins.
EngineFinder::EngineFinder(const std::vector<TEngine *> &engines) {
  for (TEngine *engine : engines) {
    byKey_[text::FoldText(TEngineList::EngineKey(*engine))] = engine;
    byCaption_[text::FoldText(engine->Caption)] = engine;
  }
}

TEngine *EngineFinder::Find(std::string_view name) const {
  // An empty name never matches, even if some engine's key or caption folds to empty.
  if (name.empty()) return nullptr;
  const auto folded = text::FoldText(name);
  // Keys are tried before captions, so a name equal to one engine's key and another's caption
  // finds the first by key.
  if (const auto it = byKey_.find(folded); it != byKey_.end()) return it->second;
  if (const auto it = byCaption_.find(folded); it != byCaption_.end()) return it->second;
  return nullptr;
}

std::string OrderValueName(std::size_t index) {
  char buffer[24];
  // "%04zX" pads to at least four uppercase hex digits: index 26 gives "001A", and index 70000
  // gives "11170".
  std::snprintf(buffer, sizeof buffer, "%04zX", index);
  return buffer;
}

namespace {

// The ticks stored under key\checks: folded engine key -> ticked.
std::unordered_map<std::string, bool> ReadCheckValues(platform::RegistryStore &store,
                                                      const std::string &key) {
  std::unordered_map<std::string, bool> checks;
  platform::RegKey reg(store);
  // If the key is missing, the map is empty, and callers then treat every engine as ticked.
  if (!reg.OpenKey(key + "\\Checks", false)) return checks;
  for (const auto &name : reg.GetValueNames()) {
    // Values that do not read as bools are skipped; names are folded so that lookups ignore case.
    if (const auto value = reg.ReadBool(name)) checks[platform::FoldRegistryName(name)] = *value;
  }
  return checks;
}

void StoreTick(platform::RegKey &reg, const std::string &engineKey, bool ticked) {
  // Only unticks are stored. A tick deletes the engine's value, so an absent value means ticked,
  // which matches the default that SelectCategory and UseSelection apply.
  if (ticked) {
    if (reg.ValueExists(engineKey)) reg.DeleteValue(engineKey);
  } else {
    reg.WriteBool(engineKey, false);
  }
}

std::string CategoryPath(const TEngineList &list, std::string_view category) {
  return list.CategoriesKey() + "\\" + std::string(category);
}

bool InCategoryFor(const TEngine &engine, std::string_view category) {
  // An engine belongs to the category only when it is enabled and has a non-empty code for it.
  return TEngineList::IsEnabled(engine) && !EngineCode(engine, category).empty();
}

}  // namespace

void TEngineList::SelectCategory(std::string_view category) {
  const auto key = CategoryPath(*this, category);
  const auto checks = ReadCheckValues(FRegistry, key);
  for (TEngine *engine : Engines) {
    engine->InCategory = InCategoryFor(*engine, category);
    if (!engine->InCategory) continue;
    // Engines in the category default to ticked, and a stored value only overrides that; engines
    // outside it keep their previous Checked.
    engine->Checked = true;
    if (const auto it = checks.find(platform::FoldRegistryName(EngineKey(*engine)));
        it != checks.end()) {
      engine->Checked = it->second;
    }
  }
  // Loading the order re-sorts the whole Engines vector, including the engines outside the
  // category.
  LoadOrder(category);
}

void TEngineList::WriteCheck(TEngine &engine, std::string_view category, bool ticked) {
  engine.Checked = ticked;
  platform::RegKey reg(FRegistry);
  // Checked changes in memory even when the key cannot be opened, and in that case nothing is
  // stored.
  if (!reg.OpenKey(CategoryPath(*this, category) + "\\checks", true)) return;
  StoreTick(reg, EngineKey(engine), ticked);
}

void TEngineList::SortByOrder(bool renumber) {
  // Engines with Order >= 0 come first, by Order; the rest follow by caption, ignoring case. The
  // stable sort keeps ties in their current order.
  std::stable_sort(Engines.begin(), Engines.end(), [](const TEngine *a, const TEngine *b) {
    const bool aOrdered = a->Order >= 0;
    const bool bOrdered = b->Order >= 0;
    if (aOrdered != bOrdered) return aOrdered;
    if (aOrdered) return a->Order < b->Order;
    return text::CompareTextIgnoreCase(a->Caption, b->Caption) < 0;
  });
  if (!renumber) return;
  // Renumbering makes Order equal to the position, so engines that had no order get one and count
  // as ordered from then on.
  for (std::size_t i = 0; i < Engines.size(); ++i) Engines[i]->Order = static_cast<int>(i);
}

void TEngineList::ApplyOrderKey(const std::string &key) {
  // Every Order is reset first, so engines the key does not name land after the named ones, sorted
  // by caption.
  for (TEngine *engine : Engines) engine->Order = -1;
  platform::RegKey reg(FRegistry);
  if (reg.OpenKey(key, false)) {
    const EngineFinder finder(Engines);
    const auto names = reg.GetValueNames();
    // Order is the value's position in GetValueNames, not the number in its name. Unreadable
    // values leave a gap, and an engine named twice takes the later position.
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto value = reg.ReadString(names[i]);
      if (!value) continue;
      if (TEngine *engine = finder.Find(*value)) engine->Order = static_cast<int>(i);
    }
  }
  SortByOrder(true);
}

void TEngineList::LoadOrder(std::string_view category) {
  // Without a category, the order is read from the categories key itself.
  ApplyOrderKey(category.empty() ? CategoriesKey() : CategoryPath(*this, category) + "\\order");
}

void TEngineList::WriteOrderKey(const std::string &key, std::string_view category) {
  platform::RegistryBatch batch(FRegistry);
  platform::RegKey reg(FRegistry);
  // The old key is deleted before the rewrite, and if deletion fails nothing is written.
  if (reg.KeyExists(key) && !reg.DeleteKey(key)) return;
  if (!reg.OpenKey(key, true)) return;
  for (std::size_t i = 0; i < Engines.size(); ++i) {
    const TEngine &engine = *Engines[i];
    // Value names come from positions in Engines, so skipped engines leave gaps; engines with a
    // negative Order or no code for the category are skipped.
    if (engine.Order < 0 || EngineCode(engine, category).empty()) continue;
    reg.WriteString(OrderValueName(i), EngineKey(engine));
  }
  batch.Commit();
}

void TEngineList::SaveOrder(std::string_view category) {
  // Without a category there is no order key of its own to replace.
  if (category.empty()) return;
  WriteOrderKey(CategoryPath(*this, category) + "\\order", category);
}

void TEngineList::MoveEngine(int index, int steps, std::string_view category) {
  const int count = static_cast<int>(Engines.size());
  if (index < 0 || index >= count) return;
  // The sign of steps gives the direction; zero steps moves nothing but still saves the order.
  const int direction = steps < 0 ? -1 : 1;
  for (int step = 0; step < std::abs(steps); ++step) {
    int other = index + direction;
    while (other >= 0 && other < count && !Engines[other]->InCategory) other += direction;
    if (other < 0 || other >= count) break;
    std::swap(Engines[index], Engines[other]);
    // Only the two swapped engines are renumbered; every other Order stays as it was.
    Engines[index]->Order = index;
    Engines[other]->Order = other;
    index = other;
  }
  SaveOrder(category);
}

void TEngineList::SelectFromResults(std::string_view category,
                                    const std::vector<std::string> &servers) {
  for (TEngine *engine : Engines) {
    engine->InCategory = InCategoryFor(*engine, category);
    if (!engine->InCategory) continue;
    // An engine's position in servers becomes its Order, and the first matching Id wins; it is
    // ticked only if it matched. Engines outside the category keep their Order and Checked.
    engine->Order = -1;
    for (std::size_t i = 0; i < servers.size(); ++i) {
      if (text::SameTextIgnoreCase(servers[i], engine->Id)) {
        engine->Order = static_cast<int>(i);
        break;
      }
    }
    engine->Checked = engine->Order >= 0;
  }
  // There is no renumbering, so unmatched engines keep -1, stay unticked and sort after the
  // matched ones by caption.
  SortByOrder(false);
}

bool TEngineList::UseSelection(std::string_view key) {
  platform::RegKey reg(FRegistry);
  // If the key is missing or has no Category value, it returns false and leaves every engine
  // unchanged.
  if (!reg.OpenKey(key, false)) return false;
  const auto category = reg.ReadString("Category");
  if (!category) return false;
  const std::string path(key);
  const auto checks = ReadCheckValues(FRegistry, path);
  for (TEngine *engine : Engines) {
    engine->InCategory = InCategoryFor(*engine, *category);
    if (!engine->InCategory) continue;
    engine->Checked = true;
    if (const auto it = checks.find(platform::FoldRegistryName(EngineKey(*engine)));
        it != checks.end()) {
      engine->Checked = it->second;
    }
  }
  ApplyOrderKey(path + "\\order");
  return true;
}

void TEngineList::SaveSelection(std::string_view key) {
  const std::string path(key);
  platform::RegKey reg(FRegistry);
  if (!reg.OpenKey(path, true)) return;
  // The category is read back from the key rather than from the list, and a missing value reads as
  // empty.
  const auto category = reg.ReadString("Category").value_or(std::string());
  platform::RegKey checks(FRegistry);
  if (checks.OpenKey(path + "\\checks", true)) {
    platform::RegistryBatch batch(FRegistry);
    for (TEngine *engine : Engines) {
      // Only enabled engines with a code for the category are written; stored ticks of other
      // engines stay untouched.
      if (!IsEnabled(*engine) || EngineCode(*engine, category).empty()) continue;
      StoreTick(checks, EngineKey(*engine), engine->Checked);
    }
    batch.Commit();
  }
  // The order is written even when the checks key could not be opened.
  WriteOrderKey(path + "\\order", category);
}

}  // namespace trawler::core
