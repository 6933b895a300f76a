// Reading result sets of the older line format.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "results/old_format_loader.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"
#include "support/text/code_pages.h"
#include "support/text/dates.h"

namespace trawler::results {
namespace {

using testing::AddResult;
using testing::TempFolder;
using testing::Titles;
using testing::WriteAll;

// The header is read by position: the first line is the category, the third the keywords and the
// fourth the match mode.
const char* const kHeader = "web\r\nunused\r\nmy words\r\n2\r\nunused\r\nunused\r\n";

TEST(OldFormat, ReadsHeaderAndEveryBlockUpToTheLastLine) {
  TempFolder folder;
  const std::string file = folder.File("a.twr");
  // Each block opens with a "#%" line carrying its title. %0 lines are addresses, the last one
  // becoming main; %1 lines are engines, %2 and %3 description lines, %4 the check state, %5 the
  // date and %6 the relevance. Other lines are ignored. A bare "#%" starts an untitled block
  // without an address, which is dropped, and the last block ends at the file's end without a line
  // break.
  WriteAll(file,
           std::string(kHeader) +
               "#%First\r\n%0http://a.lan/old\r\n%0http://a.lan/main\r\n%1k:e1\r\n%1k:e1\r\n"
               "%6 42\r\n%6x\r\n%5 7.3.2001 \r\n%2line one\r\n%3line two\r\n%4 2\r\nnoise\r\nx\r\n"
               "#%Second\r\n%0http://b.lan/\r\n%4 9\r\n"
               "#%\r\n"
               "outside\r\n"
               "#%Third\r\n%0http://c.lan/");
  tResultsList list;
  // The list is marked saved first, so the check at the end shows that opening an old file clears
  // the flag.
  list.SetSaved(true);
  OpenResultSet(list, file, false);

  EXPECT_EQ(list.Category, "web");
  EXPECT_EQ(list.Keywords, "my words");
  EXPECT_EQ(list.MatchMode, 2);
  // The list takes the opened path with .twr changed to .twf, so its next save goes to a
  // new-format file.
  EXPECT_EQ(list.FileName, folder.File("a.twf"));
  // The old format has no search date, so the set takes the file's modification time.
  EXPECT_EQ(list.SearchDate, text::FileDateTime(file));
  ASSERT_EQ(Titles(list), (std::vector<std::string>{"First", "Second", "Third"}));

  const tUrlResult& first = *list.Items(0);
  EXPECT_EQ(first.MainUrl(), "http://a.lan/main");
  EXPECT_EQ(first.OtherUrls(), std::vector<std::string>{"http://a.lan/old"});
  // Duplicate engine lines are kept as they stand.
  EXPECT_EQ(first.Engines, (std::vector<std::string>{"k:e1", "k:e1"}));
  EXPECT_EQ(first.Relevance, 0);  // the last relevance line was not a number
  EXPECT_EQ(first.Date, *text::TryEncodeDate(2001, 3, 7));
  EXPECT_EQ(first.Description, "line one\r\nline two");
  EXPECT_EQ(first.CheckState, csBad);
  EXPECT_FALSE(first.IsNew());
  EXPECT_EQ(list.Items(1)->CheckState, csBad);           // 9 clamped
  EXPECT_EQ(list.Items(2)->MainUrl(), "http://c.lan/");  // the file's last line counts
  EXPECT_EQ(list.OldCount(), 3);
  EXPECT_FALSE(list.Saved());  // results were added that no ".twf" file holds yet
}

// A %5 date must be day.month.year with exactly three numeric parts, none zero, that form a real
// calendar date; surrounding spaces are allowed. Anything else leaves Date at 0, so "31.2.2001"
// and "7.3.2001.5" give no date.
TEST(OldFormat, DatesNeedThreeNonZeroPartsOfARealDate) {
  const struct {
    const char* value;
    int year, month, day;  // 0: no date
  } cases[] = {
      {"7.3.2001", 2001, 3, 7}, {" 31.12.1999 ", 1999, 12, 31},
      {"3.2001", 0, 0, 0},      {"0.3.2001", 0, 0, 0},
      {"31.2.2001", 0, 0, 0},   {"7.3.2001.5", 0, 0, 0},
      {"a.b.c", 0, 0, 0},       {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    tResultsList list;
    LoadOldText(list, std::string(kHeader) + "#%T\r\n%0http://a.lan/\r\n%5" + c.value + "\r\n",
                "x.twr", false);
    ASSERT_EQ(list.Count(), 1);
    const text::TDateTime expected = c.year ? *text::TryEncodeDate(c.year, c.month, c.day) : 0;
    EXPECT_EQ(list.Items(0)->Date, expected);
  }
}

// Only an extension at the very end of the name is replaced, in any letter case, and it becomes
// lower-case .twf. A folder named .twr, a further extension or a bare "twr" leave the path
// unchanged.
TEST(OldFormat, SaveNameChangesOnlyAFinalTwrExtension) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/d/a.twr", "/d/a.twf"},         {"/d/A.TWR", "/d/A.twf"}, {"/d.twr/a.twr", "/d.twr/a.twf"},
      {"/d/a.twr.bak", "/d/a.twr.bak"}, {"/d/a.txt", "/d/a.txt"}, {"twr", "twr"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveNameForOldFile(c.in), c.out) << c.in;
}

// The merge text has only four header lines before its blocks. Unlike the XML merge further on,
// "Dup" is added even though its address equals that of the result already in the list. The list's
// keywords and file name stay.
TEST(OldFormat, MergeAddsResultsAndKeepsTheSetsDescription) {
  tResultsList list;
  list.Keywords = "ours";
  list.FileName = "/ours.twf";
  AddResult(list, {"mine", {"http://a.lan/"}});
  // A merge looks for blocks from line 5 on.
  LoadOldText(list,
              "c\r\n\r\nwords\r\n1\r\n#%Early\r\n%0http://e.lan/\r\n#%Dup\r\n%0http://a.lan/\r\n",
              "/x/b.twr", true);
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"mine", "Early", "Dup"}));
  EXPECT_EQ(list.Keywords, "ours");
  EXPECT_EQ(list.FileName, "/ours.twf");
}

// A block is kept only with a non-empty %0 line; a later empty %0 in a kept block does not remove
// the address already read.
TEST(OldFormat, BlocksWithoutAnAddressAreDropped) {
  tResultsList list;
  LoadOldText(list,
              std::string(kHeader) +
                  "#%No address\r\n%1e\r\n#%Empty address\r\n%0\r\n"
                  "#%Kept\r\n%0http://k.lan/\r\n%0\r\n",
              "x.twr", false);
  EXPECT_EQ(Titles(list), std::vector<std::string>{"Kept"});
}

TEST(OldFormat, LegacyBytesAreDecoded) {
  // The code page is a process-wide setting, so it is set back right after loading, before any
  // assertion can end the test early.
  text::SetLegacyCodePage(text::CodePage::kWindows1251);
  tResultsList list;
  LoadOldText(list, std::string(kHeader) + "#%\xCF\xF0\xE8\xE2\xE5\xF2\r\n%0http://a.lan/\r\n",
              "x.twr", false);
  text::SetLegacyCodePage(text::CodePage::kWindows1252);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->Title, "Привет");
}

}  // namespace
}  // namespace trawler::results
