#include <gtest/gtest.h>

#include <string>

#include "presenter/save/save_rules.h"
#include "support/lang/lang_list.h"

namespace trawler::presenter {
namespace {

TEST(DefaultSaveName, QueryBecomesAFileNameInTheLastSaveFolder) {
  EXPECT_EQ(DefaultSaveName("", "/home/u/results", "a/b: c?"), "/home/u/results/a_b_ c_");
  EXPECT_EQ(DefaultSaveName("", "/home/u/results/", "x|y"), "/home/u/results/x_y");
  // A set with a file of its own starts from that file.
  EXPECT_EQ(DefaultSaveName("/d/fox.twf", "/home/u", "fox"), "/d/fox.twf");
}

TEST(ProposedFileName, ExtensionChangedWhenTheFileExistsElseAdded) {
  struct Case {
    std::string defaultName, extension;
    bool exists;
    std::string proposed;
  } cases[] = {
      {"/d/trout", ".twf", false, "/d/trout.twf"},
      {"/d/a.b", ".htm", false, "/d/a.b.htm"},  // a query with a dot keeps it
      {"/d/x.twr", ".twf", true, "/d/x.twf"},   // an old file proposes the new format
      {"/d/x.twf", ".csv", true, "/d/x.csv"},
      {"/d/gone.twf", ".twf", false, "/d/gone.twf"},  // never ".twf.twf"
      {"/d/X.TWF", ".twf", true, "/d/X.TWF"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ProposedFileName(c.defaultName, c.extension, c.exists), c.proposed)
        << c.defaultName << " " << c.extension;
}

TEST(WithDefaultExtension, OnlyANameWithoutExtensionGetsOne) {
  EXPECT_EQ(WithDefaultExtension("/d/fox", ".twf"), "/d/fox.twf");
  EXPECT_EQ(WithDefaultExtension("/d/fox.html", ".htm"), "/d/fox.html");
  EXPECT_EQ(WithDefaultExtension("", ".htm"), "");
}

TEST(SaveGoesInPlace, OnlyToTheFileTheSetCameFrom) {
  // Loaded from x.twf (or saved there) and still there: Save writes it.
  EXPECT_TRUE(SaveGoesInPlace("/d/x.twf", "/d/x.twf", true));
  // Loaded from x.twr: the list is named x.twf, which may be another set.
  EXPECT_FALSE(SaveGoesInPlace("/d/x.twf", "/d/x.twr", true));
  // The file is gone, or the set has none.
  EXPECT_FALSE(SaveGoesInPlace("/d/x.twf", "/d/x.twf", false));
  EXPECT_FALSE(SaveGoesInPlace("", "", false));
}

TEST(SaveOutputs, OptionsAndFileDialogsPerType) {
  struct Case {
    SaveOutput output;
    bool plain, overwriteMode;
    std::string extension;
  } cases[] = {
      {SaveOutput::Internal, true, true, ".twf"}, {SaveOutput::Html, true, false, ".htm"},
      {SaveOutput::Csv, false, true, ".csv"},     {SaveOutput::Favorites, false, false, ""},
      {SaveOutput::Json, false, false, ".json"},
  };
  const lang::tALanglist english;
  for (const Case &c : cases) {
    EXPECT_EQ(OffersPlainText(c.output), c.plain);
    EXPECT_EQ(OffersOverwriteMode(c.output), c.overwriteMode);
    EXPECT_EQ(FileChoiceFor(c.output, false, english).Extension, c.extension);
  }
  // The filters name the kinds of file in the user's language.
  lang::tALanglist german;
  german.DefaultMessages.Assign({"6=Suchergebnis-Dateien", "152=HTML-Dateien"});
  EXPECT_EQ(FileChoiceFor(SaveOutput::Internal, false, german).Filter,
            "Suchergebnis-Dateien (*.twf)");
  EXPECT_EQ(FileChoiceFor(SaveOutput::Html, false, german).Filter, "HTML-Dateien (*.htm *.html)");
  EXPECT_EQ(FileChoiceFor(SaveOutput::Json, false, english).Filter, "JSON files (*.json)");
  // Appending to a file asks no overwrite question; HTML always replaces, so it always asks.
  EXPECT_TRUE(FileChoiceFor(SaveOutput::Csv, false, english).OverwritePrompt);
  EXPECT_FALSE(FileChoiceFor(SaveOutput::Csv, true, english).OverwritePrompt);
  EXPECT_TRUE(FileChoiceFor(SaveOutput::Html, true, english).OverwritePrompt);
  EXPECT_EQ(SaveOutputAt(4), SaveOutput::Json);
  EXPECT_EQ(SaveOutputAt(9), SaveOutput::Internal);
}

}  // namespace
}  // namespace trawler::presenter
