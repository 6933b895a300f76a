/*
 * Checks the mapping from POSIX locale names to the numeric ids that packs list in their
 * descriptions, and which environment variable supplies the locale name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/lang/locale_ids.h"

namespace {

using trawler::lang::LocaleIdFromName;
using trawler::lang::SystemLocaleId;

// Matching ignores case and whatever follows "." or "@". A known country picks its own id ("en_GB"
// gives 2057). A known language with an unknown country, or none, takes the language's id ("de_XX"
// gives 1031). C, POSIX, empty and unknown names give 0.
TEST(LocaleIdFromName, PosixNamesToWindowsIdentifiers) {
  struct Case {
    const char *name;
    int id;
  } cases[] = {
      {"ru_RU.UTF-8", 1049},
      {"uk_UA.UTF-8", 1058},
      {"de_DE", 1031},
      {"en_US.UTF-8", 1033},
      {"en_GB.UTF-8", 2057},
      {"be_BY", 1059},
      {"ru_MD", 2073},
      {"de_AT@euro", 3079},
      {"pt_BR.utf8", 1046},
      {"RU_ru", 1049},
      {"ru", 1049},
      {"de_XX", 1031},
      {"C", 0},
      {"C.UTF-8", 0},
      {"POSIX", 0},
      {"", 0},
      {"xx_YY", 0},
      {".UTF-8", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(LocaleIdFromName(c.name), c.id) << c.name;
}

// SystemLocaleId takes a getenv-like function, so each row supplies its own environment. An empty
// LC_ALL counts as unset, and with none set the result is 0.
TEST(SystemLocaleId, FirstNonEmptyOfLcAllLcMessagesLang) {
  struct Case {
    std::map<std::string, std::string> env;
    int id;
  } cases[] = {
      {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, 1049},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "en_US"}}, 1031},
      {{{"LANG", "uk_UA.UTF-8"}}, 1058},
      {{}, 0},
  };
  for (const Case &c : cases) {
    // A missing variable yields nullptr, as getenv does.
    auto getenv = [&](const char *name) -> const char * {
      auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(SystemLocaleId(getenv), c.id);
  }
}

}  // namespace
