// Opening a result-set file: which reader a name goes to, one parse for a load, and a file
// that is no result set found before anything changes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "files_fixture.h"
#include "results/result_set_file.h"
#include "results/result_set_open.h"
#include "results/result_set_text.h"

namespace trawler::results {
namespace {

using testing::AddResult;
using testing::TempFolder;
using testing::Titles;
using testing::WriteAll;

TEST(ResultSetOpen, TheExtensionNamesTheForm) {
  const struct {
    const char* name;
    ResultSetFormat format;
  } cases[] = {
      {"a.twr", ResultSetFormat::Old},     {"/x/old.TwR", ResultSetFormat::Old},
      {"a.TWR", ResultSetFormat::Old},     {"a.twf", ResultSetFormat::Xml},
      {"a.twr.twf", ResultSetFormat::Xml}, {"a.twrx", ResultSetFormat::Xml},
      {"twr", ResultSetFormat::Xml},       {"a.xml", ResultSetFormat::Xml},
      {"", ResultSetFormat::Xml},
  };
  for (const auto& c : cases) EXPECT_EQ(ResultSetFormatOf(c.name), c.format) << c.name;
}

// The same lines read as XML and as the old form give two different sets: the name decides.
TEST(ResultSetOpen, AnOldNameInAnyCaseGoesToTheOldReader) {
  TempFolder folder;
  const std::string lines =
      "web\r\n\r\nmy words\r\n1\r\n\r\n\r\n#%Old title\r\n%0http://a.lan/\r\n#%\r\nend\r\n";
  for (const char* name : {"a.TwR", "b.twr"}) {
    const std::string file = folder.File(name);
    WriteAll(file, lines);
    tResultsList list;
    const ResultSetLogs logs = OpenResultSet(list, file, false);
    EXPECT_EQ(Titles(list), std::vector<std::string>{"Old title"}) << name;
    EXPECT_EQ(list.Keywords, "my words");
    EXPECT_EQ(logs.Log, "");
  }
  // Under an XML name the same lines are no result set.
  const std::string xmlName = folder.File("c.twf");
  WriteAll(xmlName, lines);
  tResultsList list;
  EXPECT_THROW(OpenResultSet(list, xmlName, false), ResultSetError);
}

TEST(ResultSetOpen, OneParseServesEveryLoadAndGivesTheLogs) {
  TempFolder folder;
  const std::string file = folder.File("s.twf");
  {
    tResultsList saved;
    saved.Keywords = "fox";
    AddResult(saved, {"One", {"http://a.lan/"}, {"k:e"}});
    AddResult(saved, {"Two", {"http://b.lan/"}, {"k:e"}});
    SaveToFile(saved, file, "first\r\nsecond", true, false, false, "5#1#2#3#done#Site");
  }
  const ResultSetSource source(file);
  EXPECT_EQ(source.Format(), ResultSetFormat::Xml);
  tResultsList full;
  const ResultSetLogs logs = source.LoadInto(full, false);
  EXPECT_EQ(logs.Log, "first\r\nsecond");
  EXPECT_EQ(logs.ServersLog, "5#1#2#3#done#Site");
  EXPECT_EQ(full.Keywords, "fox");
  EXPECT_EQ(full.FileName, file);
  // The source stays whole after a load: a merge of the same set into it adds nothing.
  const ResultSetLogs merged = source.LoadInto(full, true);
  EXPECT_EQ(Titles(full), (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(merged.Log, "");
}

TEST(ResultSetOpen, FileThatIsNoResultSetFailsBeforeAListIsGiven) {
  TempFolder folder;
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
  } cases[] = {
      {"text.twf", "just text"},
      {"other.twf", "<?xml version=\"1.0\"?><html><body>x</body></html>"},
      {"missing.twf", nullptr},
  };
  for (const auto& c : cases) {
    const std::string file = folder.File(c.name);
    if (c.content) WriteAll(file, c.content);
    EXPECT_THROW(ResultSetSource{file}, ResultSetError) << c.name;
  }
}

// A caller ends a long opening by throwing from the progress; the list was never touched.
TEST(ResultSetOpen, ProgressReportsTheWholeAndCanEndTheOpening) {
  TempFolder folder;
  const std::string file = folder.File("big.twf");
  {
    tResultsList saved;
    for (int i = 0; i < 20000; ++i)
      AddResult(saved, {"T" + std::to_string(i), {"http://a.lan/" + std::to_string(i)}, {"k"}});
    SaveToFile(saved, file, "", true, false, false, "");
  }
  std::size_t reports = 0, total = 0;
  const ResultSetSource source(file, [&](std::size_t done, std::size_t whole) {
    ++reports;
    EXPECT_LE(done, whole);
    total = whole;
  });
  EXPECT_GT(reports, 2u);
  EXPECT_GT(total, 20000u * 100);

  struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  int calls = 0;
  EXPECT_THROW(ResultSetSource(file,
                               [&](std::size_t, std::size_t) {
                                 if (++calls == 2) throw Stop("cancelled");
                               }),
               Stop);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace trawler::results
