// The export dialog's branches without the dialog: each form written and read back, adding
// to files, the selection, and failures that must leave the previous file and the list as
// they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "presenter/save/export_run.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "testlib/scratch_store.h"
#include "testlib/unprivileged_user.h"
#include "unit/results/files/files_fixture.h"

namespace trawler::presenter {
namespace {

using results::testing::AddResult;
using results::testing::ReadAll;
using results::testing::TempFolder;
using results::testing::WriteAll;

class ExportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.Keywords = "red fox";
    list.Category = "10";
    list.SearchDate = 45000.5;
    AddResult(list, {"Fox & <b>friends</b>", {"http://a.lan/1"}});
    AddResult(list, {"Second", {"http://b.lan/2"}});
    AddResult(list, {"Third", {"http://c.lan/3"}});
  }

  ExportOutcome Run(SaveOutput output, const std::string &target, bool append = false,
                    bool all = true) {
    ExportRequest request;
    request.Output = output;
    request.Target = target;
    request.Append = append;
    request.All = all;
    request.Log = "line one\r\nline two";
    request.ServersLog = "3#10#100#2048#Done#Sim Alpha";
    return RunExport(list, request);
  }

  static int Count(const std::string &text, const std::string &what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  }

  TempFolder folder;
  results::tResultsList list;
};

TEST_F(ExportRunTest, ResultSetFileIsReadBackAndBecomesTheSetsFile) {
  const std::string file = folder.File("fox.twf");
  ASSERT_EQ(Run(SaveOutput::Internal, file).Status, ExportStatus::Written);
  EXPECT_EQ(list.FileName, file);
  EXPECT_TRUE(list.Saved());
  results::tResultsList back;
  std::string servers, log;
  results::LoadFromFile(back, file, false, servers, log);
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Items(0)->Title, "Fox & <b>friends</b>");
  EXPECT_EQ(servers, "3#10#100#2048#Done#Sim Alpha");
  EXPECT_EQ(log, "line one\r\nline two");
}

TEST_F(ExportRunTest, SelectionOnlyWritesTheSelectedAndLeavesTheSetUnsaved) {
  list.Items(1)->SetSelected(true);
  const std::string file = folder.File("part.twf");
  ASSERT_EQ(Run(SaveOutput::Internal, file, false, false).Status, ExportStatus::Written);
  // The set as a whole is in no file: closing must still ask to save it.
  EXPECT_EQ(list.FileName, "");
  EXPECT_FALSE(list.Saved());
  results::tResultsList back;
  std::string servers, log;
  results::LoadFromFile(back, file, false, servers, log);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Items(0)->Title, "Second");

  const std::string csv = folder.File("part.csv");
  ASSERT_EQ(Run(SaveOutput::Csv, csv, false, false).Status, ExportStatus::Written);
  EXPECT_EQ(Count(ReadAll(csv), "\r\n"), 2);  // header and one result
}

TEST_F(ExportRunTest, CsvAppendAddsNoSecondHeaderAndAMissingFileGetsOne) {
  const std::string file = folder.File("fox.csv");
  ASSERT_EQ(Run(SaveOutput::Csv, file, true).Status, ExportStatus::Written);  // missing file
  ASSERT_EQ(Run(SaveOutput::Csv, file, true).Status, ExportStatus::Written);
  const std::string text = ReadAll(file);
  EXPECT_EQ(Count(text, "URL;Title;Engines;Date;Description"), 1);
  EXPECT_EQ(Count(text, "\"http://a.lan/1\";"), 2);
  // Overwrite replaces what was there.
  ASSERT_EQ(Run(SaveOutput::Csv, file).Status, ExportStatus::Written);
  EXPECT_EQ(Count(ReadAll(file), "\"http://a.lan/1\";"), 1);
}

TEST_F(ExportRunTest, HtmlAndJsonReplaceTheFile) {
  const std::string html = folder.File("fox.htm");
  WriteAll(html, "old page that must go");
  ASSERT_EQ(Run(SaveOutput::Html, html).Status, ExportStatus::Written);
  const std::string page = ReadAll(html);
  EXPECT_EQ(page.find("old page"), std::string::npos);
  EXPECT_NE(page.find("Fox &amp; &lt;b&gt;friends&lt;/b&gt;"), std::string::npos);
  const std::string json = folder.File("fox.json");
  WriteAll(json, "{}");
  ASSERT_EQ(Run(SaveOutput::Json, json).Status, ExportStatus::Written);
  EXPECT_EQ(Count(ReadAll(json), "\"url\""), 3);
}

// The page says which category was searched by the name its user knows, not the key the set
// stores ("search in 10" told a reader nothing); without a name it falls back on the key.
TEST_F(ExportRunTest, HtmlPageNamesTheCategorySearched) {
  ExportRequest request;
  request.Output = SaveOutput::Html;
  request.CategoryName = "Science & Nature";
  EXPECT_NE(ExportText(list, request).find("from search in Science &amp; Nature by"),
            std::string::npos);
  request.Target = folder.File("named.htm");
  ASSERT_EQ(RunExport(list, request).Status, ExportStatus::Written);
  EXPECT_NE(ReadAll(request.Target).find("from search in Science &amp; Nature by"),
            std::string::npos);
  request.CategoryName.clear();
  EXPECT_NE(ExportText(list, request).find("from search in 10 by"), std::string::npos);
}

TEST_F(ExportRunTest, AppendingToAFileThatIsNoResultSetChangesNothing) {
  const std::string file = folder.File("notes.twf");
  WriteAll(file, "just some notes");
  const ExportOutcome outcome = Run(SaveOutput::Internal, file, true);
  EXPECT_EQ(outcome.Status, ExportStatus::Failed);
  EXPECT_EQ(outcome.Reason, "Bad file format");
  EXPECT_EQ(ReadAll(file), "just some notes");
}

TEST_F(ExportRunTest, ReadOnlyFolderKeepsThePreviousFileAndTheListAsTheyWere) {
  const std::filesystem::path locked = folder.Path() / "locked";
  std::filesystem::create_directory(locked);
  const std::string existing = (locked / "old.twf").string();
  WriteAll(existing, "previous content");
  ::chmod(folder.Path().c_str(), 0755);
  ::chmod(locked.c_str(), 0555);
  list.FileName = "/elsewhere/own.twf";
  list.SetSaved(false);
  ExportOutcome replaced, created, shortcuts;
  {
    AsUnprivilegedUser user;
    ASSERT_TRUE(user.Ok());
    replaced = Run(SaveOutput::Internal, existing);
    created = Run(SaveOutput::Csv, (locked / "new.csv").string());
    shortcuts = Run(SaveOutput::Favorites, locked.string());
  }
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(replaced.Status, ExportStatus::CannotReplace);
  EXPECT_FALSE(replaced.Reason.empty());
  EXPECT_EQ(ReadAll(existing), "previous content");
  EXPECT_EQ(list.FileName, "/elsewhere/own.twf");
  EXPECT_FALSE(list.Saved());
  EXPECT_EQ(created.Status, ExportStatus::CannotCreate);
  EXPECT_FALSE(std::filesystem::exists(locked / "new.csv"));
  // The shortcut writer passes over files it cannot write; the folder is checked first so
  // that the export does not report success with nothing written.
  EXPECT_EQ(shortcuts.Status, ExportStatus::CannotCreate);
}

TEST_F(ExportRunTest, ShortcutsOnePerResult) {
  ASSERT_EQ(Run(SaveOutput::Favorites, folder.Path().string()).Status, ExportStatus::Written);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"Fox & bfriendsb.url", "Second.url", "Third.url"}));
}

// Fault mended: after the user deleted a result and black-listed a domain, every export
// wrote the removed results too, and the catalogue counted them. The exports write the rows
// the view shows, in its order; the result-set file keeps every result with its mark; the
// catalogue counts the results not deleted.
TEST_F(ExportRunTest, ExportsWriteTheShownRowsAfterDeletingAndBlackListing) {
  AddResult(list, {"Fourth", {"http://www.d.lan/4"}});
  AddResult(list, {"Fifth", {"http://d.lan/5"}});
  AddResult(list, {"Sixth", {"http://f.lan/6"}});
  list.Items(1)->SetSelected(true);  // Second
  list.DeleteSelected(false);
  list.AddBlack("*.d.lan", true, false);
  list.DeleteMatching("*.d.lan");
  ASSERT_EQ(list.DeletedCount(), 3);
  // The view sorted its rows: Sixth, Third, Fox; it no longer holds the deleted ones.
  const std::vector<const results::tUrlResult *> rows = {list.Items(5), list.Items(2),
                                                         list.Items(0)};
  const std::vector<std::string> shown = {"http://f.lan/6", "http://c.lan/3", "http://a.lan/1"};

  const struct {
    SaveOutput output;
    const char *file;
    const char *before;  // what stands before each written address
  } cases[] = {
      {SaveOutput::Html, "fox.htm", "<DT><a href=\""},
      {SaveOutput::Csv, "fox.csv", "\n\""},
      {SaveOutput::Json, "fox.json", "\"url\":\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    ExportRequest request;
    request.Output = c.output;
    request.Target = folder.File(c.file);
    request.ViewOrder = rows;
    ASSERT_EQ(RunExport(list, request).Status, ExportStatus::Written);
    const std::string text = ReadAll(request.Target);
    std::vector<std::string> written;
    for (std::size_t at = text.find(c.before); at != std::string::npos;
         at = text.find(c.before, at + 1)) {
      const std::size_t start = at + std::strlen(c.before);
      written.push_back(text.substr(start, text.find('"', start) - start));
    }
    EXPECT_EQ(written, shown) << text;
  }

  const std::string favorites = folder.File("favorites");
  std::filesystem::create_directory(favorites);
  ExportRequest shortcuts;
  shortcuts.Output = SaveOutput::Favorites;
  shortcuts.Target = favorites;
  shortcuts.ViewOrder = rows;
  ASSERT_EQ(RunExport(list, shortcuts).Status, ExportStatus::Written);
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(favorites))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Fox & bfriendsb.url", "Sixth.url", "Third.url"}));

  const std::string file = folder.File("fox.twf");
  ASSERT_EQ(Run(SaveOutput::Internal, file).Status, ExportStatus::Written);
  results::tResultsList back;
  std::string servers, log;
  results::LoadFromFile(back, file, false, servers, log);
  EXPECT_EQ(back.Count(), 6);
  EXPECT_EQ(back.DeletedCount(), 3);
  ScratchStore store;
  results::tUPResultsList catalogue(store.Store());
  ASSERT_TRUE(RecordSavedSet(catalogue, list, file));
  catalogue.LoadItems();
  ASSERT_NE(catalogue.FindItem(file), nullptr);
  EXPECT_EQ(catalogue.FindItem(file)->Count, 3);
}

TEST_F(ExportRunTest, CatalogueItemTakesTheFactsOfTheSetTheFileNowHolds) {
  ScratchStore store;
  results::tUPResultsList catalogue(store.Store());
  const std::string file = folder.File("fox.twf");
  ASSERT_EQ(Run(SaveOutput::Internal, file).Status, ExportStatus::Written);
  // An item from an earlier save of another search under the same name.
  results::tUPResult &stale = catalogue.FindOrAddItem(file);
  stale.Count = 1;
  stale.Keywords = "old";
  catalogue.SaveItem(stale);

  ASSERT_TRUE(RecordSavedSet(catalogue, list, file));
  catalogue.LoadItems();
  const results::tUPResult *item = catalogue.FindItem(file);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Count, 3);
  EXPECT_EQ(item->Keywords, "red fox");
  EXPECT_EQ(item->Category, "10");
  EXPECT_DOUBLE_EQ(item->Date, 45000.5);

  // After an append the file holds more than the list: the facts come from the file.
  results::tResultsList other;
  AddResult(other, {"Fourth", {"http://d.lan/4"}});
  ExportRequest append;
  append.Target = file;
  append.Append = true;
  ASSERT_EQ(RunExport(other, append).Status, ExportStatus::Written);
  ASSERT_TRUE(RecordSavedSet(catalogue, other, file));
  catalogue.LoadItems();
  EXPECT_EQ(catalogue.FindItem(file)->Count, 4);
}

}  // namespace
}  // namespace trawler::presenter
