// The language packs shipped in languages/: complete against the built-in
// texts, true to their placeholders and item lists, short enough where a
// control has no room to spare, and chosen for their own locales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pack_dirs.h"
#include "support/lang/default_texts.h"
#include "support/lang/interface_entry.h"
#include "support/lang/lang_list.h"
#include "support/lang/lang_text.h"
#include "support/lang/locale_ids.h"
#include "support/lang/text_list.h"
#include "support/text/utf8.h"

namespace {

using namespace trawler;
using namespace trawler::lang;
namespace fs = std::filesystem;

// The shipped languages directory sits next to the tests directory, one level above
// TRAWLER_TEST_DIR.
const fs::path kLanguages = fs::path(TRAWLER_TEST_DIR).parent_path() / "languages";

// One row per shipped pack gives what its description must say. SameAsEnglish names allowed
// untranslated texts as "m" plus a message number or "i" plus an interface number.
struct ShippedPack {
  const char *Directory;
  const char *Caption;
  const char *LangId;
  int CodePage;
  std::vector<const char *> Locales;  // POSIX locales that must choose this pack
  // Texts that read the same in this language as in English (names, loan words).
  std::set<std::string> SameAsEnglish;
};

// gtest finds this PrintTo by argument-dependent lookup and prints a parameter by its directory
// instead of raw bytes.
void PrintTo(const ShippedPack &pack, std::ostream *out) { *out << pack.Directory; }

// A function-local static builds the table once, on first use, which includes the call from
// INSTANTIATE_TEST_SUITE_P.
const std::vector<ShippedPack> &Shipped() {
  static const std::vector<ShippedPack> packs = {
      {"german",
       "Deutsch",
       "1031",
       0,
       {"de_DE.UTF-8", "de_AT.UTF-8", "de_CH.UTF-8", "de_LU", "de"},
       {"m11", "m13", "m144", "m149", "i111", "i125", "i130", "i273", "i310", "i327", "i383",
        "i440", "i444", "i449", "i541", "i544", "i546", "i547"}},
      {"russian",
       "Русский",
       "1049",
       204,
       {"ru_RU.UTF-8", "ru_RU.KOI8-R", "ru_MD", "ru"},
       {"m11", "m151", "i541"}},
      {"french",
       "Français",
       "1036",
       0,
       {"fr_FR.UTF-8", "fr_BE.UTF-8", "fr_CA.UTF-8", "fr_CH", "fr_LU@euro", "fr"},
       {"i265", "i285", "i311", "i332", "i348", "i369", "i383", "i385", "i440", "i447", "i454",
        "m144", "m151", "i541", "i544", "i546", "i547"}},
  };
  return packs;
}

// Reads straight from the source tree, never from a copy a test may have changed.
std::string ReadPackFile(const std::string &pack, const char *file) {
  return PackDirs::Read(kLanguages / pack / file);
}

// The characters of a caption as the user sees them: without the accelerator mark.
std::size_t VisibleLength(const std::string &caption) {
  // Every "&" is removed before counting, and length is in UTF-8 characters, so "Aus&gabe" counts
  // 7.
  std::string visible;
  for (char c : caption)
    if (c != '&') visible += c;
  return text::Utf8Length(visible);
}

// The "%s" and "%d" places of a message in their order ("%%" is a percent sign).
std::string Placeholders(std::string_view message) {
  std::string places;
  // i + 1 < size stops before the last character, so a trailing lone "%" adds nothing. After any
  // "%" the next character is skipped. Thus "100%% of %s" gives "%%%s", and "%%s" is not also read
  // as "%s".
  for (std::size_t i = 0; i + 1 < message.size(); ++i) {
    if (message[i] != '%') continue;
    if (message[i + 1] == 's' || message[i + 1] == 'd' || message[i + 1] == '%')
      places += message.substr(i, 2);
    ++i;
  }
  return places;
}

// What the window makes of an entry, apart from the words: whether it has a caption, a
// hint of its own, how many items, and how many accelerator marks its caption holds.
std::string EntryShape(std::string_view entry) {
  // Compares structure, not words: "&File#Common menu" gives "caption, hint, 0 items, 1 &". The
  // hint is tested by "#" in the raw entry, since the split fills a hint even without one.
  const InterfaceEntry parts = SplitInterfaceEntry(entry);
  return std::string(parts.Caption.empty() ? "no caption" : "caption") +
         (entry.find('#') == std::string_view::npos ? ", no hint" : ", hint") + ", " +
         std::to_string(SplitItems(parts.Items).size()) + " items, " +
         std::to_string(std::count(parts.Caption.begin(), parts.Caption.end(), '&')) + " &";
}

// Where a translated caption would be cut: the controls sized for short texts, with the
// most characters they show. Labels, check boxes and hints wrap or stretch and have none.
struct CaptionLimit {
  // Kind only labels failures. MaxChars is compared with VisibleLength, and Tags are interface
  // entry numbers.
  const char *Kind;
  std::size_t MaxChars;
  std::vector<int> Tags;
};

const std::vector<CaptionLimit> &CaptionLimits() {
  static const std::vector<CaptionLimit> limits = {
      {"menu bar", 12, {132, 133, 135, 136}},
      {"page tab", 20, {109, 110, 160, 246, 282, 283, 233, 296, 321, 365, 546}},
      {"button",
       26,
       {155, 156, 199, 200, 201, 247, 250, 255, 288, 289, 290, 292, 301, 302, 303, 309, 328, 377,
        379}},
      {"column header",
       20,
       {129, 130, 131, 195, 196, 238, 239, 310, 311, 329, 330, 331, 332, 347, 348, 349, 385}},
      {"menu entry", 40, {134, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
                          150, 151, 152, 165, 166, 171, 172, 175, 176, 177, 183, 184, 185, 186,
                          190, 191, 192, 208, 209, 215, 218, 219, 220, 221, 224, 225, 226, 227,
                          228, 230, 235, 244, 251, 252, 253, 254, 256, 257, 259, 260, 263, 264,
                          265, 269, 272, 273, 274, 275, 312, 314, 315, 316, 320, 322, 323, 324,
                          325, 326, 327, 333, 334, 335, 337, 338, 339, 340, 341, 342, 343, 344,
                          345, 346, 353, 355, 373, 375, 382, 383, 384}},
  };
  return limits;
}

// Each TEST_P below runs once per row of Shipped().
class ShippedPackTest : public ::testing::TestWithParam<ShippedPack> {};

// Reads only the description, with 1252 as the legacy code page. Each listed POSIX locale is
// mapped through LocaleIdFromName, and its decimal text must appear in the pack's Locale list.
TEST_P(ShippedPackTest, DescriptionNamesCaptionLocaleAndCharacterSet) {
  const ShippedPack &shipped = GetParam();
  tALanguage pack(kLanguages / shipped.Directory);
  ReadDescription(pack, 1252);
  ASSERT_TRUE(pack.Described);
  EXPECT_EQ(pack.Caption, shipped.Caption);
  EXPECT_EQ(pack.LangId, shipped.LangId);
  EXPECT_EQ(pack.CodePage, shipped.CodePage);
  EXPECT_FALSE(pack.Default) << "English, built in, is the choice where no pack fits";
  EXPECT_GT(pack.Date, 0);
  for (const char *locale : shipped.Locales) {
    const std::string id = std::to_string(LocaleIdFromName(locale));
    EXPECT_NE(std::find(pack.Locale.begin(), pack.Locale.end(), id), pack.Locale.end())
        << locale << " (" << id << ")";
  }
}

// Message and interface numbers must be built-in numbers. Categories has no such list (nullptr),
// so only format and duplicates are checked there.
TEST_P(ShippedPackTest, FilesAreUtf8WithOneKnownNumberPerLine) {
  const ShippedPack &shipped = GetParam();
  std::set<std::string> known_messages, known_interface;
  for (const NumberedText &t : BuiltInMessages()) known_messages.insert(std::to_string(t.Number));
  for (const NumberedText &t : BuiltInInterface()) known_interface.insert(std::to_string(t.Number));
  const std::map<std::string, const std::set<std::string> *> files = {
      {"messages", &known_messages}, {"interface", &known_interface}, {"categories", nullptr}};
  for (const auto &[file, known] : files) {
    const std::string content = ReadPackFile(shipped.Directory, file.c_str());
    ASSERT_FALSE(content.empty()) << file;
    // UTF-8 without a byte order mark: the reader takes valid UTF-8 as it stands.
    EXPECT_TRUE(text::IsValidUtf8(content)) << file;
    // StripUtf8Bom leaves the size unchanged only when no byte order mark is present.
    EXPECT_EQ(text::StripUtf8Bom(content).size(), content.size()) << file;
    // LF line ends only, and the last line must end with one.
    EXPECT_EQ(content.find('\r'), std::string::npos) << file;
    EXPECT_EQ(content.back(), '\n') << file;
    std::set<std::string> seen;
    for (const std::string &line : SplitLines(content)) {
      const auto name = LineName(line);
      ASSERT_TRUE(name.has_value()) << file << ": " << line;
      // set::insert reports false in second for a number seen before.
      EXPECT_TRUE(seen.insert(std::string(*name)).second) << file << ": twice " << *name;
      if (known) {
        EXPECT_TRUE(known->count(std::string(*name))) << file << ": unknown " << line;
      }
      EXPECT_EQ(line.find('\t'), std::string::npos) << file << ": " << line;
    }
  }
}

// Every built-in message must be present and non-empty, with the same sequence of "%s", "%d" and
// "%%". FormatMessage fills places by position, so a swapped order would swap values. A text equal
// to English passes only if listed as "m<number>".
TEST_P(ShippedPackTest, EveryBuiltInMessageIsTranslatedWithItsPlaceholdersInOrder) {
  const ShippedPack &shipped = GetParam();
  const TextList pack(SplitLines(ReadPackFile(shipped.Directory, "messages")));
  for (const NumberedText &english : BuiltInMessages()) {
    const auto translated = pack.Value(std::to_string(english.Number));
    ASSERT_TRUE(translated.has_value()) << "message " << english.Number << " missing";
    EXPECT_FALSE(translated->empty()) << "message " << english.Number;
    EXPECT_EQ(Placeholders(*translated), Placeholders(english.Text))
        << "message " << english.Number << ": " << *translated;
    if (*translated == english.Text) {
      EXPECT_TRUE(shipped.SameAsEnglish.count("m" + std::to_string(english.Number)))
          << "message " << english.Number << " is still English: " << *translated;
    }
  }
}

// Every built-in entry needs a translation with the same EntryShape and non-empty items. A text
// equal to English passes only if listed as "i<number>".
TEST_P(ShippedPackTest, EveryBuiltInEntryIsTranslatedWithTheSameCaptionHintAndItems) {
  const ShippedPack &shipped = GetParam();
  const TextList pack(SplitLines(ReadPackFile(shipped.Directory, "interface")));
  for (const NumberedText &english : BuiltInInterface()) {
    const auto translated = pack.Value(std::to_string(english.Number));
    ASSERT_TRUE(translated.has_value()) << "entry " << english.Number << " missing";
    EXPECT_EQ(EntryShape(*translated), EntryShape(english.Text))
        << "entry " << english.Number << ": " << *translated;
    // Every item and part has words: "%" ends an item and is never part of a text.
    for (const std::string &item : SplitItems(SplitInterfaceEntry(*translated).Items))
      EXPECT_FALSE(item.empty()) << "entry " << english.Number << ": " << *translated;
    if (*translated == english.Text) {
      EXPECT_TRUE(shipped.SameAsEnglish.count("i" + std::to_string(english.Number)))
          << "entry " << english.Number << " is still English: " << *translated;
    }
  }
}

// Captions of the listed tags must fit their control's limit in visible characters. Then every
// item of every entry must be at most 40 characters.
TEST_P(ShippedPackTest, CaptionsFitTheControlsThatShowThem) {
  const ShippedPack &shipped = GetParam();
  const TextList pack(SplitLines(ReadPackFile(shipped.Directory, "interface")));
  for (const CaptionLimit &limit : CaptionLimits()) {
    for (int tag : limit.Tags) {
      const auto entry = pack.Value(std::to_string(tag));
      ASSERT_TRUE(entry.has_value()) << tag;
      const std::string caption = SplitInterfaceEntry(*entry).Caption;
      EXPECT_LE(VisibleLength(caption), limit.MaxChars)
          << limit.Kind << " " << tag << ": \"" << caption << "\"";
    }
  }
  // Item texts fill drop-down lists sized for the English ones.
  for (const NumberedText &english : BuiltInInterface()) {
    const auto entry = pack.Value(std::to_string(english.Number));
    ASSERT_TRUE(entry.has_value());
    for (const std::string &item : SplitItems(SplitInterfaceEntry(*entry).Items))
      EXPECT_LE(text::Utf8Length(item), 40u) << english.Number << ": \"" << item << "\"";
  }
}

// Every category of the shipped site file must have a translation whose ";" is neither first nor
// last, so caption and description are both non-empty.
TEST_P(ShippedPackTest, EveryShippedCategoryHasCaptionAndDescription) {
  const ShippedPack &shipped = GetParam();
  const TextList pack(SplitLines(ReadPackFile(shipped.Directory, "categories")));
  // The category lines of the shipped site descriptions: «key=;picture;name;hint».
  const std::string sites =
      PackDirs::Read(fs::path(TRAWLER_TEST_DIR).parent_path() / "sites" / "00-categories.sdf");
  int categories = 0;
  const std::size_t block = sites.find("\ncategories\n{\n");
  ASSERT_NE(block, std::string::npos);
  // 14 is the length of "\ncategories\n{\n" (1 + 10 + 1 + 1 + 1), so the lines start just inside
  // the brace and run to the closing "}".
  for (const std::string &line : SplitLines(sites.substr(block + 14))) {
    if (line == "}") break;
    const auto key = LineName(line);
    ASSERT_TRUE(key.has_value()) << line;
    ++categories;
    const auto translated = pack.Value(*key);
    ASSERT_TRUE(translated.has_value()) << "category " << *key;
    const std::size_t semicolon = translated->find(';');
    ASSERT_NE(semicolon, std::string_view::npos) << *translated;
    EXPECT_GT(semicolon, 0u) << *translated;
    EXPECT_LT(semicolon + 1, translated->size()) << *translated;
  }
  EXPECT_EQ(categories, 16);
}

// The numbers the program's code asks for: named numbers (kMsg…, kText…) wherever the code
// uses them, and the tags and column tags of the windows' layouts and of objects tagged in
// code. Each kind maps to the number and the file it is read from.
struct AskedNumbers {
  std::map<int, std::string> Messages, Interface;  // number -> where it is asked for first
};

// First builds name-to-number pairs from the declarations in text_numbers.h. Then it scans every
// .cpp, .h and .ui file under src for uses of those names and for tag numbers.
AskedNumbers NumbersAskedByTheCode() {
  const fs::path source = fs::path(TRAWLER_TEST_DIR).parent_path() / "src";
  std::map<std::string, int> named;
  const std::regex declaration(R"(inline constexpr int (k(?:Msg|Text)\w+) = (\d+);)");
  const std::string numbers = PackDirs::Read(source / "support" / "lang" / "text_numbers.h");
  for (std::sregex_iterator it(numbers.begin(), numbers.end(), declaration), end; it != end; ++it)
    named[(*it)[1]] = std::stoi((*it)[2]);

  // The name must start with kMsg or kText and an uppercase letter. Names not declared in
  // text_numbers.h are skipped below.
  const std::regex use(R"(\b(k(?:Msg|Text)[A-Z]\w*)\b)");
  const std::regex uiTag(R"re(<property name="tag" stdset="0"><number>(\d+)</number>)re");
  const std::regex uiColumns(
      R"re(<property name="columnTags" stdset="0"><stringlist>(.*?)</stringlist>)re");
  // Matches tags set in code: setProperty with kTag or "tag", AddAction or MakeAction with a
  // quoted name, or TaggedAction with an object and a name, each followed by the number.
  const std::regex codeTag(
      R"re((?:setProperty\((?:kTag|"tag"), |(?:Add|Make)Action\("\w+", |TaggedAction\(\w+, "\w+", )(\d+)\b)re");
  const std::regex number(R"(\d+)");
  AskedNumbers asked;
  for (const auto &entry : fs::recursive_directory_iterator(source)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".ui")) continue;
    // The declaring file is skipped so that its declarations do not count as uses.
    if (entry.path().filename() == "text_numbers.h") continue;
    const std::string text = PackDirs::Read(entry.path());
    const std::string where = entry.path().lexically_relative(source).string();
    for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
      const auto found = named.find((*it)[1]);
      if (found == named.end()) continue;  // a constant of another kind (kTextSomething…)
      // Names starting kMsg are messages; all others are interface entries.
      auto &kind = (*it)[1].str().rfind("kMsg", 0) == 0 ? asked.Messages : asked.Interface;
      // emplace keeps an existing key, so "where" is the first file met in directory iteration
      // order.
      kind.emplace(found->second, where);
    }
    for (const std::regex *tags : {&uiTag, &codeTag})
      for (std::sregex_iterator it(text.begin(), text.end(), *tags), end; it != end; ++it)
        if (std::stoi((*it)[1]) >= 100) asked.Interface.emplace(std::stoi((*it)[1]), where);
    for (std::sregex_iterator it(text.begin(), text.end(), uiColumns), end; it != end; ++it) {
      const std::string list = (*it)[1];
      // A column tag list holds several numbers, and each one is taken separately.
      for (std::sregex_iterator n(list.begin(), list.end(), number); n != end; ++n)
        if (std::stoi(n->str()) >= 100) asked.Interface.emplace(std::stoi(n->str()), where);
    }
  }
  return asked;
}

TEST(ShippedPacks, EveryNumberTheCodeAsksForHasATextBuiltInAndInEveryPack) {
  const AskedNumbers asked = NumbersAskedByTheCode();
  // The scan finds the numbers of all kinds of places: named messages and entries, layout
  // tags, column tags and tags set in code.
  for (int n : {1, 111, 151}) EXPECT_TRUE(asked.Messages.count(n)) << "message " << n;
  for (int n : {132, 153, 541, 308, 129, 265}) EXPECT_TRUE(asked.Interface.count(n)) << n;

  std::set<int> builtInMessages, builtInInterface;
  for (const NumberedText &t : BuiltInMessages()) builtInMessages.insert(t.Number);
  for (const NumberedText &t : BuiltInInterface()) builtInInterface.insert(t.Number);
  // Every asked number needs a built-in text and a line in each shipped pack. The recorded file is
  // named in failure messages.
  for (const auto &[n, where] : asked.Messages)
    EXPECT_TRUE(builtInMessages.count(n)) << "message " << n << " asked for in " << where;
  for (const auto &[n, where] : asked.Interface)
    EXPECT_TRUE(builtInInterface.count(n)) << "entry " << n << " asked for in " << where;
  for (const ShippedPack &shipped : Shipped()) {
    const TextList messages(SplitLines(ReadPackFile(shipped.Directory, "messages")));
    const TextList interface(SplitLines(ReadPackFile(shipped.Directory, "interface")));
    for (const auto &[n, where] : asked.Messages)
      EXPECT_TRUE(messages.Value(std::to_string(n)).has_value())
          << shipped.Directory << ": message " << n << " asked for in " << where;
    for (const auto &[n, where] : asked.Interface)
      EXPECT_TRUE(interface.Value(std::to_string(n)).has_value())
          << shipped.Directory << ": entry " << n << " asked for in " << where;
  }
}

// Names each instance by its directory, for example
// Packs/ShippedPackTest.CaptionsFitTheControlsThatShowThem/german.
INSTANTIATE_TEST_SUITE_P(Packs, ShippedPackTest, ::testing::ValuesIn(Shipped()),
                         [](const auto &info) { return std::string(info.param.Directory); });

// The packs as the program reads them: listed, chosen by the locale, and complete, so that
// selecting one adds nothing to its files.
TEST(ShippedPacks, TheLocaleChoosesThePackAndSelectingItChangesNoFile) {
  PackDirs dirs;
  // A copy, so any writing selection might do would not touch the shipped files.
  fs::copy(kLanguages, dirs.Root() / "languages", fs::copy_options::recursive);
  tALanglist list;
  list.StartDir = dirs.Root() / "languages";
  list.LoadPacks();
  std::vector<std::string> captions;
  for (const auto &pack : list.Packs()) captions.push_back(pack->Caption);
  // The list follows directory name order: french, german, russian.
  EXPECT_EQ(captions, (std::vector<std::string>{"Français", "Deutsch", "Русский"}));

  const struct {
    const char *Locale, *Caption;
  } cases[] = {{"de_DE.UTF-8", "Deutsch"},
               {"de_AT", "Deutsch"},
               {"ru_RU.UTF-8", "Русский"},
               {"fr_CA.UTF-8", "Français"},
               {"en_US.UTF-8", ""},
               {"C.UTF-8", ""},
               {"POSIX", ""},
               {"it_IT.UTF-8", ""}};
  for (const auto &c : cases) {
    const char *locale = c.Locale;
    // Only LANG is set, so the row's locale decides. Where no shipped pack lists the locale and
    // none is marked default, the stored language is empty.
    const int id = SystemLocaleId(
        [locale](const char *name) { return std::string_view(name) == "LANG" ? locale : nullptr; });
    const LanguageChoice choice = SelectFromSettings(list, "", "", id);
    EXPECT_EQ(choice.Language, c.Caption) << c.Locale;
    EXPECT_EQ(choice.LanguageEncoding, "") << c.Locale;
  }
  // Selecting every pack in turn left each file as it was shipped.
  for (const ShippedPack &shipped : Shipped()) {
    // Comparing each file with the source proves that selection found nothing to complete.
    list.SelectPackByCaption(shipped.Caption);
    ASSERT_EQ(list.PackCaption(), shipped.Caption);
    for (const char *file : {"messages", "interface", "categories", ".description"})
      EXPECT_EQ(PackDirs::Read(list.StartDir / shipped.Directory / file),
                ReadPackFile(shipped.Directory, file))
          << shipped.Directory << "/" << file;
  }
}

TEST(ShippedPacks, LookupsGiveThePackTextsWithFormatsApplied) {
  PackDirs dirs;
  fs::copy(kLanguages, dirs.Root() / "languages", fs::copy_options::recursive);
  tALanglist list;
  list.StartDir = dirs.Root() / "languages";
  list.LoadPacks();

  // Caption matching ignores case.
  list.SelectPackByCaption("deutsch");
  EXPECT_EQ(list.CaptionText(132), "&Datei");
  EXPECT_EQ(list.HintText(143), "Stopp");
  EXPECT_EQ(list.ItemList(162),
            (std::vector<std::string>{"alle Begriffe", "einer der Begriffe", "genaue Wortfolge",
                                      "boolescher Ausdruck"}));
  EXPECT_EQ(list.MessageText(54), "Die Ergebnisse sind nicht gespeichert. Jetzt speichern?");

  list.SelectPackByCaption("Français");
  EXPECT_EQ(list.CaptionText(153), "Format de sortie");
  EXPECT_EQ(list.ItemList(153).size(), 4u);

  // The Russian pack's one format writes every Cyrillic letter in Latin, case kept.
  list.SelectPackByCaption("Русский");
  ASSERT_NE(list.CurrentPack(), nullptr);
  ASSERT_EQ(list.CurrentPack()->Formats.size(), 1u);
  EXPECT_EQ(list.CaptionText(142), "Искать");
  list.SelectFormat("translit");
  EXPECT_EQ(list.FormatName(), "TRANSLIT");
  EXPECT_EQ(list.CaptionText(142), "Iskatʹ");
  EXPECT_EQ(list.CaptionText(103), "Âzyk interfejsa");
  EXPECT_EQ(list.CategoryCaption("10"), "Novosti");
  // Checks whole characters, not bytes, so the Latin output's other two-byte letters are not
  // mistaken for Cyrillic.
  const auto is_cyrillic = [](std::string_view text) {
    for (std::string_view c : SplitCharacters(text))
      if (c.size() == 2 && static_cast<unsigned char>(c[0]) >= 0xD0 &&
          static_cast<unsigned char>(c[0]) <= 0xD3)
        return true;  // U+0400 to U+04FF
    return false;
  };
  // With TRANSLIT on, no message or entry part for any built-in number may show a Cyrillic letter.
  // So the format has to cover the whole alphabet in both cases.
  for (const NumberedText &t : BuiltInMessages())
    EXPECT_FALSE(is_cyrillic(list.MessageText(t.Number))) << list.MessageText(t.Number);
  for (const NumberedText &t : BuiltInInterface()) {
    const InterfaceEntry entry = list.Entry(t.Number);
    EXPECT_FALSE(is_cyrillic(entry.Caption + entry.Hint + entry.Items)) << entry.Caption;
  }
}

}  // namespace
