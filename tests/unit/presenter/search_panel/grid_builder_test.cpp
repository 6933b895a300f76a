/*
 * Tests the search panel's property grid. BuildGridRows turns the settings, the site list and the
 * caption sources into an ordered layout of rows, and StoreGridEdit writes an edited row back into
 * the settings. Other helpers pick list values and map the settings, or a role name, into search
 * parameters. The fixture parses "web" sites from text, each with input blocks named after their
 * roles. Building can rewrite the settings it reads.
 */
#include "presenter/search_panel/grid_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "presenter/search_panel/input_values.h"
#include "presenter/search_panel/search_parameters.h"
#include "unit/core/sites/sites_env.h"

namespace trawler::presenter {
namespace {

using core::tInputType;

// Adds settings and grid sources to the sites fixture: only region "world" is enabled, the
// category is "web", captions are "S" plus their number, and dates show as "day" plus the whole
// day number.
class GridTest : public core::testing::SitesTest {
 protected:
  GridTest() {
    list_->EnabledRegions = {"world"};
    settings_.Category = "web";
    sources_.Caption = [](int n) { return "S" + std::to_string(n); };
    sources_.MatchModes = {"All words", "Any word", "Exact phrase", "Boolean"};
    sources_.YesNo = {"Yes", "No"};
    sources_.RegExpYesNo = {"Yes", "No"};
    sources_.CategoryName = "Web search";
    sources_.History = {"red fox", "blue whale"};
    sources_.FormatDate = [](text::TDateTime d) { return "day " + std::to_string(int(d)); };
  }

  // A site of the "web" category in region "world" with the given input blocks.
  core::TEngine &Site(const std::string &inputs, const std::string &region = "world") {
    // The site text holds a caption, a region, a category block listing "web" and the caller's
    // inputs. Selecting "web" afterwards puts the parsed site in the category the grid reads.
    core::TEngine &engine = ParseSite("caption=Site\nregion=" + region +
                                      "\ncategory\n{\n1=web\n}\ninputs\n{\n" + inputs + "}\n");
    list_->SelectCategory("web");
    return engine;
  }

  // Name and input type are both the role; non-empty values add a nested block, so Input("sort",
  // "date=d\n") gives a sort input listing date.
  static std::string Input(const std::string &role, const std::string &values = "") {
    std::string text = "input\n{\nname=" + role + "\n";
    if (!values.empty()) text += "{\n" + values + "}\n";
    return text + "inputtype=" + role + "\n}\n";
  }

  // True builds the rows for searching in already retrieved results rather than the rows the
  // sites' inputs call for.
  GridLayout Build(bool inRetrieved = false) {
    return BuildGridRows(inRetrieved, settings_, *list_, sources_);
  }

  static std::vector<GridKind> Kinds(const GridLayout &layout) {
    std::vector<GridKind> kinds;
    for (const GridRow &row : layout.Rows) kinds.push_back(row.Kind);
    return kinds;
  }

  static const GridRow *Find(const GridLayout &layout, GridKind kind) {
    for (const GridRow &row : layout.Rows)
      if (row.Kind == kind) return &row;
    // The pointer is valid only while the layout lives.
    return nullptr;
  }

  settings::tDefaultsList settings_;
  GridSources sources_;
};

TEST_F(GridTest, RowsFollowTheRolesTheSitesTakeInTheirOrder) {
  Site(Input("query") + Input("street") + Input("dateb") + Input("sort", "date=d\nrank=r\n") +
       Input("subregion", "north=n\n") + Input("newsgroup") + Input("countrylist", "de=de\n") +
       Input("datee") + Input("phone"));
  const GridLayout layout = Build();
  // The order of kinds comes from the builder, not from the site. dateb is the site's third input,
  // yet DateFrom follows Sort.
  EXPECT_EQ(Kinds(layout),
            (std::vector<GridKind>{GridKind::Category, GridKind::SubRegion, GridKind::Keywords,
                                   GridKind::MatchMode, GridKind::Sort, GridKind::DateFrom,
                                   GridKind::DateBefore, GridKind::NewsGroup, GridKind::Country,
                                   GridKind::Street, GridKind::Phone}));
  // Focus goes to the keywords row, at index 2 after category and subregion.
  EXPECT_EQ(layout.FocusRow, 2);
  const GridRow &category = layout.Rows[0];
  // The label comes from the Caption source called with 120.
  EXPECT_EQ(category.Label, "S120");
  EXPECT_EQ(category.Value, "Web search");
  EXPECT_EQ(category.EditMode, GridEditMode::Ellipsis);
  const GridRow &keywords = layout.Rows[2];
  EXPECT_EQ(keywords.EditMode, GridEditMode::PickList);
  EXPECT_FALSE(keywords.ReadOnly);
  EXPECT_EQ(keywords.PickList, sources_.History);
  EXPECT_EQ(keywords.DropDownRows, 7);
}

TEST_F(GridTest, NoQueryRoleMeansNoKeywordsRowButStillMatchMode) {
  Site(Input("street"));
  const GridLayout layout = Build();
  EXPECT_EQ(Kinds(layout),
            (std::vector<GridKind>{GridKind::Category, GridKind::MatchMode, GridKind::Street}));
  // Without a keywords row the focus falls back to row 0, the category.
  EXPECT_EQ(layout.FocusRow, 0);
}

TEST_F(GridTest, LanguageRowListsLowercasedNamesSorted) {
  Site(Input("query") + Input("language", "English=en\nAny=\n"));
  const GridLayout layout = Build();  // the row points into it
  const GridRow *language = Find(layout, GridKind::Language);
  ASSERT_NE(language, nullptr);
  // "Any", whose value is empty, is still listed; names are lowercased and sorted.
  EXPECT_EQ(language->PickList, (std::vector<std::string>{"any", "english"}));
  EXPECT_TRUE(language->ReadOnly);
}

TEST_F(GridTest, NoLanguageInputMeansNoLanguageRow) {
  Site(Input("query"));
  EXPECT_EQ(Find(Build(), GridKind::Language), nullptr);
}

TEST_F(GridTest, StoredValuesAreKeptOrReplacedInTheSettingsToo) {
  Site(Input("language", "English=en\nGerman=de\n") + Input("sort", "rank=r\ndate=d\n") +
       Input("charset", "utf-8=u\nany=\n"));
  settings_.CurrentLanguage = "eng";  // present as part of "english"
  settings_.Sort = "title";           // not in the list
  settings_.Charset = "koi8-r";       // not in the list; "any" is
  // Build writes its choices back. A stored value matched by part of a list name stays. Any other
  // value becomes "any" when the list has it, or else the first name in sorted order: "date" of
  // date and rank.
  const GridLayout layout = Build();
  EXPECT_EQ(Find(layout, GridKind::Language)->Value, "eng");
  EXPECT_EQ(settings_.CurrentLanguage, "eng");
  EXPECT_EQ(Find(layout, GridKind::Sort)->Value, "date");
  EXPECT_EQ(settings_.Sort, "date");
  EXPECT_EQ(settings_.Charset, "any");
}

TEST_F(GridTest, OnlyUsableSitesCount) {
  core::TEngine &off = Site(Input("street"));
  Site(Input("city"), "moon");  // region not switched on
  off.Checked = false;          // unticked in the category
  const GridLayout layout = Build();
  EXPECT_EQ(Find(layout, GridKind::Street), nullptr);
  EXPECT_EQ(Find(layout, GridKind::City), nullptr);
  off.Checked = true;
  // Ticking the site again brings its street row back, so each Build reads Checked afresh.
  EXPECT_NE(Find(Build(), GridKind::Street), nullptr);
}

TEST_F(GridTest, CountryRowGoesWhenItsRegionIsSwitchedOff) {
  Site(Input("countrylist", "de=de\n"), "europe");
  list_->EnabledRegions = {"world", "europe"};
  // The country row appears only while the site's region, "europe", is among EnabledRegions.
  EXPECT_NE(Find(Build(), GridKind::Country), nullptr);
  list_->EnabledRegions = {"world"};
  EXPECT_EQ(Find(Build(), GridKind::Country), nullptr);
}

TEST_F(GridTest, InputServingOtherCodesIsNotOffered) {
  // The exists entry makes this input serve another code, so no street row is offered.
  Site("input\n{\nname=s\ninputtype=street\nexists=7\n}\n");
  EXPECT_EQ(Find(Build(), GridKind::Street), nullptr);
}

TEST_F(GridTest, DatesShowFormattedOrEmpty) {
  Site(Input("dateb") + Input("datee"));
  settings_.Dateb = 45000;
  const GridLayout layout = Build();
  EXPECT_EQ(Find(layout, GridKind::DateFrom)->Value, "day 45000");
  // Datee is still 0, so DateBefore shows empty rather than a formatted day.
  EXPECT_EQ(Find(layout, GridKind::DateBefore)->Value, "");
  EXPECT_EQ(Find(layout, GridKind::DateFrom)->EditMode, GridEditMode::Ellipsis);
}

TEST_F(GridTest, MatchModeOutOfRangeBecomesFirst) {
  // 9 lies outside the four match modes, so the row shows the first and Build resets the setting
  // to 0.
  settings_.Match = 9;
  const GridLayout layout = Build();
  EXPECT_EQ(Find(layout, GridKind::MatchMode)->Value, "All words");
  EXPECT_EQ(settings_.Match, 0);
}

TEST_F(GridTest, SearchInRetrievedRowsAndTheRegExpSwitch) {
  settings_.query = "fox";
  settings_.UseRegExp = 1;
  settings_.Match2 = 5;
  GridLayout layout = Build(true);
  EXPECT_EQ(Kinds(layout), (std::vector<GridKind>{GridKind::Keywords, GridKind::UseRegExp,
                                                  GridKind::MatchMode, GridKind::InTitles,
                                                  GridKind::InLinks, GridKind::InDescriptions}));
  EXPECT_EQ(layout.Rows[0].Value, "fox");
  EXPECT_EQ(layout.Rows[0].EditMode, GridEditMode::Simple);
  // Match2 plays the part of Match for the retrieved search, and Build resets its out-of-range 5
  // to 0 in the same way.
  EXPECT_EQ(settings_.Match2, 0);
  // Choosing Yes for regular expressions asks for a rebuild, which drops the match mode.
  EXPECT_TRUE(StoreGridEdit(layout.Rows[1], "Yes", settings_, true));
  // UseRegExp holds the index in RegExpYesNo, so Yes stores 0; the starting 1 meant No.
  EXPECT_EQ(settings_.UseRegExp, 0);
  layout = Build(true);
  EXPECT_EQ(Find(layout, GridKind::MatchMode), nullptr);
  // And No brings it back.
  EXPECT_TRUE(StoreGridEdit(layout.Rows[1], "No", settings_, false));
  EXPECT_NE(Find(Build(true), GridKind::MatchMode), nullptr);
  // The same choice again needs no rebuild.
  EXPECT_FALSE(StoreGridEdit(layout.Rows[1], "No", settings_, true));
}

TEST_F(GridTest, EditsStoreTextOrIndex) {
  Site(Input("query") + Input("street") + Input("sort", "date=d\nrank=r\n"));
  const GridLayout layout = Build();
  // A text row needs no rebuild and stores the text as given.
  EXPECT_FALSE(StoreGridEdit(*Find(layout, GridKind::Street), "Main St 1", settings_, true));
  EXPECT_EQ(settings_.Street, "Main St 1");
  StoreGridEdit(*Find(layout, GridKind::Sort), "rank", settings_, true);
  EXPECT_EQ(settings_.Sort, "rank");
  StoreGridEdit(*Find(layout, GridKind::MatchMode), "Exact phrase", settings_, true);
  // The match mode stores the index of the chosen name among MatchModes; a name not among them
  // stores -1.
  EXPECT_EQ(settings_.Match, 2);
  StoreGridEdit(*Find(layout, GridKind::MatchMode), "nonsense", settings_, true);
  EXPECT_EQ(settings_.Match, -1);
  StoreGridEdit(*Find(layout, GridKind::Keywords), "grey wolf", settings_, true);
  EXPECT_EQ(settings_.query, "grey wolf");
}

TEST(GridValues, PresenceIgnoresCaseAndTakesWildcards) {
  const std::vector<std::string> values{"any", "english", "german"};
  // Presence ignores case and matches part of a name, and ? stands for one letter. An empty value
  // is never present.
  EXPECT_TRUE(ValuePresent(values, "ENG"));
  EXPECT_TRUE(ValuePresent(values, "g?rman"));
  EXPECT_FALSE(ValuePresent(values, ""));
  EXPECT_FALSE(ValuePresent(values, "french"));
  // The fallback is "any" when listed, otherwise the first value, and an empty list gives an empty
  // string.
  EXPECT_EQ(ChooseListValue(values, "french", true), "any");
  EXPECT_EQ(ChooseListValue({"english", "german"}, "french", true), "english");
  EXPECT_EQ(ChooseListValue({}, "french", true), "");
}

TEST_F(GridTest, CollectedValuesAreUniqueAcrossSites) {
  Site(Input("langfrom", "English=en\nRussian=ru\n"));
  Site(Input("langfrom", "english=eng\nArabic=ar\n"));
  // "english" from both sites is listed once; the names are lowercased and sorted.
  EXPECT_EQ(CollectInputValues(*list_, "web", tInputType::LangFrom),
            (std::vector<std::string>{"arabic", "english", "russian"}));
}

TEST_F(GridTest, SimplePanelLeavesOutGridParametersGridTakesThem) {
  settings_.Street = "Main St";
  settings_.Dateb = 45000;
  settings_.CurrentLanguage = "english";
  settings_.LangTo = "german";
  const core::TSearchParameters grid = SearchParametersOf(settings_, true);
  EXPECT_EQ(grid.Street, "Main St");
  EXPECT_EQ(grid.Dateb, 45000);
  EXPECT_EQ(grid.Language, "english");
  EXPECT_EQ(grid.LangTo, "german");
  core::TSearchParameters simple;
  simple.LangTo = "german";
  // Without the grid every field stays at its default except LangTo, which the simple panel takes
  // as well.
  EXPECT_EQ(SearchParametersOf(settings_, false), simple);
}

TEST_F(GridTest, ParametersByRoleName) {
  core::TSearchParameters p;
  // An empty return means the value was taken; a refusal returns a non-empty message.
  EXPECT_EQ(SetSearchParameter(p, "street", "Main St 1"), "");
  EXPECT_EQ(p.Street, "Main St 1");
  // List roles take the value's name as the grid shows it, lowercased.
  EXPECT_EQ(SetSearchParameter(p, "langto", "German"), "");
  EXPECT_EQ(p.LangTo, "german");
  EXPECT_EQ(SetSearchParameter(p, "dateb", "2024-02-29"), "");
  EXPECT_EQ(text::DecodeDateTime(p.Dateb).Year, 2024);
  // Dates parse only as year-month-day and must exist, and 2023 has no 29 February. The day-first
  // form and unknown roles are refused too.
  EXPECT_NE(SetSearchParameter(p, "dateb", "2023-02-29"), "");
  EXPECT_NE(SetSearchParameter(p, "datee", "29.02.2024"), "");
  EXPECT_NE(SetSearchParameter(p, "colour", "red"), "");
  // The refused datee left the field untouched at 0.
  EXPECT_EQ(p.Datee, 0);
}

}  // namespace
}  // namespace trawler::presenter
