/*
 * Builds the rows of the search parameter grid and writes edits back to the settings. TextSetting
 * and IndexSetting map a row kind to the settings field it edits, either a text or a list
 * position, and give null for kinds with neither. A Builder computes the usable sites once, adds
 * the rows one by one into out_, and writes corrected values back into the settings as it goes.
 * BuildGridRows makes one Builder per call and asks it for either the web layout or the filter
 * over retrieved results. StoreGridEdit uses the same two maps to save an edited value.
 */
#include "presenter/search_panel/grid_builder.h"

#include <algorithm>

#include "presenter/search_panel/input_values.h"
#include "support/text/case_folding.h"

namespace trawler::presenter {

namespace {

using core::tInputType;
using settings::tDefaultsList;

// Category and the two date kinds return null here and from IndexSetting, so StoreGridEdit stores
// nothing for them.
std::string *TextSetting(GridKind kind, tDefaultsList &s) {
  switch (kind) {
    case GridKind::Keywords:
      return &s.query;
    case GridKind::Sort:
      return &s.Sort;
    case GridKind::Language:
      return &s.CurrentLanguage;
    case GridKind::Charset:
      return &s.Charset;
    case GridKind::LangFrom:
      return &s.LangFrom;
    case GridKind::LangTo:
      return &s.LangTo;
    case GridKind::NewsGroup:
      return &s.NewsGroup;
    case GridKind::NewsSubject:
      return &s.NewsSubject;
    case GridKind::SubWhere:
      return &s.SubWhere;
    case GridKind::Country:
      return &s.Country;
    case GridKind::City:
      return &s.City;
    case GridKind::LastName:
      return &s.LastName;
    case GridKind::Phone:
      return &s.Phone;
    case GridKind::Street:
      return &s.Street;
    case GridKind::House:
      return &s.House;
    case GridKind::Room:
      return &s.Room;
    case GridKind::NewsAuthor:
      return &s.NewsAuthor;
    case GridKind::SubRegion:
      return &s.SubRegion;
    default:
      return nullptr;
  }
}

// These five kinds are the same as those GridKindStoresIndex in grid_rows reports as storing an
// index.
std::int32_t *IndexSetting(GridKind kind, tDefaultsList &s) {
  switch (kind) {
    case GridKind::MatchMode:
      return &s.Match;
    case GridKind::InTitles:
      return &s.Match1;
    case GridKind::InLinks:
      return &s.Match2;
    case GridKind::InDescriptions:
      return &s.Match3;
    case GridKind::UseRegExp:
      return &s.UseRegExp;
    default:
      return nullptr;
  }
}

class Builder {
 public:
  Builder(tDefaultsList &settings, const core::TEngineList &engines, const GridSources &sources)
      : s_(settings),
        src_(sources),
        // Which sites count is worked out once for all the rows.
        usable_(UsableEngines(engines, settings.Category)) {}

  // The category row shows the category's display name rather than its key, and it cannot be typed
  // into.
  GridLayout Web() {
    const std::string &category = s_.Category;
    GridRow first = Row(GridKind::Category);
    first.Value = src_.CategoryName;
    first.EditMode = GridEditMode::Ellipsis;
    first.ReadOnly = true;
    out_.Rows.push_back(std::move(first));
    ValueList(GridKind::SubRegion, tInputType::SubRegion, false);
    ValueList(GridKind::SubWhere, tInputType::SubWhere, false);
    // The keywords row appears only when some usable site takes a query. FocusRow takes the row's
    // position before the push, for example 2 after the category and one other row. Without a
    // keywords row, FocusRow stays 0, the category row.
    if (SomeEngineTakes(usable_, category, tInputType::Query)) {
      GridRow keywords = Row(GridKind::Keywords);
      keywords.Value = s_.query;
      keywords.EditMode = GridEditMode::PickList;
      keywords.PickList = src_.History;
      keywords.DropDownRows = 7;
      out_.FocusRow = static_cast<int>(out_.Rows.size());
      out_.Rows.push_back(std::move(keywords));
    }
    // IndexList does not go through Offered, so the match-mode row is always part of the web
    // layout.
    IndexList(GridKind::MatchMode, src_.MatchModes, 0);
    ValueList(GridKind::Language, tInputType::Language, true);
    ValueList(GridKind::Charset, tInputType::Charset, true);
    ValueList(GridKind::Sort, tInputType::Sort, false);
    Date(GridKind::DateFrom, tInputType::DateB, s_.Dateb);
    Date(GridKind::DateBefore, tInputType::DateE, s_.Datee);
    ValueList(GridKind::LangFrom, tInputType::LangFrom, false);
    ValueList(GridKind::LangTo, tInputType::LangTo, false);
    FreeText(GridKind::NewsSubject, tInputType::NewsSubject);
    FreeText(GridKind::NewsGroup, tInputType::NewsGroup);
    FreeText(GridKind::NewsAuthor, tInputType::NewsAuthor);
    FreeText(GridKind::City, tInputType::City);
    ValueList(GridKind::Country, tInputType::CountryList, true);
    FreeText(GridKind::Street, tInputType::Street);
    FreeText(GridKind::House, tInputType::House);
    FreeText(GridKind::Room, tInputType::Room);
    FreeText(GridKind::LastName, tInputType::LastName);
    FreeText(GridKind::Phone, tInputType::Phone);
    // out_ is moved out, so one Builder serves one build.
    return std::move(out_);
  }

  GridLayout InRetrieved() {
    GridRow first = Row(GridKind::Keywords);
    first.Value = s_.query;
    out_.Rows.push_back(std::move(first));
    // RegExpYesNo lists Yes and then No. The fallback 1 (No) replaces an out-of-range stored value
    // before the test below, so such a value shows the match-mode row.
    IndexList(GridKind::UseRegExp, src_.RegExpYesNo, 1);
    if (s_.UseRegExp == 1) IndexList(GridKind::MatchMode, src_.MatchModes, 0);
    IndexList(GridKind::InTitles, src_.YesNo, 0);
    IndexList(GridKind::InLinks, src_.YesNo, 0);
    IndexList(GridKind::InDescriptions, src_.YesNo, 0);
    return std::move(out_);
  }

 private:
  GridRow Row(GridKind kind) const {
    GridRow row;
    row.Kind = kind;
    // Without a Caption function the label is empty, and Offered then drops every row that goes
    // through it.
    row.Label = src_.Caption ? src_.Caption(GridKindString(kind)) : std::string();
    return row;
  }

  bool Offered(const GridRow &row, tInputType role) const {
    return !row.Label.empty() && SomeEngineTakes(usable_, s_.Category, role);
  }

  // A row is added only when it has a label, some site takes the role and the sites give at least
  // one value. The setting is replaced by the value ChooseListValue picks from that list.
  void ValueList(GridKind kind, tInputType role, bool tryAny) {
    GridRow row = Row(kind);
    if (!Offered(row, role)) return;
    std::vector<std::string> values = CollectInputValues(usable_, s_.Category, role);
    if (values.empty()) return;
    // Every kind passed to ValueList and FreeText has a text field in TextSetting, and every kind
    // passed to IndexList has an index field in IndexSetting. A kind without one would dereference
    // null.
    std::string &setting = *TextSetting(kind, s_);
    setting = ChooseListValue(values, setting, tryAny);
    row.Value = setting;
    row.EditMode = GridEditMode::PickList;
    row.ReadOnly = true;
    row.PickList = std::move(values);
    out_.Rows.push_back(std::move(row));
  }

  void IndexList(GridKind kind, const std::vector<std::string> &items, std::int32_t fallback) {
    GridRow row = Row(kind);
    std::int32_t &setting = *IndexSetting(kind, s_);
    // A stored position outside the list takes the fallback, for example 5 with three items
    // becomes 0. With an empty list the fallback is still out of range, so the value stays empty.
    if (setting < 0 || setting >= static_cast<std::int32_t>(items.size())) setting = fallback;
    if (setting >= 0 && setting < static_cast<std::int32_t>(items.size()))
      row.Value = items[static_cast<std::size_t>(setting)];
    row.EditMode = GridEditMode::PickList;
    row.ReadOnly = true;
    row.PickList = items;
    out_.Rows.push_back(std::move(row));
  }

  void Date(GridKind kind, tInputType role, text::TDateTime value) {
    GridRow row = Row(kind);
    if (!Offered(row, role)) return;
    row.EditMode = GridEditMode::Ellipsis;
    row.ReadOnly = true;
    // A date of 0 means no date and leaves the cell empty, and so does a missing FormatDate.
    if (value != 0 && src_.FormatDate) row.Value = src_.FormatDate(value);
    out_.Rows.push_back(std::move(row));
  }

  void FreeText(GridKind kind, tInputType role) {
    GridRow row = Row(kind);
    if (!Offered(row, role)) return;
    row.Value = *TextSetting(kind, s_);
    out_.Rows.push_back(std::move(row));
  }

  tDefaultsList &s_;
  const GridSources &src_;
  std::vector<const core::TEngine *> usable_;
  GridLayout out_;
};

}  // namespace

GridLayout BuildGridRows(bool searchInRetrieved, tDefaultsList &settings,
                         const core::TEngineList &engines, const GridSources &sources) {
  Builder builder(settings, engines, sources);
  return searchInRetrieved ? builder.InRetrieved() : builder.Web();
}

bool StoreGridEdit(const GridRow &row, const std::string &value, tDefaultsList &settings,
                   bool matchRowShown) {
  // Text kinds take the typed value as it is and never need a rebuild.
  if (std::string *text = TextSetting(row.Kind, settings)) {
    *text = value;
    return false;
  }
  std::int32_t *index = IndexSetting(row.Kind, settings);
  if (!index) return false;
  const auto found = std::find(row.PickList.begin(), row.PickList.end(), value);
  *index =
      found == row.PickList.end() ? -1 : static_cast<std::int32_t>(found - row.PickList.begin());
  if (row.Kind != GridKind::UseRegExp) return false;
  // A rebuild is needed when the row's visibility no longer fits: 0 (Yes) while the match-mode row
  // shows, or 1 (No) while it is hidden. A value of -1 never asks for a rebuild.
  return (*index == 0 && matchRowShown) || (*index == 1 && !matchRowShown);
}

}  // namespace trawler::presenter
