#pragma once
// What the site properties dialog shows of one site: its address, file, key, region,
// description, the categories it serves, the match modes it supports, the search
// parameters it takes with their possible values, and how its last search went.

#include <string>
#include <string_view>
#include <vector>

#include "core/engine_report.h"
#include "core/sdf_records.h"

namespace trawler::lang {
class tALanglist;
}

namespace trawler::presenter {

struct SiteCategoryEntry {
  std::string Key;
  std::string Caption;
};

// A row of the parameter list: one input of the site.
struct SiteParamRow {
  std::string Caption;
  const core::TEngineInput *Input = nullptr;
};

struct SiteProperties {
  std::string Caption;  // the window's caption: the site's caption, formatted
  std::string HomeUrl;
  std::string FileName;  // the description file's name, without its folder
  std::string FilePath;  // and with it
  std::string Key;       // the engine key that names the site in the settings
  std::string Region;
  std::string Description;  // the description's lines, each ended by a line break
  std::vector<SiteCategoryEntry> Categories;
  int SelectedCategory = -1;  // the entry of the category the caller has selected
  std::string BooleanModes;   // the match modes supported, as one line
  std::vector<SiteParamRow> Params;
};

// The dialog's content for an engine, with `categoryKey` the category selected where the
// dialog was opened.
SiteProperties DescribeSite(const core::TEngine &engine, std::string_view categoryKey,
                            const lang::tALanglist &lang);

// The captions of the match modes a BooleanModes text of four "0"/"1" flags supports,
// each followed by ", "; "Unknown" for any other length.
std::string BooleanModesText(std::string_view modes, const lang::tALanglist &lang);

// The interface entry that names an input of this role in the parameter list; 0 for the
// roles the list leaves out (catalog, match, page number, none).
int InputCaptionNumber(core::tInputType role);

// The value list of a parameter row: the names of the input's values for the roles that
// choose from a list (languages, character set, sort order, sub-category, country,
// sub-region), with the entry whose value is the input's default selected; nothing for
// other roles.
struct ValueRows {
  std::vector<std::string> Names;
  int Selected = -1;
};
ValueRows InputValueRows(const core::TEngineInput &input);

// The texts of the last-search page. Unknown times and a search never made show "-".
struct SiteSearchTexts {
  std::string Status;
  std::string FirstByte;
  std::string Time;
  std::string Pages;
  std::string Hits;
  std::string Bytes;
};
SiteSearchTexts SearchTexts(const core::EngineReport &report, const lang::tALanglist &lang);
// "123 ms", or "-" when unknown (negative).
std::string MillisecondsText(double ms);

}  // namespace trawler::presenter
