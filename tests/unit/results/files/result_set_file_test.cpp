// Saving and loading XML result-set files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "files_fixture.h"
#include "results/result_set_file.h"
#include "results/result_set_loader.h"
#include "results/result_set_text.h"
#include "support/text/code_pages.h"
#include "support/text/dates.h"

namespace trawler::results {
namespace {

using testing::AddResult;
using testing::Occurrences;
using testing::ReadAll;
using testing::TempFolder;
using testing::Titles;
using testing::WriteAll;

// A set with every field a file carries filled in on the second result.
void FillSet(tResultsList& list) {
  // Texts with '&', '<' and non-ASCII characters cover escaping and encoding.
  list.Keywords = "A & B <c>";
  list.Category = "web & news";
  list.MatchMode = 2;
  list.SearchDate = *text::TryEncodeDate(2001, 3, 5);
  list.Servers = {"alpha", "b&c"};
  AddResult(list, {"A & B <c>", {"http://a.lan/1"}, {"e1"}});
  tUrlResult& full = AddResult(
      list, {"Second «ü»", {"http://b.lan/", "http://B.lan/", "http://www.b.lan/"}, {"e1", "e2"}});
  full.SetMainIndex(1);
  full.Date = 36955.75;
  full.Created = 36955.125;
  full.Relevance = 87;
  full.CheckState = csBad;
  full.Description = "<b>bold</b> & \"quoted\"";
  full.Server = "nginx";
  full.ContentType = "text/html";
  full.Size = "1234";
  full.Code = 404;
  full.Reason = "Not Found";
  full.SetDeleted(true);
  full.SetIsNew(false);
  // One checked and one unchecked entry, so both states must survive the round trip.
  list.TemporaryBlackList().Add("http://black.lan/", true);
  list.TemporaryBlackList().Add("http://grey.lan/", false);
}

TEST(ResultSetFile, RoundTripKeepsEveryField) {
  TempFolder folder;
  const std::string file = folder.File("set.twf");
  tResultsList saved;
  FillSet(saved);
  // The log text and the servers-log string are stored in the file and come back through
  // LoadFromFile's two string out parameters.
  SaveToFile(saved, file, "line 1\r\nline <2>", true, false, false, "1#a#b#c#d#E");
  // Saving adopts the target path as the list's file name and marks the list saved.
  EXPECT_EQ(saved.FileName, file);
  EXPECT_TRUE(saved.Saved());

  tResultsList loaded;
  std::string serversLog, log;
  LoadFromFile(loaded, file, false, serversLog, log);
  EXPECT_EQ(log, "line 1\r\nline <2>");
  EXPECT_EQ(serversLog, "1#a#b#c#d#E");
  EXPECT_EQ(loaded.Keywords, saved.Keywords);
  EXPECT_EQ(loaded.Category, saved.Category);
  EXPECT_EQ(loaded.MatchMode, 2);
  EXPECT_EQ(loaded.SearchDate, saved.SearchDate);
  EXPECT_EQ(loaded.Servers, saved.Servers);
  EXPECT_EQ(loaded.FileName, file);
  EXPECT_TRUE(loaded.Saved());
  ASSERT_EQ(loaded.TemporaryBlackList().Count(), 2);
  EXPECT_TRUE(loaded.TemporaryBlackList().Items(0)->Checked());
  EXPECT_EQ(loaded.TemporaryBlackList().Items(1)->Url(), "http://grey.lan/");
  EXPECT_FALSE(loaded.TemporaryBlackList().Items(1)->Checked());

  ASSERT_EQ(loaded.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const tUrlResult& a = *saved.Items(i);
    const tUrlResult& b = *loaded.Items(i);
    SCOPED_TRACE(a.Title);
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.MainUrl(), a.MainUrl());
    EXPECT_EQ(b.MainIndex(), 0);  // the main address comes back first
    EXPECT_EQ(b.OtherUrls(), a.OtherUrls());
    EXPECT_EQ(b.Engines, a.Engines);
    EXPECT_EQ(b.Date, a.Date);
    EXPECT_EQ(b.Created, a.Created);
    EXPECT_EQ(b.Relevance, a.Relevance);
    EXPECT_EQ(b.CheckState, a.CheckState);
    EXPECT_EQ(b.Description, a.Description);
    EXPECT_EQ(b.Server, a.Server);
    EXPECT_EQ(b.ContentType, a.ContentType);
    EXPECT_EQ(b.Size, a.Size);
    EXPECT_EQ(b.Code, a.Code);
    EXPECT_EQ(b.Reason, a.Reason);
    EXPECT_EQ(b.Deleted(), a.Deleted());
    EXPECT_EQ(b.IsNew(), a.IsNew());
  }
  // The second result is deleted and not new, the first new, so each count is one.
  EXPECT_EQ(loaded.DeletedCount(), 1);
  EXPECT_EQ(loaded.NewCount(), 1);
  EXPECT_EQ(loaded.OldCount(), 1);
}

// The log, black list, servers, servers log and plain flag are left out of the file when they are
// empty or off, while empty texts inside params are still written. result_sources appears even for
// the result without engines. Only a result with further addresses gets a result_urls block,
// holding one result_url per further address, two here.
TEST(ResultSetFile, WritesOptionalElementsOnlyWhenTheyHoldSomething) {
  TempFolder folder;
  const std::string file = folder.File("bare.twf");
  tResultsList list;
  AddResult(list, {"one", {"http://a.lan/"}, {}});
  AddResult(list, {"three", {"http://b.lan/", "http://b.lan/x", "http://b.lan/y"}, {"e"}});
  SaveToFile(list, file, "", true, false, false, "");
  const std::string text = ReadAll(file);

  // The file starts with the XML declaration and the root element on CR LF lines.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<twr>\r\n", 0), 0u);
  for (const char* absent : {"<log>", "<black>", "<servers>", "<serverslog>", "<twr_plain>"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  EXPECT_EQ(Occurrences(text, "<params>"), 1);
  EXPECT_EQ(Occurrences(text, "<results>"), 1);
  EXPECT_EQ(Occurrences(text, "<result_sources>"), 2);
  EXPECT_EQ(Occurrences(text, "<result_urls>"), 1);  // only the result with three addresses
  EXPECT_EQ(Occurrences(text, "<result_url>"), 2);
  EXPECT_NE(
      text.find(
          "\r\n<param_cat></param_cat><param_words></param_words><param_mode>0</param_mode>\r\n"),
      std::string::npos);
  // Equal counts mean every newline is part of a CR LF pair.
  EXPECT_EQ(Occurrences(text, "\n"), Occurrences(text, "\r\n"));  // CR LF line ends only
}

// Inside elements '&', '<', '>' and the apostrophe are written as entities, and the loader turns
// them back into the original texts.
TEST(ResultSetFile, EscapesTextsAndReadsThemBack) {
  TempFolder folder;
  const std::string file = folder.File("esc.twf");
  tResultsList list;
  list.Category = "<cat> & 'q'";
  list.Servers = {"a<b"};
  AddResult(list, {"A & B <c>", {"http://a.lan/?x=1&y=2"}});
  SaveToFile(list, file, "", true, false, false, "");
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find("<result_title>A &amp; B &lt;c&gt;</result_title>"), std::string::npos);
  EXPECT_NE(text.find("<param_cat>&lt;cat&gt; &amp; &apos;q&apos;</param_cat>"), std::string::npos);
  EXPECT_NE(text.find("<twr_server>a&lt;b</twr_server>"), std::string::npos);

  tResultsList loaded;
  std::string serversLog, log;
  LoadFromFile(loaded, file, false, serversLog, log);
  EXPECT_EQ(loaded.Items(0)->Title, "A & B <c>");
  EXPECT_EQ(loaded.Items(0)->MainUrl(), "http://a.lan/?x=1&y=2");
  EXPECT_EQ(loaded.Category, "<cat> & 'q'");
  EXPECT_EQ(loaded.Servers, std::vector<std::string>{"a<b"});
}

// A plain save drops markup from descriptions as it writes them and sets the list's Plain flag.
// The flag is stored in the file, so the loaded list has it too.
TEST(ResultSetFile, PlainSaveTurnsDescriptionsIntoText) {
  TempFolder folder;
  const std::string file = folder.File("plain.twf");
  tResultsList list;
  AddResult(list, {"t", {"http://a.lan/"}}).Description = "<b>bold</b> text";
  SaveToFile(list, file, "", true, true, false, "");
  EXPECT_TRUE(list.Plain);
  tResultsList loaded;
  std::string serversLog, log;
  LoadFromFile(loaded, file, false, serversLog, log);
  EXPECT_TRUE(loaded.Plain);
  EXPECT_EQ(loaded.Items(0)->Description, "bold text");
}

TEST(ResultSetFile, SavesOnlySelectedResultsWhenAsked) {
  TempFolder folder;
  const std::string file = folder.File("sel.twf");
  tResultsList list;
  list.SetMarkInterval(-1);
  AddResult(list, {"one", {"http://a.lan/"}});
  AddResult(list, {"two", {"http://b.lan/"}}).SetSelected(true);
  // The all flag after the log text is false here, so only the selected result is saved.
  SaveToFile(list, file, "", false, false, false, "");
  tResultsList loaded;
  std::string serversLog, log;
  LoadFromFile(loaded, file, false, serversLog, log);
  EXPECT_EQ(Titles(loaded), std::vector<std::string>{"two"});
}

TEST(ResultSetFile, ReportsProgressBeforeEveryResult) {
  TempFolder folder;
  tResultsList list;
  for (const char* url : {"http://a.lan/", "http://b.lan/", "http://c.lan/"})
    AddResult(list, {"t", {url}});
  std::vector<std::pair<int, int>> steps;
  const trawler::event::Subscription listen1 = list.OnSaveProgress.Subscribe(
      [&](tResultsList&, int position, int maximum) { steps.emplace_back(position, maximum); });
  SaveToFile(list, folder.File("p.twf"), "", true, false, false, "");
  // Saving reports (0, 3) once at the start, then one step before each result, positions 0 to 2 of
  // 3.
  const std::vector<std::pair<int, int>> expected = {{0, 3}, {0, 3}, {1, 3}, {2, 3}};
  EXPECT_EQ(steps, expected);

  tResultsList loaded;
  std::vector<std::pair<int, int>> loadSteps;
  const trawler::event::Subscription listen2 = loaded.OnLoadProgress.Subscribe(
      [&](tResultsList&, int position, int maximum) { loadSteps.emplace_back(position, maximum); });
  std::string serversLog, log;
  LoadFromFile(loaded, folder.File("p.twf"), false, serversLog, log);
  // Loading reports positions 0 to 2 of 3 and then a final (0, 1).
  const std::vector<std::pair<int, int>> loadExpected = {{0, 3}, {1, 3}, {2, 3}, {0, 1}};
  EXPECT_EQ(loadSteps, loadExpected);
}

// Scores are an element of their own that readers without it pass over: the
// same file read with and without the score lines gives the same set.
TEST(ResultSetFile, ScoresRoundTripAndTheRestReadsAsWithoutThem) {
  TempFolder folder;
  const std::string file = folder.File("scores.twf");
  tResultsList saved;
  FillSet(saved);
  AddResult(saved, {"third", {"http://c.lan/"}, {"e1", "e2", "e3"}});
  // None of these values has a short decimal form, so an exact comparison after loading shows the
  // written text reads back to the same double. The zero score gets no element.
  const std::vector<double> scores = {1.0 / 3, 0, 0.1 + 0.2 + 1.0 / 7};
  for (int i = 0; i < saved.Count(); ++i)
    saved.Items(i)->Score = scores[static_cast<std::size_t>(i)];
  SaveToFile(saved, file, "", true, false, false, "");
  const std::string text = ReadAll(file);
  // A file holding scores declares version 1.1.
  EXPECT_NE(text.find("<twr_version>1.1</twr_version>"), std::string::npos);
  EXPECT_EQ(Occurrences(text, "<result_score>"), 2) << "none for a result without a score";

  tResultsList loaded;
  std::string serversLog, log;
  LoadFromFile(loaded, file, false, serversLog, log);
  ASSERT_EQ(loaded.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(loaded.Items(i)->Score, scores[static_cast<std::size_t>(i)]);

  std::string withoutScores;
  // Dropping each line with a result_score gives the file as a reader that passes over the element
  // sees it; everything else must load the same.
  for (const std::string& line : SplitLines(text))
    if (line.find("<result_score>") == std::string::npos) withoutScores += line + "\r\n";
  tResultsList older;
  LoadFromText(older, withoutScores, file, false, serversLog, log);
  ASSERT_EQ(older.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const tUrlResult& a = *loaded.Items(i);
    const tUrlResult& b = *older.Items(i);
    SCOPED_TRACE(a.Title);
    EXPECT_EQ(b.Score, 0);
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.Urls(), a.Urls());
    EXPECT_EQ(b.Engines, a.Engines);
    EXPECT_EQ(b.Date, a.Date);
    EXPECT_EQ(b.Created, a.Created);
    EXPECT_EQ(b.Relevance, a.Relevance);
    EXPECT_EQ(b.CheckState, a.CheckState);
    EXPECT_EQ(b.Description, a.Description);
    EXPECT_EQ(b.Code, a.Code);
    EXPECT_EQ(b.Reason, a.Reason);
    EXPECT_EQ(b.Deleted(), a.Deleted());
    EXPECT_EQ(b.IsNew(), a.IsNew());
  }

  // A merge takes the scores of the results it adds.
  tResultsList merged;
  // merged starts empty, so all three results are added and the third keeps its score.
  LoadFromFile(merged, file, true, serversLog, log);
  ASSERT_EQ(merged.Count(), 3);
  EXPECT_EQ(merged.Items(2)->Score, scores[2]);
}

TEST(ResultSetText, ScoresReadBackAsWrittenAndNonsenseReadsAsNone) {
  // FormatFileScore writes text that reads back to the same double, and 0.5 and 20 come out with
  // no padding. ParseFileScore accepts a point or a comma and surrounding spaces. Negatives, nan,
  // inf, overflow, trailing text, empty text and values as large as 2e9 read as 0.
  for (double score : {1.0 / 3, 0.5, 20.0, 0.1 + 0.2, 1e-7})
    EXPECT_EQ(ParseFileScore(FormatFileScore(score)), score) << FormatFileScore(score);
  EXPECT_EQ(FormatFileScore(0.5), "0.5");
  EXPECT_EQ(FormatFileScore(20), "20");
  const struct {
    const char* text;
    double value;
  } read[] = {{"1.25", 1.25}, {"1,25", 1.25}, {" 2 ", 2}, {"-1", 0},  {"0", 0},    {"nan", 0},
              {"inf", 0},     {"1e400", 0},   {"2e9", 0}, {"abc", 0}, {"1.5x", 0}, {"", 0}};
  for (const auto& c : read) EXPECT_EQ(ParseFileScore(c.text), c.value) << c.text;
}

// Files written by hand: the shorter element names of earlier files, texts
// that are not numbers, values out of range.
TEST(ResultSetLoader, ReadsShortNamesAndDefaultsBadNumbers) {
  // The short names are mixed with odd values. "TRUE" and "1" read as true, "no" as false; a mode
  // of "x" and a code of "-" give 0; check states outside the range are clamped. The item with an
  // empty title, the one without an address and the <other> element add no result.
  const std::string content =
      "<twr><version>1.0</version><encoding>utf-8</encoding><date>7 mar "
      "2001</date><plain>TRUE</plain>"
      "<servers><server>s1</server></servers><log><item>l1</item><item>l2</item></log>"
      "<params><cat>web</cat><words>a &amp; b</words><mode>x</mode></params>"
      "<black><item><url>http://x.lan/</url><checked>1</checked></item>"
      "<item><url>http://y.lan/</url><checked>no</checked></item></black>"
      "<items>"
      "<item><title>T1</title><url>http://a.lan/</url><check>7</check><hit>zz</hit><code>-</code>"
      "<new>it is TRUE</new><date>36958,5</date><created>not a date</created>"
      "<engines><engine>e1</engine><engine>e1</engine></engines><urls><url>http://a.lan/2</url></"
      "urls></item>"
      "<item><title></title><url>http://skipped.lan/</url></item>"
      "<item><title>no address</title></item>"
      "<other><title>T9</title><url>http://other.lan/</url></other>"
      "<item><title>T2</title><url>http://b.lan/</url><check>-3</check><deleted>True</deleted></"
      "item>"
      "</items></twr>";
  tResultsList list;
  std::string serversLog, log;
  LoadFromText(list, content, "/nonexistent/hand.twf", false, serversLog, log);
  EXPECT_EQ(list.SearchDate, *text::TryEncodeDate(2001, 3, 7));
  EXPECT_TRUE(list.Plain);
  EXPECT_EQ(list.Servers, std::vector<std::string>{"s1"});
  EXPECT_EQ(log, "l1\r\nl2");
  EXPECT_EQ(list.Category, "web");
  EXPECT_EQ(list.Keywords, "a & b");
  EXPECT_EQ(list.MatchMode, 0);
  ASSERT_EQ(list.TemporaryBlackList().Count(), 2);
  EXPECT_TRUE(list.TemporaryBlackList().Items(0)->Checked());
  EXPECT_FALSE(list.TemporaryBlackList().Items(1)->Checked());

  ASSERT_EQ(Titles(list), (std::vector<std::string>{"T1", "T2"}));
  const tUrlResult& t1 = *list.Items(0);
  EXPECT_EQ(t1.CheckState, csBad);  // 7 clamped
  EXPECT_EQ(t1.Relevance, 0);
  EXPECT_EQ(t1.Code, 0);
  EXPECT_TRUE(t1.IsNew());
  EXPECT_EQ(t1.Date, 36958.5);  // "," read as the decimal separator
  EXPECT_EQ(t1.Created, 0);
  // Duplicate engines are kept, and the further address follows the main one in Urls.
  EXPECT_EQ(t1.Engines, (std::vector<std::string>{"e1", "e1"}));
  EXPECT_EQ(t1.Urls(), (std::vector<std::string>{"http://a.lan/", "http://a.lan/2"}));
  EXPECT_EQ(list.Items(1)->CheckState, csGood);  // -3 clamped
  EXPECT_TRUE(list.Items(1)->Deleted());
}

TEST(ResultSetLoader, DecodesByTheFilesEncoding) {
  struct Case {
    const char* name;
    std::string encoding;
    std::string titleBytes;
    std::string expected;
  };
  const std::string cp1252Eacute = "caf\xE9";
  // Only the lower-case names "utf-8" and "utf8" make the loader treat the bytes as UTF-8 and
  // replace an invalid byte.
  const Case cases[] = {
      {"declared utf-8", "utf-8", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"declared utf8", "utf8", "caf\xC3\xA9", "caf\xC3\xA9"},
      // "UTF-8" in capitals is not the program's own marker: the text is
      // taken as it stands when it is valid UTF-8, else as legacy bytes.
      {"capitals, legacy bytes", "UTF-8", cp1252Eacute, "caf\xC3\xA9"},
      {"capitals, utf-8 bytes", "UTF-8", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"no encoding, legacy bytes", "", cp1252Eacute, "caf\xC3\xA9"},
      {"declared utf-8, broken byte", "utf-8", cp1252Eacute, "caf\xEF\xBF\xBD"},
  };
  // The legacy code page is process-wide; setting it here fixes how "caf\xE9" decodes in the cases
  // without that marker.
  text::SetLegacyCodePage(text::CodePage::kWindows1252);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = "<twr><twr_version>1.1</twr_version>";
    if (!c.encoding.empty()) content += "<twr_encoding>" + c.encoding + "</twr_encoding>";
    content +=
        "<results><result><result_title>" + c.titleBytes +
        "</result_title><result_main_url>http://a.lan/</result_main_url></result></results></twr>";
    tResultsList list;
    std::string serversLog, log;
    LoadFromText(list, content, "x.twf", false, serversLog, log);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->Title, c.expected);
  }
}

// The two addresses differ in host case, an explicit :80 and path case, yet count as the same
// page, so only "fresh" is added. The list keeps its keywords, search date and file name, while
// servers, servers log and log end up empty, black-list entries are merged and the list is no
// longer saved.
TEST(ResultSetLoader, MergeAddsOnlyUnknownPagesAndKeepsTheSetsDescription) {
  TempFolder folder;
  const std::string file = folder.File("m.twf");
  {
    // The other list lives only in this block, so the merge reads its results from the file alone.
    tResultsList other;
    other.Keywords = "theirs";
    other.SearchDate = 1000;
    AddResult(other, {"known", {"http://A.lan:80/Path?q=1"}});
    AddResult(other, {"fresh", {"http://c.lan/"}});
    other.TemporaryBlackList().Add("http://black.lan/", true);
    SaveToFile(other, file, "their log", true, false, false, "their servers");
  }
  tResultsList list;
  list.Keywords = "ours";
  list.SearchDate = 2000;
  list.FileName = "/elsewhere/ours.twf";
  list.Servers = {"s"};
  AddResult(list, {"ours", {"http://a.lan/path?q=1"}});
  // Both strings start non-empty, so the checks below show the merge empties them.
  std::string serversLog = "x", log = "y";
  LoadFromFile(list, file, true, serversLog, log);
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"ours", "fresh"}));
  EXPECT_EQ(list.Keywords, "ours");
  EXPECT_EQ(list.SearchDate, 2000);
  EXPECT_EQ(list.FileName, "/elsewhere/ours.twf");
  EXPECT_TRUE(list.Servers.empty());
  EXPECT_TRUE(serversLog.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list.TemporaryBlackList().Count(), 1);  // entries are merged too
  EXPECT_FALSE(list.Saved());
}

// A file that is not a result set must not take over the list: otherwise the
// next Save would overwrite an unrelated file.
TEST(ResultSetLoader, NotAResultSetChangesNothing) {
  TempFolder folder;
  const struct {
    const char* name;
    const char* content;
  } cases[] = {
      {"plain text", "just some text\r\nno markup"},
      {"other xml", "<?xml version=\"1.0\"?><html><body>x</body></html>"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File("not-a-set.txt");
    WriteAll(file, c.content);
    tResultsList list;
    list.FileName = "/mine.twf";
    list.Keywords = "q";
    list.TemporaryBlackList().Add("http://t.lan/", true);
    AddResult(list, {"kept", {"http://a.lan/"}});
    list.SetSaved(true);
    list.Plain = true;
    std::string serversLog, log;
    // LoadFromFile must throw "Bad file format" and leave the list's name, saved flag, plain flag,
    // keywords, results and black list as they were.
    try {
      LoadFromFile(list, file, false, serversLog, log);
      ADD_FAILURE() << "loaded";
    } catch (const ResultSetError& e) {
      EXPECT_STREQ(e.what(), "Bad file format");
    }
    EXPECT_EQ(list.FileName, "/mine.twf");
    EXPECT_TRUE(list.Saved());
    EXPECT_TRUE(list.Plain);
    EXPECT_EQ(list.Keywords, "q");
    EXPECT_EQ(Titles(list), std::vector<std::string>{"kept"});
    EXPECT_EQ(list.TemporaryBlackList().Count(), 1);
  }
}

TEST(ResultSetLoader, MissingFileReportsTheSystemsMessage) {
  TempFolder folder;
  tResultsList list;
  std::string serversLog, log;
  try {
    // The error text carries the system's message for the missing file, matched by its wording,
    // and the list does not take the name.
    LoadFromFile(list, folder.File("missing.twf"), false, serversLog, log);
    ADD_FAILURE() << "loaded";
  } catch (const ResultSetError& e) {
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(list.FileName.empty());
}

TEST(ResultSetLoader, SetWithoutDateTakesTheFilesWriteTime) {
  TempFolder folder;
  const std::string file = folder.File("nodate.twf");
  // A date the loader cannot read counts as none, so the file's modification time is used instead.
  WriteAll(file, "<twr><twr_version>1.1</twr_version><twr_date>garbage</twr_date></twr>");
  tResultsList list;
  std::string serversLog, log;
  LoadFromFile(list, file, false, serversLog, log);
  EXPECT_EQ(list.SearchDate, text::FileDateTime(file));
  EXPECT_GT(list.SearchDate, 0);
}

// File date-times are written with a point and, as 1/3 shows, fifteen significant digits. They are
// read with either separator, surrounding spaces and exponents. Empty text, non-numbers, trailing
// text, nan and inf read as 0.
TEST(ResultSetText, DateTimesUseAPointAndReadEitherSeparator) {
  const struct {
    double value;
    const char* written;
  } written[] = {
      {36955.75, "36955.75"}, {0, "0"}, {1.0 / 3, "0.333333333333333"}, {45000, "45000"}};
  for (const auto& c : written) EXPECT_EQ(FormatFileDateTime(c.value), c.written);
  const struct {
    const char* text;
    double value;
  } read[] = {{"36955.75", 36955.75},
              {"36955,75", 36955.75},
              {" 12 ", 12},
              {"1e3", 1000},
              {"", 0},
              {"abc", 0},
              {"1.5x", 0},
              {"nan", 0},
              {"inf", 0}};
  for (const auto& c : read) EXPECT_EQ(ParseFileDateTime(c.text), c.value) << c.text;
}

// A save that fails half way must leave the previous file as it was and no
// temporary file behind, and must not claim the list was saved.
TEST(ResultSetFile, FailedWriteLeavesThePreviousFile) {
  TempFolder folder;
  const std::string file = folder.File("keep.twf");
  WriteAll(file, "previous content");
  // The write runs in a child process so the file-size limit set there does not apply to the rest
  // of the test run; the child reports its outcome through its exit code.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file size limit makes the write fail after some 16 KB.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are both 16384 bytes, and 2000 results make the file larger than that.
    rlimit limit{16384, 16384};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    tResultsList list;
    for (int i = 0; i < 2000; ++i)
      AddResult(list,
                {"result number " + std::to_string(i), {"http://a.lan/" + std::to_string(i)}});
    // Exit 7 means the save threw and left the list unsaved and unnamed, 3 that it threw but
    // changed the list, and 0 that it did not fail.
    try {
      SaveToFile(list, file, "", true, false, false, "");
    } catch (const ResultSetError&) {
      ::_exit(list.Saved() || !list.FileName.empty() ? 3 : 7);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7) << "the save did not fail cleanly";
  // The original content and a single file in the folder show the previous file untouched and
  // nothing left over.
  EXPECT_EQ(ReadAll(file), "previous content");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.twf"});
}

TEST(ResultSetFile, SaveIntoMissingFolderLeavesNameAndSavedState) {
  TempFolder folder;
  tResultsList list;
  AddResult(list, {"t", {"http://a.lan/"}});
  // A save into a missing folder throws and leaves FileName empty and the list unsaved.
  EXPECT_THROW(SaveToFile(list, folder.File("no/such/dir.twf"), "", true, false, false, ""),
               ResultSetError);
  EXPECT_TRUE(list.FileName.empty());
  EXPECT_FALSE(list.Saved());
}

// A set that ends before its root element closes loads what it holds and says so; a NUL
// in a title never reaches the file, which stays XML other tools accept.
TEST(ResultSetFile, ACutShortFileLoadsWhatItHoldsAndSaysSo) {
  TempFolder folder;
  const std::string file = folder.File("whole.twf");
  {
    tResultsList list;
    // Each title ends in a NUL and a 0x01 byte. The file must hold neither, and result 7 still
    // reads back as "Title 7", so both bytes are dropped from the title.
    for (int i = 0; i < 200; ++i)
      AddResult(list, {"Title " + std::to_string(i) + std::string("\0\x01", 2),
                       {"http://h" + std::to_string(i) + ".example/"}});
    SaveToFile(list, file, "", true, false, false, "");
  }
  const std::string whole = ReadAll(file);
  EXPECT_EQ(whole.find('\0'), std::string::npos);
  EXPECT_EQ(whole.find('\x01'), std::string::npos);
  // 14 is the length of "<result_title>", so this is the first title's start, where the CDATA case
  // inserts its opening.
  const std::size_t title = whole.find("<result_title>") + 14;
  const struct {
    const char* Name;
    std::string Content;
    bool CutShort;
  } cases[] = {
      {"whole", whole, false},
      {"cut in half", whole.substr(0, whole.size() / 2), true},
      {"cut before the last tag", whole.substr(0, whole.rfind("</")), true},
      {"unterminated CDATA", whole.substr(0, title) + "<![CDATA[never ends" + whole.substr(title),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    tResultsList list;
    list.LoadCutShort = !c.CutShort;  // every load sets it afresh
    WriteAll(file, c.Content);
    std::string servers, log;
    LoadFromFile(list, file, false, servers, log);
    EXPECT_EQ(list.LoadCutShort, c.CutShort);
    // The whole file and the one cut just before its last closing tag both give all 200 results,
    // though the latter still counts as cut short. Half the file must keep more than 50 results,
    // and where result 7 exists its title must be intact.
    EXPECT_EQ(list.Count() == 200,
              c.Name == std::string("whole") || c.Name == std::string("cut before the last tag"));
    if (c.Name == std::string("cut in half")) EXPECT_GT(list.Count(), 50);
    if (list.Count() > 7) EXPECT_EQ(list.Items(7)->Title, "Title 7");
  }
}

// A hostile file cannot make the program hold a 5 MB title: each field is cut at its bound,
// at a character, and the cut shows.
TEST(ResultSetFile, LongFieldsAreCutWithAMark) {
  TempFolder folder;
  const std::string file = folder.File("long.twf");
  const std::string cyrillic = "\xD0\x96";  // two bytes a character: a cut must not split one
  {
    tResultsList list;
    // The title is rebuilt from 2,500,000 two-byte characters, 5,000,000 bytes. The address has
    // 100,000 'u' after the host, and the description is a million '&', each written as an entity.
    tUrlResult& r = AddResult(list, {"", {"http://h.example/" + std::string(100000, 'u')}});
    r.Title = "";
    for (int i = 0; i < 2500000; ++i) r.Title += cyrillic;
    r.Description = std::string(1000000, '&');
    r.Server = "short";
    SaveToFile(list, file, "", true, false, false, "");
  }
  tResultsList list;
  std::string servers, log;
  LoadFromFile(list, file, false, servers, log);
  ASSERT_EQ(list.Count(), 1);
  const tUrlResult& r = *list.Items(0);
  const struct {
    const char* Name;
    std::string Text;
    std::size_t Bound;
  } cases[] = {{"title", r.Title, 4096},
               {"description", r.Description, 65536},
               {"address", r.MainUrl(), 16384}};
  // Each field must end in the three-byte mark, within its bound and less than 8 bytes below it.
  // For the title, 4,092 bytes of whole characters plus the mark give 4,095, which passes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_LE(c.Text.size(), c.Bound);
    EXPECT_GT(c.Text.size(), c.Bound - 8);
    EXPECT_TRUE(c.Text.ends_with("\xE2\x80\xA6")) << "the cut shows";
  }
  EXPECT_EQ(r.Title.substr(0, 4), cyrillic + cyrillic);
  EXPECT_EQ(r.Title.size() % 2, 1u) << "whole characters and the three-byte mark";
  // A field under its bound is left unchanged.
  EXPECT_EQ(r.Server, "short");
}

}  // namespace
}  // namespace trawler::results
