// The category manager's rules: whose categories may be changed, how the lists sort, what
// the site rows and tips show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/engine_list.h"
#include "core/sdf_records.h"
#include "platform/poll_event_loop.h"
#include "presenter/categories/category_rules.h"
#include "support/lang/lang_list.h"
#include "support/text/utf8.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

// A key written as a plain decimal number without leading zeros, even -1, counts as built in. Any
// other key, including the empty one, may be renamed, deleted and given a picture. With nothing
// selected, all three commands are off.
TEST(CategoryRules, OnlyUserCategoriesMayBeChanged) {
  const struct {
    const char *key;
    bool selected;
    bool own;
  } cases[] = {
      {"0", true, false},  {"61", true, false}, {"u0", true, true},
      {"u12", true, true}, {"007", true, true},  // not the decimal form of its number: not built in
      {"-1", true, false}, {"", true, true},    {"u0", false, false},
  };
  for (const auto &c : cases) {
    const CategoryCommands commands = CategoryCommandsFor(c.selected, c.key);
    EXPECT_EQ(commands.Rename, c.own) << c.key;
    EXPECT_EQ(commands.Delete, c.own) << c.key;
    EXPECT_EQ(commands.Picture, c.own) << c.key;
  }
}

// Numeric keys come first, ordered by value, so 5 precedes 10; the other keys follow without
// regard to case, so U2 comes after u1.
TEST(CategoryRules, NumberColumnSortsNumbersFirstByValue) {
  std::vector<std::string> keys = {"61", "5", "u1", "10", "u0", "U2", "x"};
  std::sort(keys.begin(), keys.end(),
            [](const std::string &a, const std::string &b) { return CategoryKeyLess(a, b); });
  EXPECT_EQ(keys, (std::vector<std::string>{"5", "10", "61", "u0", "u1", "U2", "x"}));
}

// Any index outside 0 up to the count falls back to picture 0.
TEST(CategoryRules, PictureOutsideTheListIsTheFirst) {
  EXPECT_EQ(CategoryPictureIndex(3, 10), 3);
  EXPECT_EQ(CategoryPictureIndex(-1, 10), 0);
  EXPECT_EQ(CategoryPictureIndex(10, 10), 0);
}

// A new template is named after its category and the "new template" message, in the
// language of the chosen pack (the built-in English text without one).
TEST(CategoryRules, NewTemplateTitleSpeaksThePacksLanguage) {
  namespace fs = std::filesystem;
  // A random suffix keeps concurrent runs apart, and the packs are copied so that loading them
  // works on a private copy.
  const fs::path packs = fs::temp_directory_path() /
                         ("trawler-template-title-" + std::to_string(std::random_device{}()));
  fs::copy(fs::path(TRAWLER_TEST_DIR).parent_path() / "languages", packs,
           fs::copy_options::recursive);
  lang::tALanglist lang;
  lang.StartDir = packs;
  lang.LoadPacks();
  const struct {
    const char *pack;
    const char *title;
  } cases[] = {
      {"", "Web: new template"},
      {"Deutsch", "Web: neue Vorlage"},
      {"Français", "Web: nouveau modèle"},
      {"Русский", "Web: новый шаблон"},
  };
  for (const auto &c : cases) {
    // An empty caption selects no pack, which leaves the built-in English text.
    lang.SelectPackByCaption(c.pack);
    EXPECT_EQ(NewTemplateTitle("Web", lang), c.title) << c.pack;
  }
  fs::remove_all(packs);
}

// The fixture owns every TEngine through the engines vector, while list.Engines only points to
// them. SetUp fills the list's categories, regions and default names before each test.
class CategoryListsTest : public ::testing::Test {
 protected:
  ScratchStore store;
  platform::PollEventLoop loop;
  core::TEngineList list{loop, store.Store()};
  core::TSDFInfo sdf;
  std::vector<std::unique_ptr<core::TEngine>> engines;
  lang::tALanglist lang;

  // A unique_ptr keeps each engine at a fixed address, so the returned reference and the pointer
  // in list.Engines stay valid as the vector grows. Id is set equal to the caption.
  core::TEngine &Add(const std::string &caption, const std::string &region,
                     std::vector<std::string> codes) {
    engines.push_back(std::make_unique<core::TEngine>(sdf, list));
    core::TEngine &engine = *engines.back();
    engine.Caption = caption;
    engine.Id = caption;
    engine.Region = region;
    engine.HomeUrl = "http://" + caption + ".lan/";
    engine.CategoryCodes = std::move(codes);
    list.Engines.push_back(&engine);
    return engine;
  }

  void SetUp() override {
    sdf.Id = "f";
    sdf.FileName = "/opt/sites/f.sdf";
    // Each entry is key, then an empty field, then picture, caption and description, as rows[1]
    // shows: "u0=;7;mine;My own" gives picture 7, caption "mine" and description "My own".
    list.Categories = {"0=;2;Web;All the web", "10=;-1;News;Fresh news"};
    list.UserCategories = {"u0=;7;mine;My own", "u1=;99;Another;x"};
    list.Regions = {"World", "Mars"};
    list.EnabledRegions = {"World"};
    lang.DefaultCategories.Assign({"0=Web;All the web", "10=News;Fresh news"});
  }
};

// Captions sort without regard to case (Another, mine, News, Web), and pictures 99 and -1 fall
// outside 10 pictures, so both become 0.
TEST_F(CategoryListsTest, CategoryRowsSortedByCaptionWithPicturesInRange) {
  const std::vector<CategoryRow> rows = CategoryRows(list, lang, 10);
  std::vector<std::string> keys;
  for (const CategoryRow &row : rows) keys.push_back(row.Key);
  EXPECT_EQ(keys, (std::vector<std::string>{"u1", "u0", "10", "0"}));
  EXPECT_EQ(rows[0].Picture, 0);  // 99 is past the pictures
  EXPECT_EQ(rows[1].Caption, "mine");
  EXPECT_EQ(rows[1].Description, "My own");
  EXPECT_EQ(rows[1].Picture, 7);
  EXPECT_EQ(rows[2].Picture, 0);  // -1
  EXPECT_EQ(rows[3].Picture, 2);
}

// mars is left out because Mars is not an enabled region, and gamma because it is not InCategory.
// beta serves "0" only through its alias, so its ServedKey is "10"; alpha serves it directly, so
// its ServedKey is empty.
TEST_F(CategoryListsTest, SiteRowsKeepOrderRegionAndShowAliases) {
  Add("alpha", "World", {"a=0"}).InCategory = true;
  Add("mars", "Mars", {"a=0"}).InCategory = true;  // region switched off
  core::TEngine &added = Add("beta", "World", {"n=10"});
  added.CategoryAliases = {"0=10"};
  added.InCategory = true;
  added.Checked = false;
  Add("gamma", "World", {"a=0"}).InCategory = false;  // switched off, say
  const std::vector<SiteRow> rows = SiteRows(list, "0", lang);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Caption, "alpha");
  EXPECT_EQ(rows[0].ServedKey, "");
  EXPECT_TRUE(rows[0].Checked);
  // FileName is the file part of the sdf path, and EngineKey joins the sdf Id and the engine Id
  // with a colon.
  EXPECT_EQ(rows[0].FileName, "f.sdf");
  EXPECT_EQ(rows[0].EngineKey, "f:alpha");
  EXPECT_EQ(rows[1].Caption, "beta");
  EXPECT_EQ(rows[1].ServedKey, "10");
  EXPECT_FALSE(rows[1].Checked);
}

TEST_F(CategoryListsTest, SiteTipListsCategoriesAndIsCutAt512) {
  core::TEngine &engine = Add("alpha", "World", {"a=0", "b=10", "c=77"});
  engine.Description = {"Finds things."};
  const std::string tip = SiteTip(list, engine, lang);
  EXPECT_NE(tip.find(": http://alpha.lan/\r\n"), std::string::npos) << tip;
  EXPECT_NE(tip.find(": /opt/sites/f.sdf\r\n"), std::string::npos) << tip;
  EXPECT_NE(tip.find(": World\r\n"), std::string::npos) << tip;
  // Categories are named by caption in quotes, the code 77 matches no category and adds no name,
  // and every line ends in CR LF.
  EXPECT_NE(tip.find(": \"Web\" \"News\"\r\n\r\nFinds things.\r\n"), std::string::npos) << tip;

  engine.Description = {std::string(600, 'x') + "\xc3\xa9"};
  const std::string cut = SiteTip(list, engine, lang);
  // The length is counted in characters, not bytes, and includes the trailing "...".
  EXPECT_EQ(text::Utf8Length(cut), 512u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // A two-byte letter right at the cut is never split.
  engine.Description = {std::string(100, 'x') + std::string(400, 'y') + "\xc3\xa9\xc3\xa9\xc3\xa9"};
  EXPECT_TRUE(text::IsValidUtf8(SiteTip(list, engine, lang)));
}

// Dropping is refused on a category the site serves directly ("0") or through an alias ("u0"), and
// allowed on the rest.
TEST_F(CategoryListsTest, DropOnlyOnCategoriesTheSiteDoesNotServe) {
  core::TEngine &engine = Add("alpha", "World", {"a=0"});
  engine.CategoryAliases = {"u0=0"};
  EXPECT_FALSE(CanDropOnCategory(engine, "0"));
  EXPECT_FALSE(CanDropOnCategory(engine, "u0"));
  EXPECT_TRUE(CanDropOnCategory(engine, "u1"));
  EXPECT_TRUE(CanDropOnCategory(engine, "10"));
}

}  // namespace
}  // namespace trawler::presenter
