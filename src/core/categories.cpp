/*
 * Finds which of an engine's own category codes serves a category key, and keeps the program's
 * category lists: built-in definitions from the site files in Categories, and user categories in
 * UserCategories mirrored to registry subkeys of CategoriesKey. An engine's CategoryCodes lines
 * read "code=key", and its CategoryAliases lines read "category=served key"; lookups follow an
 * alias one step to a key the engine serves itself. A site addition is stored as a value named by
 * the engine key under the category's "sites" subkey. LoadUserCategories turns those values back
 * into alias lines, so it must run after the site files have filled Categories and the engine
 * list.
 */
#include "core/categories.h"

#include <algorithm>

#include "core/engine_list.h"
#include "core/name_value_list.h"
#include "support/text/integer_text.h"
#include "support/text/string_toolkit.h"

namespace trawler::core {
namespace {

// Compares code exactly, untrimmed, with each "#"-separated part of joined. For "a#bc" and "bc",
// the part "a" ends at index 1 and the next part starts at 2 and runs to the end, giving "bc", so
// the result is true. An empty part, as in "a##b", matches an empty code.
bool OneOfParts(std::string_view joined, std::string_view code) {
  std::size_t start = 0;
  while (true) {
    const auto hash = joined.find('#', start);
    // A missing '#' makes the length npos, so the last part runs to the end of joined.
    if (joined.substr(start, hash == std::string_view::npos ? joined.npos : hash - start) == code) {
      return true;
    }
    if (hash == std::string_view::npos) return false;
    start = hash + 1;
  }
}

}  // namespace

// The line's value is the category key and its name is the engine's code; the first matching line
// wins.
std::string OwnCategoryCode(const TEngine &engine, std::string_view key) {
  for (const auto &line : engine.CategoryCodes) {
    if (ValueOfLine(line) == key) return std::string(NameOfLine(line));
  }
  return {};
}

std::string EngineCode(const TEngine &engine, std::string_view key) {
  auto code = OwnCategoryCode(engine, key);
  if (!code.empty()) return code;
  // Only one alias step: the served key is looked up among the engine's own lines, not among the
  // aliases again.
  if (const auto alias = IndexOfName(engine.CategoryAliases, key)) {
    return OwnCategoryCode(engine, ValueOfLine(engine.CategoryAliases[*alias]));
  }
  return {};
}

// Takes the same two steps as EngineCode but returns the key whose own line was found, so an alias
// "u0=news" gives "news" when a "news" line exists.
std::string EngineCategoryKey(const TEngine &engine, std::string_view key) {
  if (!OwnCategoryCode(engine, key).empty()) return std::string(key);
  if (const auto alias = IndexOfName(engine.CategoryAliases, key)) {
    const auto served = ValueOfLine(engine.CategoryAliases[*alias]);
    if (!OwnCategoryCode(engine, served).empty()) return std::string(served);
  }
  return {};
}

bool ServesCodes(const TEngine &engine, std::string_view key, std::string_view codes) {
  const auto trimmed = text::TrimBlanks(codes);
  // Blank codes put no limit on the key.
  if (trimmed.empty()) return true;
  const auto own = OwnCategoryCode(engine, key);
  return !own.empty() && OneOfParts(codes, own);
}

// Looks only at each line's value, so it holds even when that line's code part is empty, unlike a
// non-empty OwnCategoryCode.
bool ServesNatively(const TEngine &engine, std::string_view key) {
  return std::any_of(engine.CategoryCodes.begin(), engine.CategoryCodes.end(),
                     [&](const std::string &line) { return ValueOfLine(line) == key; });
}

bool ExistsTest(const TEngineInput &input, std::string_view code) {
  if (text::TrimBlanks(input.Exists).empty()) return true;
  // With a non-blank Exists, an engine without a code for the category fails the test.
  if (code.empty()) return false;
  return OneOfParts(input.Exists, code);
}

// For ";3;News;Daily news" the first ';' is at 0, the picture text "3" goes to IntOfText with
// badPicture, and the rest "News;Daily news" splits at its first ';' into name and hint; any later
// ';' stays in the hint. Without a third ';' the name also serves as the hint, and without any ';'
// the whole value is the picture text. An empty value gives Image 0 and empty texts whatever
// badPicture is.
tCategoryInfo SplitCategoryValue(std::string_view value, int badPicture) {
  tCategoryInfo info;
  if (value.empty()) return info;
  const auto first = value.find(';');
  std::string_view rest = first == std::string_view::npos ? value : value.substr(first + 1);
  const auto second = rest.find(';');
  if (second == std::string_view::npos) {
    info.Image = text::IntOfText(rest, badPicture);
    return info;
  }
  info.Image = text::IntOfText(rest.substr(0, second), badPicture);
  rest = rest.substr(second + 1);
  const auto third = rest.find(';');
  if (third == std::string_view::npos) {
    info.Name = info.Hint = std::string(rest);
  } else {
    info.Name = std::string(rest.substr(0, third));
    info.Hint = std::string(rest.substr(third + 1));
  }
  return info;
}

// --- the engine list's category operations --------------------------------------------

std::string TEngineList::CategoriesKey() const {
  // One root for reading and writing category state, so what is written is read back even
  // before the host has set RootKey.
  return (RootKey.empty() ? std::string(kProgramKey) : RootKey) + "\\Categories";
}

// Built-in definitions are searched before user ones; a key in neither list gives the empty-value
// result with Image 0.
tCategoryInfo TEngineList::CategoryInfo(std::string_view key) const {
  std::string value;
  if (const auto index = IndexOfName(Categories, key)) {
    value = ValueOfLine(Categories[*index]);
  } else if (const auto user = IndexOfName(UserCategories, key)) {
    value = ValueOfLine(UserCategories[*user]);
  }
  return SplitCategoryValue(value, 0);
}

// Indexes Categories only, so user categories cannot be reached by index here.
std::string TEngineList::CategoryNameAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Categories.size())) return {};
  return SplitCategoryValue(ValueOfLine(Categories[index]), -1).Name;
}

int TEngineList::CategoryImageAt(int index) const {
  if (index < 0 || index >= static_cast<int>(Categories.size())) return 0;
  return SplitCategoryValue(ValueOfLine(Categories[index]), -1).Image;
}

bool TEngineList::CategoryExists(std::string_view key) const {
  return IndexOfName(Categories, key) || IndexOfName(UserCategories, key);
}

bool TEngineList::IsBuiltInCategory(std::string_view key) const {
  return IndexOfName(Categories, key).has_value();
}

namespace {

// Writes the form SplitCategoryValue reads: (2, "Docs", "") gives ";2;Docs;", which splits back
// into Image 2, name "Docs" and an empty hint.
std::string CategoryLineValue(int image, std::string_view name, std::string_view hint) {
  return ";" + std::to_string(image) + ";" + std::string(name) + ";" + std::string(hint);
}

// A registry key name cannot hold a backslash; such a category is kept in memory only.
bool StorableKeyName(std::string_view key) { return key.find('\\') == std::string_view::npos; }

}  // namespace

// True when the category is stored whole (or is not one that is stored).
static bool WriteUserCategory(TEngineList &list, std::string_view key) {
  // Built-in, empty and backslash keys are not stored, and that counts as success.
  if (list.IsBuiltInCategory(key) || key.empty() || !StorableKeyName(key)) return true;
  // The writes are grouped in one batch, and the && chain reaches Commit only when every write
  // before it succeeded.
  platform::RegistryBatch batch(list.Registry());
  platform::RegKey reg(list.Registry());
  if (!reg.OpenKey(list.CategoriesKey() + "\\" + std::string(key), true)) return false;
  // Reads the line the caller has just put into UserCategories; built-in keys have already
  // returned, so no built-in line can be picked here.
  const auto info = list.CategoryInfo(key);
  return reg.WriteString("name", info.Name) && reg.WriteInteger("imageindex", info.Image) &&
         reg.WriteString("hint", info.Hint) && batch.Commit();
}

std::string TEngineList::AddUserCategory(std::string_view name) {
  // Keys "u0" to "u1000" are tried in order and the first not in UserCategories is taken; once all
  // 1001 are taken the result is empty.
  for (int n = 0; n <= 1000; ++n) {
    const auto key = "u" + std::to_string(n);
    if (IndexOfName(UserCategories, key)) continue;
    // The value ";0;name" has no third ';', so the new category gets picture 0 and a hint equal to
    // its name, and that is what is stored.
    UserCategories.push_back(key + "=;0;" + std::string(name));
    // A category the store did not take is not there: the caller reports it.
    if (!WriteUserCategory(*this, key)) {
      // Takes the line back out, so memory does not hold a category that the store lacks.
      UserCategories.pop_back();
      return {};
    }
    return key;
  }
  return {};
}

// With text "Books;Paper books" the name becomes "Books" and the hint "Paper books"; without a ';'
// only the name changes and the hint stays. The picture is always kept.
bool TEngineList::RenameUserCategory(std::string_view key, std::string_view text) {
  const auto index = IndexOfName(UserCategories, key);
  if (!index) return false;
  auto info = CategoryInfo(key);
  const auto semicolon = text.find(';');
  if (semicolon != std::string_view::npos) {
    info.Name = std::string(text.substr(0, semicolon));
    info.Hint = std::string(text.substr(semicolon + 1));
  } else {
    info.Name = std::string(text);
  }
  UserCategories[*index] = std::string(NameOfLine(UserCategories[*index])) + "=" +
                           CategoryLineValue(info.Image, info.Name, info.Hint);
  // The line in memory is already changed when the store is written, so a false result means only
  // the store kept the old values.
  return WriteUserCategory(*this, key);
}

bool TEngineList::SetUserCategoryImage(std::string_view key, int number) {
  const auto index = IndexOfName(UserCategories, key);
  if (!index) return false;
  const auto info = CategoryInfo(key);
  // The hint stays what it was: a new picture is no reason to lose the user's hint.
  UserCategories[*index] = std::string(NameOfLine(UserCategories[*index])) + "=" +
                           CategoryLineValue(number, info.Name, info.Hint);
  // The store's answer is not used; the result only tells whether the user category exists.
  WriteUserCategory(*this, key);
  return true;
}

// The key must match a subkey name exactly, and UserCategories changes only after DeleteKey
// succeeded; when the key cannot be opened or deleted, nothing changes.
void TEngineList::DeleteUserCategory(std::string_view key) {
  platform::RegKey reg(FRegistry);
  if (!reg.OpenKey(CategoriesKey(), true)) return;
  for (const auto &name : reg.GetKeyNames()) {
    if (name != key || IsBuiltInCategory(name)) continue;
    if (!reg.DeleteKey(name)) return;
    if (const auto index = IndexOfName(UserCategories, key)) {
      UserCategories.erase(UserCategories.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    return;
  }
}

// source must be a category the engine already serves, directly or through an alias, and served is
// then the engine's own key. With a line "12=news" and the call ("u0", site, "news"), the store
// gets "news" under u0\sites named by the engine key, the alias "u0=news" is set, and
// EngineCode(engine, "u0") then gives "12".
void TEngineList::AddSiteToCategory(std::string_view category, std::string_view site,
                                    std::string_view source) {
  TEngine *engine = FindEngine(site);
  if (!engine) return;
  // Resolving source first keeps aliases one step deep even when source is itself an alias.
  const auto served = EngineCategoryKey(*engine, source);
  if (served.empty() || ServesNatively(*engine, category)) return;
  if (StorableKeyName(category)) {
    platform::RegKey reg(FRegistry);
    if (reg.OpenKey(CategoriesKey() + "\\" + std::string(category) + "\\sites", true)) {
      reg.WriteString(EngineKey(*engine), served);
    }
  }
  // The alias is set in memory whatever the store did, and it replaces an earlier alias of the
  // same category.
  SetValueOfName(engine->CategoryAliases, category, served);
}

bool TEngineList::RemoveSiteFromCategory(std::string_view category, std::string_view site) {
  TEngine *engine = FindEngine(site);
  // A category the engine serves natively cannot be removed; any other found engine gives true,
  // whether or not an alias existed.
  if (!engine || ServesNatively(*engine, category)) return false;
  if (const auto index = IndexOfName(engine->CategoryAliases, category)) {
    engine->CategoryAliases.erase(engine->CategoryAliases.begin() +
                                  static_cast<std::ptrdiff_t>(*index));
  }
  if (StorableKeyName(category)) {
    platform::RegKey reg(FRegistry);
    if (reg.OpenKey(CategoriesKey() + "\\" + std::string(category) + "\\sites", false)) {
      const auto engineKey = EngineKey(*engine);
      if (reg.ValueExists(engineKey)) reg.DeleteValue(engineKey);
    }
  }
  return true;
}

// Each subkey of CategoriesKey that is not built-in and has a "name" value becomes a user
// category, unless UserCategories already holds its key; picture and hint default to 0 and empty.
void TEngineList::LoadUserCategories() {
  platform::RegKey reg(FRegistry);
  if (!reg.OpenKey(CategoriesKey(), false)) return;
  for (const auto &key : reg.GetKeyNames()) {
    const bool builtIn = IsBuiltInCategory(key);
    bool added = false;
    if (!builtIn && !key.empty()) {
      platform::RegKey sub(FRegistry);
      if (sub.OpenKey(CategoriesKey() + "\\" + key, false)) {
        const auto name = sub.ReadString("name");
        if (name && !IndexOfName(UserCategories, key)) {
          const int image = sub.ReadInteger("imageindex").value_or(0);
          const auto hint = sub.ReadString("hint").value_or(std::string());
          UserCategories.push_back(key + "=" + CategoryLineValue(image, *name, hint));
          added = true;
        }
      }
    }
    // Built-in keys go on to their sites, which are additions to built-in categories; a user
    // subkey that was not added is skipped whole.
    if (!builtIn && !added) continue;
    platform::RegKey sites(FRegistry);
    if (!sites.OpenKey(CategoriesKey() + "\\" + key + "\\sites", false)) continue;
    for (const auto &valueName : sites.GetValueNames()) {
      TEngine *engine = FindEngine(valueName);
      const auto served = sites.ReadString(valueName);
      // An alias the engine already has for this key is kept, so the first stored value wins. The
      // served key is not checked against the engine's codes, and one the engine does not serve
      // makes EngineCode give empty.
      if (!engine || !served || IndexOfName(engine->CategoryAliases, key)) continue;
      engine->CategoryAliases.push_back(key + "=" + *served);
    }
  }
}

}  // namespace trawler::core
