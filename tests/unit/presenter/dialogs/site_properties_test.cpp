// What the site properties dialog shows of a site, and the small dialogs' other rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_list.h"
#include "core/engine_report.h"
#include "core/sdf_records.h"
#include "platform/poll_event_loop.h"
#include "presenter/dialogs/about_box.h"
#include "presenter/dialogs/picture_choice.h"
#include "presenter/dialogs/site_properties.h"
#include "support/lang/lang_list.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

using core::tInputType;

TEST(SiteProperties, BooleanModesNameTheSupportedModes) {
  lang::tALanglist lang;
  const std::pair<const char *, const char *> cases[] = {
      {"1111", "AND, OR, Phrase, Boolean"},
      {"1110", "AND, OR, Phrase, "},
      {"0001", "Boolean"},
      {"0100", "OR, "},
      {"0000", ""},
      {"111", "Unknown"},
      {"", "Unknown"},
  };
  for (const auto &[modes, text] : cases) EXPECT_EQ(BooleanModesText(modes, lang), text) << modes;
}

TEST(SiteProperties, ValuesListNamesWithTheDefaultSelected) {
  core::TEngineInput input;
  input.InputType = tInputType::Language;
  input.Values = {"English=en", "=x", " German =de", "Deutsch=de"};
  input.Default = "de";
  ValueRows rows = InputValueRows(input);
  EXPECT_EQ(rows.Names, (std::vector<std::string>{"English", "German", "Deutsch"}));
  EXPECT_EQ(rows.Selected, 1);

  input.Default = "d";  // equal exactly, not a prefix
  EXPECT_EQ(InputValueRows(input).Selected, -1);

  input.InputType = tInputType::Query;  // a typed value: no list
  EXPECT_TRUE(InputValueRows(input).Names.empty());
}

TEST(SiteProperties, DescribesTheSiteForTheSelectedCategory) {
  ScratchStore store;
  platform::PollEventLoop loop;
  core::TEngineList list(loop, store.Store());
  core::TSDFInfo sdf;
  sdf.FileName = "/usr/share/trawler/sites/fish.sdf";
  core::TEngine engine(sdf, list);
  engine.Caption = "Fish";
  engine.Id = "fish";
  engine.HomeUrl = "http://fish.lan/";
  engine.Region = "Sea";
  engine.Description = {"Finds fish.", "<b>Not bold</b>"};
  engine.BooleanModes = "1100";
  engine.CategoryCodes = {"n=10", "w=0", "x=77"};  // 77 has no caption
  lang::tALanglist lang;
  lang.DefaultCategories.Assign({"0=Web;All the web", "10=News;Fresh"});
  auto add = [&engine](tInputType role, const char *exists) {
    core::TEngineInput &input = engine.AddInput();
    input.InputType = role;
    input.Exists = exists;
  };
  add(tInputType::Query, "");
  add(tInputType::PageNum, "");  // never listed
  add(tInputType::Language, "w");
  add(tInputType::Sort, "n");  // not for the web category
  add(tInputType::CountryList, "");

  const SiteProperties site = DescribeSite(engine, "0", lang);
  EXPECT_EQ(site.Caption, "Fish");
  EXPECT_EQ(site.FileName, "fish.sdf");
  EXPECT_EQ(site.FilePath, "/usr/share/trawler/sites/fish.sdf");
  EXPECT_EQ(site.Key, core::TEngineList::EngineKey(engine));
  EXPECT_EQ(site.Region, "Sea");
  EXPECT_EQ(site.Description, "Finds fish.\n<b>Not bold</b>\n");
  ASSERT_EQ(site.Categories.size(), 2u);
  EXPECT_EQ(site.Categories[0].Caption, "News");
  EXPECT_EQ(site.Categories[1].Caption, "Web");
  EXPECT_EQ(site.SelectedCategory, 1);
  EXPECT_EQ(site.BooleanModes, "AND, OR, ");
  std::vector<std::string> params;
  for (const SiteParamRow &row : site.Params) params.push_back(row.Caption);
  EXPECT_EQ(params, (std::vector<std::string>{"Keyword(s)", "Language", "Country"}));
  EXPECT_EQ(site.Params[1].Input, engine.Inputs[2].get());

  // A user category the site was added to is listed by its name, and can be the selected one.
  const std::string pond = list.AddUserCategory("Pond fishing");
  ASSERT_FALSE(pond.empty());
  engine.CategoryAliases = {pond + "=n"};
  const SiteProperties added = DescribeSite(engine, pond, lang);
  ASSERT_EQ(added.Categories.size(), 3u);
  EXPECT_EQ(added.Categories[2].Key, pond);
  EXPECT_EQ(added.Categories[2].Caption, "Pond fishing");
  EXPECT_EQ(added.SelectedCategory, 2);
}

TEST(SiteProperties, LastSearchTexts) {
  lang::tALanglist lang;
  core::EngineReport never;
  const SiteSearchTexts none = SearchTexts(never, lang);
  EXPECT_EQ(none.Status, "-");
  EXPECT_EQ(none.FirstByte, "-");
  EXPECT_EQ(none.Pages, "-");
  EXPECT_EQ(none.Bytes, "-");

  core::EngineReport done;
  done.state = core::EngineState::Done;
  done.pages = 2;
  done.hits = 20;
  done.bytes = 12345;
  done.firstByteMs = 41.6;
  done.totalMs = 300.2;
  const SiteSearchTexts texts = SearchTexts(done, lang);
  EXPECT_EQ(texts.Status, "The search is finished");
  EXPECT_EQ(texts.FirstByte, "42 ms");
  EXPECT_EQ(texts.Time, "300 ms");
  EXPECT_EQ(texts.Pages, "2");
  EXPECT_EQ(texts.Hits, "20");
  EXPECT_EQ(texts.Bytes, "12345");

  core::EngineReport failed;
  failed.state = core::EngineState::Error;
  failed.error = "503 Service Unavailable";
  EXPECT_EQ(SearchTexts(failed, lang).Status, "503 Service Unavailable");
}

TEST(PictureChoice, PreselectsTheNamedPictureElseTheFirst) {
  const struct {
    int initial, count, selected;
  } cases[] = {{3, 12, 3}, {11, 12, 11}, {12, 12, 0}, {20, 12, 0}, {-1, 12, 0}, {0, 0, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(PreselectedPicture(c.initial, c.count), c.selected) << c.initial << "/" << c.count;
  EXPECT_EQ(PictureCaption(0), "0");
  EXPECT_EQ(PictureCaption(11), "11");
}

TEST(AboutBox, ContactLinesOnlyForTheAddressesThereAre) {
  AboutFacts facts;
  facts.Version = "1.2.0";
  facts.SdfVersion = "1.0";
  facts.Sites = 57;
  const lang::tALanglist english;  // no pack: the built-in texts
  std::vector<std::string> lines = AboutLines(facts, english);
  EXPECT_EQ(lines[0], "Trawler");
  EXPECT_EQ(lines[1], "Version 1.2.0");
  EXPECT_EQ(lines.back(), "Site descriptions 1.0; sites: 57");
  facts.SdfVersion.clear();
  EXPECT_EQ(AboutLines(facts, english).back(), "Sites: 57");
  facts.Email = "me@a.lan";
  lines = AboutLines(facts, english);
  EXPECT_EQ(lines.back(), "me@a.lan");
  EXPECT_EQ(lines[lines.size() - 2], "");
}

}  // namespace
}  // namespace trawler::presenter
