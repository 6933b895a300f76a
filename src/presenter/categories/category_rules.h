#pragma once
// The category manager's rules without widgets: which category is the user's own, which
// commands its menus enable, how its lists sort, what each row of its lists shows, and
// the texts it makes (a site's tip, a new template's title).

#include <string>
#include <string_view>
#include <vector>

namespace trawler::core {
class TEngine;
class TEngineList;
}  // namespace trawler::core
namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

// A category is the user's own when its key is not the decimal form of an integer:
// built-in keys are numbers ("0", "61"), the user's are "u0", "u1", ...
bool IsUserCategoryKey(std::string_view key);

// What the categories menu enables for the selected category (none: selected is false).
struct CategoryCommands {
  bool Rename = false;
  bool Delete = false;
  bool Picture = false;
};
CategoryCommands CategoryCommandsFor(bool selected, std::string_view key);

// The order of the "#" column: keys that read as non-negative integers first, by number;
// then the others by key ignoring case. True when a goes before b.
bool CategoryKeyLess(std::string_view a, std::string_view b);
// The order of the "Title" column: by caption ignoring case.
bool CategoryTitleLess(std::string_view a, std::string_view b);

// A category's picture among `count` pictures: 0 when it is negative or not below count.
int CategoryPictureIndex(int picture, int count);

struct CategoryRow {
  std::string Key;
  std::string Caption;
  std::string Description;
  int Picture = 0;
};
// The site descriptions' categories in their order, then the user's; captions of the
// built-in ones through the language pack. Sorted by caption, ignoring case.
std::vector<CategoryRow> CategoryRows(const core::TEngineList &engines,
                                      const lang::tALanglist &lang, int pictureCount);

struct SiteRow {
  std::string Caption;  // formatted through the language pack
  std::string HomeUrl;
  std::string Region;
  std::string ServedKey;  // the served category when the site serves this one by an alias
  std::string FileName;   // the description file's name, without its folder
  std::string EngineKey;
  bool Checked = false;
  int Picture = -1;
};
// The sites of a category in the engine list's current order: those in the category
// (after SelectCategory), in a region that is switched on, with a code for it.
std::vector<SiteRow> SiteRows(const core::TEngineList &engines, std::string_view category,
                              const lang::tALanglist &lang);

// The info tip of a site: address, file, region, categories and description; cut to 509
// characters and "..." when longer than 512.
std::string SiteTip(const core::TEngineList &engines, const core::TEngine &engine,
                    const lang::tALanglist &lang);
inline constexpr std::size_t kSiteTipLimit = 512;

// The title a new template starts from: the category's caption, ": " and the "new
// template" message of the current language.
std::string NewTemplateTitle(std::string_view categoryCaption, const lang::tALanglist &lang);

// A site may be dropped on a category only when it does not serve it yet, by its own
// description or an alias.
bool CanDropOnCategory(const core::TEngine &engine, std::string_view category);

}  // namespace trawler::presenter
