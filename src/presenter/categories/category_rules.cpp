/*
 * Turns the engine list and the language pack into what the category manager shows: category rows
 * with caption, description and picture, the site rows of one category, and a site's tip. Small
 * key rules decide which category belongs to the user, because its key does not round-trip through
 * an integer, and how the key and title columns sort. Picture indexes are clamped to the pictures
 * there are. Captions and tips pass through the language pack's formatting before they are shown
 * or measured.
 */
#include "presenter/categories/category_rules.h"

#include <algorithm>
#include <filesystem>

#include "core/categories.h"
#include "core/engine_list.h"
#include "core/name_value_list.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/case_folding.h"
#include "support/text/integer_text.h"
#include "support/text/utf8.h"

namespace trawler::presenter {

namespace {

// The key read as a non-negative integer, or -1.
long long NumberOfKey(std::string_view key) {
  // An empty key is not a number. Keys longer than 18 characters are refused, so value * 10 +
  // digit stays inside long long: eighteen nines is below 2^63.
  if (key.empty() || key.size() > 18) return -1;
  long long value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The first `count` characters of text (never a split character).
std::string FirstCharacters(std::string_view text, std::size_t count) {
  // at counts bytes while i counts characters. A zero-length decode stops the cut there, so the
  // result never ends inside a character.
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at < text.size(); ++i) {
    const text::Utf8Char c = text::DecodeUtf8(text, at);
    if (c.length == 0) break;
    at += c.length;
  }
  return std::string(text.substr(0, at));
}

}  // namespace

bool IsUserCategoryKey(std::string_view key) {
  // Round trip: "61" reads as 61 and prints back as "61", so it is built-in. A key that does not
  // read as a number gets the fallback -1, whose text "-1" differs from "u0", so that key is the
  // user's.
  return std::string(key) != std::to_string(text::IntOfText(key, -1));
}

CategoryCommands CategoryCommandsFor(bool selected, std::string_view key) {
  // Rename, delete and picture go on and off together, and only for a selected user category.
  const bool own = selected && IsUserCategoryKey(key);
  return {own, own, own};
}

bool CategoryKeyLess(std::string_view a, std::string_view b) {
  const long long na = NumberOfKey(a), nb = NumberOfKey(b);
  // Two numbers compare by value, so "9" goes before "10". With one number and one name, the
  // number goes first: "5" against "u1" gives na=5 and nb=-1, so the next line returns true.
  if (na >= 0 && nb >= 0) return na < nb;
  if (na >= 0 || nb >= 0) return na >= 0;
  return text::CompareTextIgnoreCase(a, b) < 0;
}

bool CategoryTitleLess(std::string_view a, std::string_view b) {
  return text::CompareTextIgnoreCase(a, b) < 0;
}

int CategoryPictureIndex(int picture, int count) {
  // Any index outside 0..count-1 falls back to picture 0. For example, picture 7 with count 5
  // shows picture 0, and so does a stored -1.
  return picture < 0 || picture >= count ? 0 : picture;
}

std::vector<CategoryRow> CategoryRows(const core::TEngineList &engines,
                                      const lang::tALanglist &lang, int pictureCount) {
  std::vector<CategoryRow> rows;
  // Built-in categories take caption and description from the language pack by key, and their
  // picture by position i in Categories.
  for (std::size_t i = 0; i < engines.Categories.size(); ++i) {
    const std::string key(core::NameOfLine(engines.Categories[i]));
    rows.push_back(
        {key, lang.CategoryCaption(key), lang.CategoryDescription(key),
         CategoryPictureIndex(engines.CategoryImageAt(static_cast<int>(i)), pictureCount)});
  }
  // User categories carry their own name, hint and image in the engine list's category info.
  for (const std::string &line : engines.UserCategories) {
    const std::string key(core::NameOfLine(line));
    const core::tCategoryInfo info = engines.CategoryInfo(key);
    rows.push_back({key, info.Name, info.Hint, CategoryPictureIndex(info.Image, pictureCount)});
  }
  // stable_sort keeps the collection order among captions equal ignoring case, so a built-in stays
  // ahead of a user category with the same title.
  std::stable_sort(rows.begin(), rows.end(), [](const CategoryRow &a, const CategoryRow &b) {
    return CategoryTitleLess(a.Caption, b.Caption);
  });
  return rows;
}

std::vector<SiteRow> SiteRows(const core::TEngineList &engines, std::string_view category,
                              const lang::tALanglist &lang) {
  std::vector<SiteRow> rows;
  for (const core::TEngine *engine : engines.Engines) {
    // The site is left out when it is not in the category or has no code for it.
    if (!engine->InCategory || core::EngineCode(*engine, category).empty()) continue;
    // The region is compared ignoring case against each enabled region. With no enabled regions,
    // every site is dropped.
    const bool regionOn = std::any_of(
        engines.EnabledRegions.begin(), engines.EnabledRegions.end(),
        [&](const std::string &r) { return text::SameTextIgnoreCase(r, engine->Region); });
    if (!regionOn) continue;
    SiteRow row;
    row.Caption = lang.ApplyFormat(engine->Caption);
    row.HomeUrl = engine->HomeUrl;
    row.Region = engine->Region;
    // ServedKey stays empty when the site serves the category by its own description; otherwise it
    // holds the key the site serves it under.
    if (!core::ServesNatively(*engine, category))
      row.ServedKey = core::EngineCategoryKey(*engine, category);
    row.FileName = std::filesystem::path(engine->Sdf->FileName).filename().string();
    row.EngineKey = core::TEngineList::EngineKey(*engine);
    row.Checked = engine->Checked;
    row.Picture = engine->ImageIndex;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string SiteTip(const core::TEngineList &engines, const core::TEngine &engine,
                    const lang::tALanglist &lang) {
  (void)engines;
  // Lines are joined with CR LF, and each label comes from the language pack.
  std::string tip = lang.CaptionText(lang::kTextLink) + ": " + engine.HomeUrl + "\r\n" +
                    lang.CaptionText(lang::kTextFile) + ": " + engine.Sdf->FileName + "\r\n" +
                    lang.CaptionText(lang::kTextRegions) + ": " + engine.Region + "\r\n" +
                    lang.CaptionText(lang::kTextCategories) + ":";
  // Each category code's value is taken as a category key. Codes whose key has no caption are left
  // out of the list.
  for (const std::string &line : engine.CategoryCodes) {
    const std::string caption = lang.CategoryCaption(core::ValueOfLine(line));
    if (!caption.empty()) tip += " \"" + caption + "\"";
  }
  std::string description;
  for (const std::string &line : engine.Description) description += line + "\r\n";
  // The description, when there is one, follows after a blank line.
  if (!description.empty()) tip += "\r\n\r\n" + description;
  // Formatting runs on the whole tip before it is measured, so the limit counts the text as shown.
  tip = lang.ApplyFormat(tip);
  // The length counts UTF-8 characters, not bytes. A 600-character tip becomes its first 509
  // characters plus "...", 512 in all; a tip of exactly 512 stays whole.
  if (text::Utf8Length(tip) > kSiteTipLimit) tip = FirstCharacters(tip, kSiteTipLimit - 3) + "...";
  return tip;
}

std::string NewTemplateTitle(std::string_view categoryCaption, const lang::tALanglist &lang) {
  return std::string(categoryCaption) + ": " + lang.MessageText(lang::kMsgNewTemplate);
}

bool CanDropOnCategory(const core::TEngine &engine, std::string_view category) {
  // True only when the site has no code for the category at all.
  return core::EngineCode(engine, category).empty();
}

}  // namespace trawler::presenter
