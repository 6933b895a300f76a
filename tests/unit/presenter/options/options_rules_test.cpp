// The options dialog's rules without the dialog: every control's setting makes the round trip
// through the store, the lists' fallbacks, the language choice, the proxy fields, and the
// settings only a new search picks up.
#include <gtest/gtest.h>

#include <fstream>
#include <variant>

#include "presenter/options/charset_table.h"
#include "presenter/options/option_controls.h"
#include "presenter/options/options_menu.h"
#include "presenter/options/options_rules.h"
#include "support/lang/lang_list.h"
#include "support/settings/defaults_list.h"
#include "support/settings/defaults_table.h"
#include "testlib/scratch_store.h"

namespace {

using namespace trawler;
using namespace trawler::presenter;

// A value of the control's kind that differs from what `list` holds.
SettingValue OtherValue(const OptionControl &control, const settings::tDefaultsList &list) {
  const SettingValue now = *GetSetting(list, control.Setting);
  switch (control.Kind) {
    case ControlKind::Check:
      return !std::get<bool>(now);
    case ControlKind::Number:
    case ControlKind::Colour: {
      const std::int32_t value = std::get<std::int32_t>(now);
      return value == control.Max ? control.Min : control.Max - (control.Max > 1000 ? 7 : 0);
    }
    case ControlKind::Charset:
      return std::int32_t{204};
    case ControlKind::PauseMode:
      return std::int32_t{2};
    case ControlKind::Identify:
      return std::string(UserAgents().back());  // a browser's, not the default
    default:
      return std::string("other ") + std::string(control.Setting);
  }
}

TEST(OptionControls, EverySettingOfTheDialogSurvivesSaveAndLoad) {
  ScratchStore scratch;
  settings::tDefaultsList edited;
  edited.Load(scratch.Store());
  for (const OptionControl &control : OptionControls()) {
    SCOPED_TRACE(std::string(control.Control));
    ASSERT_NE(settings::FindSetting(control.Setting), nullptr);
    const SettingValue other = OtherValue(control, edited);
    ASSERT_NE(GetSetting(edited, control.Setting), other);
    ASSERT_TRUE(SetSetting(edited, control.Setting, other));
  }
  ASSERT_TRUE(edited.Save(scratch.Store()));

  settings::tDefaultsList read;
  read.Load(scratch.Store());
  for (const OptionControl &control : OptionControls())
    EXPECT_EQ(GetSetting(read, control.Setting), GetSetting(edited, control.Setting))
        << control.Setting;
}

TEST(OptionControls, SpinRangesAreTheStoresRanges) {
  // A value the dialog accepts must not be changed by the next start's Load.
  for (const OptionControl &control : OptionControls()) {
    if (control.Kind != ControlKind::Number) continue;
    const settings::SettingDefinition *definition = settings::FindSetting(control.Setting);
    ASSERT_TRUE(definition && definition->Range) << control.Setting;
    EXPECT_EQ(definition->Range->Min, control.Min) << control.Setting;
    EXPECT_EQ(definition->Range->Max, control.Max) << control.Setting;
  }
}

TEST(OptionControls, SetSettingRefusesAValueOfTheWrongType) {
  settings::tDefaultsList list;
  EXPECT_FALSE(SetSetting(list, "HitsPerEngine", std::string("12")));
  EXPECT_FALSE(SetSetting(list, "NoSuchSetting", std::int32_t{1}));
  EXPECT_TRUE(SetSetting(list, "hitsperengine", std::int32_t{12}));  // names ignore case
  EXPECT_EQ(list.HitsPerEngine, 12);
}

TEST(CharsetTable, UnknownValuesShowDefaultAndSaveAsOne) {
  struct Case {
    std::int32_t stored;
    const char *shown;
    std::int32_t saved;
  } cases[] = {{204, "Cyrillic", 204},
               {0, "ANSI", 0},
               {238, "Eastern european", 238},
               {5, "DEFAULT", 1},
               {-3, "DEFAULT", 1}};
  for (const Case &c : cases) {
    const int index = CharsetIndexOf(c.stored);
    EXPECT_EQ(CharsetTable()[static_cast<std::size_t>(index)].Name, c.shown) << c.stored;
    EXPECT_EQ(CharsetValueAt(index), c.saved) << c.stored;
  }
  EXPECT_EQ(CharsetTable().size(), 17u);
  EXPECT_EQ(CharsetValueAt(-1), kDefaultCharset);  // nothing chosen
}

TEST(ListFallbacks, UnknownUserAgentAndPauseModeShowTheirFallbackEntries) {
  // The program's own agent comes first and is what any text not offered shows, the old
  // default of older versions among them.
  EXPECT_EQ(UserAgents()[0], settings::DefaultUserAgent());
  EXPECT_EQ(UserAgentIndex(settings::DefaultUserAgent()), 0);
  EXPECT_EQ(UserAgentIndex(settings::BrowserUserAgents()[2]), 3);
  EXPECT_EQ(UserAgentIndex("curl/8.0"), 0);
  EXPECT_EQ(UserAgentIndex(settings::kOldDefaultUserAgent), 0);
  EXPECT_EQ(UserAgentIndex("Trawler"), 0);
  EXPECT_EQ(PauseModeIndex(2, 3), 2);
  EXPECT_EQ(PauseModeIndex(3, 3), 0);
  EXPECT_EQ(PauseModeIndex(-1, 3), 0);
}

TEST(ProxyRule, HostEnablesPortUserAndBypassAndUserEnablesPassword) {
  struct Case {
    const char *host, *user;
    bool others, password;
  } cases[] = {{"", "", false, false},
               {"", "bob", false, false},
               {"proxy.example", "", true, false},
               {"proxy.example", "bob", true, true}};
  for (const Case &c : cases) {
    const ProxyView view = ProxyRule(c.host, c.user);
    EXPECT_EQ(view.Port, c.others) << c.host;
    EXPECT_EQ(view.User, c.others) << c.host;
    EXPECT_EQ(view.Bypass, c.others) << c.host;
    EXPECT_EQ(view.Password, c.password) << c.host << "/" << c.user;
  }
}

class LanguageRule : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("ru",
          "<language><caption>Russian</caption><codepage>204</codepage><formats>"
          "<format><name>TRANSLIT</name></format><format><name>KOI</name></format>"
          "</formats></language>");
    Write("de", "<language><caption>Deutsch</caption></language>");
    std::filesystem::create_directories(scratch.Path() / "languages" / "undescribed");
    lang.StartDir = scratch.Path() / "languages";
    lang.LoadPacks();
  }
  void Write(const std::string &dir, const std::string &description) {
    const auto folder = scratch.Path() / "languages" / dir;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ".description") << description;
  }
  ScratchStore scratch;
  lang::tALanglist lang;
};

TEST_F(LanguageRule, CaptionsOfDescribedPacksAndTheBuiltInEnglishSorted) {
  EXPECT_EQ(PackCaptions(lang), (std::vector<std::string>{"Deutsch", "English", "Russian"}));
  // A pack of that name stands for English once.
  Write("en", "<language><caption>ENGLISH</caption></language>");
  lang.LoadPacks();
  EXPECT_EQ(PackCaptions(lang), (std::vector<std::string>{"Deutsch", "English", "Russian"}));
}

TEST_F(LanguageRule, APackWithACharsetProposesItAndListsItsFormats) {
  const LanguageView view = LanguageChanged(lang, "russian", "KOI");
  EXPECT_TRUE(view.ShowEncoding);
  EXPECT_EQ(view.Encodings, (std::vector<std::string>{"<none>", "TRANSLIT", "KOI"}));
  EXPECT_EQ(view.EncodingIndex, 2);
  ASSERT_TRUE(view.CharsetIndex);
  EXPECT_EQ(CharsetTable()[static_cast<std::size_t>(*view.CharsetIndex)].Name, "Cyrillic");
}

TEST_F(LanguageRule, NoChoiceHidesTheEncodingAndAnUnknownEncodingShowsNone) {
  EXPECT_FALSE(LanguageChanged(lang, "", "").ShowEncoding);
  const LanguageView german = LanguageChanged(lang, "Deutsch", "TRANSLIT");
  EXPECT_TRUE(german.ShowEncoding);
  EXPECT_EQ(german.Encodings, (std::vector<std::string>{"<none>"}));
  EXPECT_EQ(german.EncodingIndex, 0);
  EXPECT_FALSE(german.CharsetIndex);  // no code page: the character set is left as chosen
}

TEST(NextSearchChanges, NamesTheLimitsAndConnectionsThatChanged) {
  settings::tDefaultsList before, after;
  after.ConnectionsLimit = before.ConnectionsLimit + 1;
  after.HitsPerAll = before.HitsPerAll + 50;
  after.GridLines = !before.GridLines;  // the view follows at once: not named
  EXPECT_EQ(NextSearchChanges(before, after),
            (std::vector<std::string>{"HitsPerAll", "ConnectionsLimit"}));
  EXPECT_TRUE(NextSearchChanges(before, before).empty());
}

TEST(OptionsMenu, EveryToggleNamesABooleanSettingOfTheDialog) {
  settings::tDefaultsList list;
  for (const OptionsMenuGroup &group : OptionsMenuGroups())
    for (const OptionsMenuEntry &entry : group.Entries) {
      if (entry.Kind != MenuEntryKind::Toggle) continue;
      const auto value = GetSetting(list, entry.Setting);
      ASSERT_TRUE(value && std::holds_alternative<bool>(*value)) << entry.Setting;
      const OptionControl *control = FindControlOfSetting(entry.Setting);
      ASSERT_NE(control, nullptr) << entry.Setting;
      EXPECT_EQ(control->Page, group.Page) << entry.Setting;
    }
}

}  // namespace
