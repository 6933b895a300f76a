// The black lists: which addresses they make black, adding and moving
// entries, deleting matching results, and keeping the permanent list in a
// real registry store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/registry.h"
#include "results/black_matcher.h"
#include "results/results_list.h"
#include "results_fixture.h"
#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace trawler::results {
namespace {

namespace fs = std::filesystem;
using testing::ExpectCountsMatchMarks;
using testing::Hit;
using testing::VisibleUrls;

// ---- What is black

struct BlackCase {
  // One row: the text added as a black-list entry, whether that entry is checked, an address to
  // test, and whether IsBlack must call that address black.
  const char* entry;
  bool checked;
  const char* url;
  bool black;
};

class IsBlack : public ::testing::TestWithParam<BlackCase> {};

// Each case runs twice, once on the permanent list and once on the temporary one, so both lists
// must match in the same way.
TEST_P(IsBlack, MatchesPrefixesAndHostMasks) {
  const BlackCase& c = GetParam();
  for (bool permanent : {true, false}) {
    // A fresh list for each pass, so the entry added in the permanent pass cannot make the
    // temporary pass succeed.
    tResultsList list;
    list.AddBlack(c.entry, c.checked, permanent);
    EXPECT_EQ(list.IsBlack(c.url), c.black)
        << c.entry << " / " << c.url << (permanent ? " (permanent)" : " (temporary)");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsBlack,
    ::testing::Values(BlackCase{"h://a.lan/x", true, "H://A.lan/x/y.html", true},
                      BlackCase{"h://a.lan/x", true, "h://a.lan/y", false},
                      BlackCase{"H://A.LAN/X", true, "h://a.lan/x/y.html", true},
                      BlackCase{"h://a.lan/x", false, "h://a.lan/x/y.html", false},
                      BlackCase{"h://a.lan/x", true, "h://user:pw@a.lan:81/x/y?q=1", true},
                      BlackCase{"h://a.lan/x?q", true, "h://a.lan/x?q=1",
                                false},  // the query is dropped
                      BlackCase{"h://a.lan/x/y.html/more", true, "h://a.lan/x/y.html", false},
                      BlackCase{"*.a.lan", true, "h://w.a.lan/p", true},
                      BlackCase{"*.a.lan", true, "h://a.lan/", true},
                      BlackCase{"*.a.lan", true, "h://bada.lan/", false},
                      BlackCase{"*.A.LAN", true, "h://W.a.lan:81/p?x", true},
                      BlackCase{"*.a.lan", false, "h://w.a.lan/p", false},
                      BlackCase{"a.lan", true, "h://user@a.lan:81/p?q", true},
                      BlackCase{"a.lan", true, "h://WWW.a.lan/p", true},
                      BlackCase{"a.lan", true, "h://w.a.lan/p", false},
                      BlackCase{"w.*", true, "h://w.a.lan/p", true},
                      BlackCase{"w.*", true, "h://x.a.lan/p", false},
                      BlackCase{"ä.lan", true, "h://Ä.LAN/p", true}));

// The indexed test must agree with trying every checked entry in turn.
bool BlackOneByOne(const std::vector<std::pair<std::string, bool>>& entries,
                   const std::string& url) {
  // The address is normalised and lowered once. Each prefix entry is then lowered before it is
  // compared.
  const std::string u = text::LowerText(text::NormalizeUrl(url, true));
  for (const auto& [entry, checked] : entries) {
    if (!checked) continue;
    // Any entry holding "://" is an address prefix. Every other entry goes to HostMatchesMask
    // exactly as written.
    if (entry.find("://") != std::string::npos) {
      const std::string e = text::LowerText(entry);
      if (u.compare(0, e.size(), e) == 0 && u.size() >= e.size()) return true;
    } else if (text::HostMatchesMask(entry, u)) {
      return true;
    }
  }
  // Gives false when no checked entry matches, and for an empty entry list.
  return false;
}

TEST(BlackMatcher, AgreesWithTryingEveryEntry) {
  // The entries cover prefixes, masks with a leading or trailing star, unchecked entries, capitals
  // in both kinds, and a mask with a port.
  const std::vector<std::pair<std::string, bool>> entries = {
      {"h://a.lan/x", true}, {"*.b.lan", true}, {"c.lan", true},   {"d.*", true},
      {"x*.e.lan", true},    {"*.", false},     {"*.f.*", true},   {"h://g.lan", false},
      {"H://I.lan/", true},  {"*.J.LAN", true}, {"k.lan:81", true}};
  const std::vector<std::string> urls = {"h://a.lan/x",
                                         "h://a.lan/xyz",
                                         "h://a.lan/",
                                         "h://q.b.lan/",
                                         "h://b.lan",
                                         "h://bb.lan/",
                                         "h://c.lan/p",
                                         "h://w.c.lan/",
                                         "h://d.x.lan/",
                                         "h://dd.lan/",
                                         "h://e.lan/",
                                         "h://w.e.lan/",
                                         "h://f.lan/",
                                         "h://q.f.x/",
                                         "h://g.lan/",
                                         "h://i.lan/a",
                                         "h://I.LAN/",
                                         "h://w.j.lan/",
                                         "h://k.lan:81/",
                                         "h://k.lan/",
                                         "a.lan",
                                         "",
                                         "h://u@www.c.lan:1/",
                                         "h://WWW.WWW.c.lan/"};
  tUrlList list;
  for (const auto& [entry, checked] : entries) list.Add(entry, checked);
  BlackMatcher matcher;
  // Build receives the already filled list, and only then is Matches called.
  matcher.Build({&list});
  for (const std::string& url : urls)
    EXPECT_EQ(matcher.Matches(url), BlackOneByOne(entries, url)) << url;
}

// ---- Adding and moving entries

TEST(AddBlack, PermanentAddMovesTheTemporaryEntry) {
  tResultsList list;
  // AddBlack returns a reference to the stored item, so its address can be compared later.
  tUrlItem& temporary = list.AddBlack("h://a.lan/x", false, false);
  ASSERT_EQ(list.TemporaryCount(), 1);

  // The text differs from the temporary entry only in letter case, yet that entry is found, not
  // duplicated.
  tUrlItem& added = list.AddBlack("H://A.LAN/X", true, true);

  // The two references must name the same object. This proves the item was moved into the
  // permanent list rather than copied, and that it takes the new spelling and checked state.
  EXPECT_EQ(&added, &temporary) << "the same entry, moved";
  EXPECT_EQ(list.TemporaryCount(), 0);
  EXPECT_EQ(list.PermanentCount(), 1);
  EXPECT_EQ(added.Owner(), &list.PermanentBlackList());
  EXPECT_EQ(added.Url(), "H://A.LAN/X");
  EXPECT_TRUE(added.Checked());
}

// In the opposite direction, a temporary add of an entry that is already permanent changes the
// entry in place. It stays permanent and takes the unchecked state.
TEST(AddBlack, TemporaryAddUpdatesThePermanentEntryWhereItIs) {
  tResultsList list;
  list.AddBlack("*.a.lan", true, true);

  tUrlItem& added = list.AddBlack("*.A.lan", false, false);

  EXPECT_EQ(list.TemporaryCount(), 0);
  EXPECT_EQ(list.PermanentCount(), 1);
  EXPECT_EQ(added.Owner(), &list.PermanentBlackList());
  EXPECT_FALSE(added.Checked());
  // The second argument picks the temporary list when true and the permanent list when false. The
  // lookup ignores letter case, so "*.a.LAN" finds the permanent entry.
  EXPECT_EQ(list.FindBlackItem("*.a.LAN", false), &added);
  EXPECT_EQ(list.FindBlackItem("*.a.lan", true), nullptr);
}

// FindBlack returns an index inside the chosen list and compares exactly. Its third argument is an
// index to pass over, with -1 meaning none.
TEST(BlackLists, FindBlackComparesExactlyAndSkipsTheException) {
  tResultsList list;
  list.AddBlack("a.lan", true, true);
  list.AddBlack("b.lan", true, true);
  list.AddBlack("c.lan", true, false);

  EXPECT_EQ(list.FindBlack("b.lan", false, -1), 1);
  EXPECT_EQ(list.FindBlack("B.lan", false, -1), -1);
  // Index 1 is the exception, so "b.lan", which sits at index 1, is not reported.
  EXPECT_EQ(list.FindBlack("b.lan", false, 1), -1);
  // "c.lan" is only in the temporary list, so searching the permanent list misses it.
  EXPECT_EQ(list.FindBlack("c.lan", false, -1), -1);
  EXPECT_EQ(list.FindBlack("c.lan", true, -1), 0);
}

TEST(BlackLists, ShowSortAndMove) {
  tResultsList list;
  int clears = 0, updates = 0;
  const trawler::event::Subscription listen1 =
      list.OnBlackListClear.Subscribe([&](tResultsList&) { ++clears; });
  const trawler::event::Subscription listen2 =
      list.OnBlackListUpdate.Subscribe([&](tResultsList&) { ++updates; });
  list.AddBlack("b.lan", true, false);
  list.AddBlack("C.lan", true, false);
  list.AddBlack("a.lan", true, false);

  // Showing the temporary list fires one clear event and one update event. BlackList and
  // BlackCount then refer to the shown list.
  list.ShowBlackList(false);
  EXPECT_EQ(&list.BlackList(), &list.TemporaryBlackList());
  EXPECT_EQ(list.BlackCount(), 3);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(updates, 1);

  // Ascending order ignores letter case, so "C.lan" sorts after "b.lan".
  list.SortBlackList(true);
  EXPECT_EQ(list.BlackItems(0)->Url(), "a.lan");
  EXPECT_EQ(list.BlackItems(1)->Url(), "b.lan");
  EXPECT_EQ(list.BlackItems(2)->Url(), "C.lan");
  list.SortBlackList(false);
  EXPECT_EQ(list.BlackItems(0)->Url(), "C.lan");

  // The first shown item after the descending sort is "C.lan". Moving it leaves two temporary
  // entries and one permanent entry.
  list.MoveToPermanent(*list.BlackItems(0));
  EXPECT_EQ(list.TemporaryCount(), 2);
  ASSERT_EQ(list.PermanentCount(), 1);
  EXPECT_EQ(list.PermanentBlackList().Items(0)->Url(), "C.lan");

  // Clears both lists, so nothing is black afterwards.
  list.ClearBlackLists();
  EXPECT_EQ(list.TemporaryCount() + list.PermanentCount(), 0);
  EXPECT_FALSE(list.IsBlack("h://a.lan/"));
}

// ---- Deleting matching results

class DeleteMatchingTest : public ::testing::Test {
 protected:
  // Declared before the list, so the rows are destroyed after the list.
  testing::RowKeeper rows;
  tResultsList list;

  void SetUp() override {
    for (const char* url :
         {"h://a.lan/x/1", "h://A.LAN/x/2?q", "h://a.lan/y", "h://w.b.lan/", "h://b.lan:81/z"})
      list.AddHit(Hit(url), false);
    rows.BindVisible(list);
  }
};

TEST_F(DeleteMatchingTest, PrefixWithCapitalsMarksMatchingResultsDeleted) {
  // The prefix in capitals still matches both results under "a.lan/x". Those results stay in the
  // list, so Count remains 5, and are only marked deleted.
  list.DeleteMatching("H://A.lan/x");

  EXPECT_EQ(VisibleUrls(list),
            (std::vector<std::string>{"h://a.lan/y", "h://w.b.lan/", "h://b.lan:81/z"}));
  EXPECT_EQ(list.DeletedCount(), 2);
  EXPECT_EQ(list.Count(), 5);
  ExpectCountsMatchMarks(list);
}

TEST_F(DeleteMatchingTest, HostMaskIgnoresPort) {
  // The mask covers b.lan itself on port 81 as well as w.b.lan.
  list.DeleteMatching("*.b.lan");

  EXPECT_EQ(VisibleUrls(list),
            (std::vector<std::string>{"h://a.lan/x/1", "h://A.LAN/x/2?q", "h://a.lan/y"}));
  ExpectCountsMatchMarks(list);
}

TEST_F(DeleteMatchingTest, InDeletedViewFreesMatchingDeletedResults) {
  // All three a.lan results are marked deleted first.
  list.DeleteMatching("h://a.lan/");
  ASSERT_EQ(list.DeletedCount(), 3);
  // The rows are bound again after switching to the deleted view.
  list.SetViewMode(vmDeleted);
  rows.BindVisible(list);

  // In the deleted view, the same call frees the matching results instead of marking them. Count
  // drops from 5 to 3, and only "a.lan/y" is left to show.
  list.DeleteMatching("h://a.lan/x");

  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(VisibleUrls(list), (std::vector<std::string>{"h://a.lan/y"}));
  ExpectCountsMatchMarks(list);
}

TEST_F(DeleteMatchingTest, ApplyBlackListUsesCheckedEntriesOfTheShownList) {
  list.AddBlack("h://a.lan/x", true, false);
  list.AddBlack("b.lan", false, false);
  list.AddBlack("*.b.lan", true, true);  // not the list shown
  list.ShowBlackList(false);
  bool updated = false;
  const trawler::event::Subscription listen3 =
      list.OnUpdate.Subscribe([&](tResultsList&) { updated = true; });

  list.ApplyBlackList();

  EXPECT_EQ(VisibleUrls(list),
            (std::vector<std::string>{"h://a.lan/y", "h://w.b.lan/", "h://b.lan:81/z"}));
  EXPECT_FALSE(updated);
  ExpectCountsMatchMarks(list);
}

// ---- The permanent list in the registry

class StoredBlackList : public ::testing::Test {
 protected:
  // A fresh directory for each test holds the registry files that the store opens.
  fs::path dir;
  std::unique_ptr<platform::RegistryStore> store;

  void SetUp() override {
    // mkdtemp replaces the XXXXXX in the writable buffer in place. A null result fails SetUp.
    std::string pattern = (fs::temp_directory_path() / "trawler-black-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store = std::make_unique<platform::RegistryStore>(dir);
  }
  void TearDown() override {
    // The store is released before its directory is removed.
    store.reset();
    fs::remove_all(dir);
  }

  // What a second store - another connection, as after a crash and a
  // restart - finds in the registry.
  std::vector<std::pair<std::string, bool>> Stored() {
    // A second store on the same directory, read into a list of its own, shows only what has
    // reached the files. The result is each permanent entry's address and checked state, in order.
    platform::RegistryStore other(dir);
    tResultsList reader;
    reader.LoadBlackList(other);
    std::vector<std::pair<std::string, bool>> entries;
    for (int i = 0; i < reader.PermanentCount(); ++i)
      entries.emplace_back(reader.PermanentBlackList().Items(i)->Url(),
                           reader.PermanentBlackList().Items(i)->Checked());
    return entries;
  }

  std::vector<std::string> SubkeyNames() {
    platform::RegKey key(*store);
    // Opened with false, unlike the writes in LoadingTwiceGivesTheSameEntries, which pass true. A
    // missing key therefore yields an empty vector.
    if (!key.OpenKey(tResultsList::kBlackListKey, false)) return {};
    return key.GetKeyNames();
  }
};

TEST_F(StoredBlackList, SaveAndLoadRoundTrip) {
  {
    // The list ends with the block, and its end writes the permanent entries.
    tResultsList list;
    list.LoadBlackList(*store);
    list.AddBlack("h://a.lan/x", true, true);
    list.AddBlack("*.b.lan", false, true);
    list.AddBlack("c.lan", true, false);  // temporary: never stored
  }
  EXPECT_EQ(Stored(),
            (std::vector<std::pair<std::string, bool>>{{"h://a.lan/x", true}, {"*.b.lan", false}}));
  platform::RegKey key(*store);
  // Entries are stored under subkeys named by their index, so "\1" holds the second entry,
  // "*.b.lan".
  ASSERT_TRUE(key.OpenKey(std::string(tResultsList::kBlackListKey) + "\\1", false));
  EXPECT_EQ(key.ReadString("url"), "*.b.lan");
  EXPECT_FALSE(key.ValueExists("checked")) << "only checked entries carry the mark";
}

TEST_F(StoredBlackList, EveryChangeIsWrittenAtOnce) {
  // Stored reads through a second store while this list is alive, so each check sees only the
  // writes made at the moment of the change.
  tResultsList list;  // stays alive: nothing relies on the write at the end
  list.LoadBlackList(*store);
  using Entries = std::vector<std::pair<std::string, bool>>;

  list.AddBlack("a.lan", true, true);
  EXPECT_EQ(Stored(), (Entries{{"a.lan", true}}));

  list.AddBlack("b.lan", true, false);
  // Moving an entry into the permanent list writes it out, just as a direct permanent add does.
  list.MoveToPermanent(*list.TemporaryBlackList().Items(0));
  EXPECT_EQ(Stored(), (Entries{{"a.lan", true}, {"b.lan", true}}));

  list.PermanentBlackList().Items(0)->SetChecked(false);
  EXPECT_EQ(Stored(), (Entries{{"a.lan", false}, {"b.lan", true}}));

  list.PermanentBlackList().Items(1)->SetUrl("h://b.lan/edited");
  EXPECT_EQ(Stored(), (Entries{{"a.lan", false}, {"h://b.lan/edited", true}}));

  list.ShowBlackList(true);
  list.SortBlackList(false);
  EXPECT_EQ(Stored(), (Entries{{"h://b.lan/edited", true}, {"a.lan", false}}));

  list.PermanentBlackList().Delete(0);
  EXPECT_EQ(Stored(), (Entries{{"a.lan", false}}));
}

TEST_F(StoredBlackList, RemovingTheMiddleOfThreeLeavesTwoSubkeys) {
  tResultsList list;
  list.LoadBlackList(*store);
  for (const char* url : {"a.lan", "b.lan", "c.lan"}) list.AddBlack(url, true, true);
  ASSERT_EQ(SubkeyNames().size(), 3u);

  // Deleting the middle entry renumbers the subkeys. The store keeps "0" and "1", not "0" and "2".
  list.PermanentBlackList().Delete(1);
  EXPECT_TRUE(list.SaveBlackList());

  EXPECT_EQ(SubkeyNames(), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(Stored(),
            (std::vector<std::pair<std::string, bool>>{{"a.lan", true}, {"c.lan", true}}));
}

TEST_F(StoredBlackList, LoadingTwiceGivesTheSameEntries) {
  {
    platform::RegKey key(*store);
    const std::string base = tResultsList::kBlackListKey.str();
    ASSERT_TRUE(key.OpenKey(base + "\\0", true));
    key.WriteString("url", "a.lan");
    key.WriteInteger("checked", 1);
    ASSERT_TRUE(key.OpenKey(base + "\\1", true));
    key.WriteString("url", "");  // passed over
    ASSERT_TRUE(key.OpenKey(base + "\\2", true));
    key.WriteString("url", "b.lan");
    // Only the integer 1 counts as checked. This string "1" and the integer 2 at subkey 3 both
    // load as unchecked.
    key.WriteString("checked", "1");  // not an integer: dropped, entry unchecked
    ASSERT_TRUE(key.OpenKey(base + "\\3", true));
    key.WriteString("url", "c.lan");
    key.WriteInteger("checked", 2);
  }
  tResultsList list;
  list.LoadBlackList(*store);
  // A second load must not add the entries again.
  list.LoadBlackList(*store);

  ASSERT_EQ(list.PermanentCount(), 3);
  EXPECT_EQ(list.PermanentBlackList().Items(0)->Url(), "a.lan");
  EXPECT_TRUE(list.PermanentBlackList().Items(0)->Checked());
  EXPECT_EQ(list.PermanentBlackList().Items(1)->Url(), "b.lan");
  EXPECT_FALSE(list.PermanentBlackList().Items(1)->Checked());
  EXPECT_FALSE(list.PermanentBlackList().Items(2)->Checked());
  platform::RegKey key(*store);
  ASSERT_TRUE(key.OpenKey(std::string(tResultsList::kBlackListKey) + "\\2", false));
  // Afterwards, subkey 2 holds no checked value.
  EXPECT_FALSE(key.ValueExists("checked"));
  // Only the checked entry, a.lan, makes its addresses black.
  EXPECT_TRUE(list.IsBlack("h://a.lan/"));
  EXPECT_FALSE(list.IsBlack("h://b.lan/"));
}

// A list that never called LoadBlackList neither saves nor writes at its end, so the earlier
// "a.lan" is not overwritten.
TEST_F(StoredBlackList, ListThatNeverLoadedNeverWrites) {
  {
    tResultsList list;
    list.LoadBlackList(*store);
    list.AddBlack("a.lan", true, true);
  }
  {
    tResultsList scratch;  // a list made to append or scan files
    scratch.AddBlack("b.lan", true, true);
    EXPECT_FALSE(scratch.SaveBlackList());
  }
  EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, bool>>{{"a.lan", true}}));
}

TEST_F(StoredBlackList, UnreadableStoreIsNeverWrittenOver) {
  store.reset();
  // The current-user hive file is checked to be this path, so the garbage lands in the file the
  // store reads.
  const fs::path hive = dir / "current_user.db";
  {
    platform::RegistryStore broken(dir);
    ASSERT_EQ(broken.HiveFile(platform::Hive::CurrentUser), hive);
  }
  // The file is replaced with plain text, so the next store cannot read it.
  fs::remove(hive);
  const std::string garbage = "not a database, but the user's file all the same";
  { std::ofstream(hive) << garbage; }
  store = std::make_unique<platform::RegistryStore>(dir);

  {
    tResultsList list;
    list.LoadBlackList(*store);
    list.AddBlack("a.lan", true, true);
    // Saving fails, and at its end the list leaves the file byte for byte as it was.
    EXPECT_FALSE(list.SaveBlackList());
  }

  std::ifstream in(hive);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, garbage);
}

// Two programs on one store, as the window and trawler-cli: each writes only its own
// changes, so what the other added, removed or switched meanwhile stays as it left it.
TEST_F(StoredBlackList, TwoProgramsKeepEachOthersChanges) {
  using Entries = std::vector<std::pair<std::string, bool>>;
  {
    tResultsList seed;
    seed.LoadBlackList(*store);
    for (const char* url : {"keep.lan", "gone.lan", "switch.lan"}) seed.AddBlack(url, true, true);
  }
  // A second store on the same files plays the other program. Each list loads through its own
  // store.
  platform::RegistryStore otherStore(dir);
  tResultsList window, terminal;
  window.LoadBlackList(*store);
  terminal.LoadBlackList(otherStore);

  // The changes from the two lists interleave: adds on both sides, a delete on one and an uncheck
  // on the other.
  terminal.AddBlack("t1.lan", true, true);
  window.AddBlack("w1.lan", false, true);
  terminal.PermanentBlackList().Delete(1);                  // gone.lan
  window.PermanentBlackList().Items(2)->SetChecked(false);  // switch.lan
  terminal.AddBlack("t2.lan", true, true);
  ASSERT_TRUE(window.SaveBlackList());
  ASSERT_TRUE(terminal.SaveBlackList());

  // "gone.lan" is removed and "switch.lan" unchecked. The added entries follow the kept ones in
  // the order they were made, whichever list made them.
  const Entries expected{{"keep.lan", true},
                         {"switch.lan", false},
                         {"t1.lan", true},
                         {"w1.lan", false},
                         {"t2.lan", true}};
  EXPECT_EQ(Stored(), expected);
  // The window re-reads the store and shows the terminal's entries; a removal of its own
  // then keeps them.
  window.ReloadBlackList();
  ASSERT_EQ(window.PermanentCount(), 5);
  window.PermanentBlackList().Delete(0);
  EXPECT_EQ(Stored(), Entries(expected.begin() + 1, expected.end()));
  EXPECT_EQ(SubkeyNames(), (std::vector<std::string>{"0", "1", "2", "3"}));
}

// Entries that twenty short-lived lists add after the window loaded must survive the window's
// write at its end. That write puts the window's own entry after the twenty.
TEST_F(StoredBlackList, ClosingAProgramThatLoadedEarlierKeepsLaterEntries) {
  auto window = std::make_unique<tResultsList>();
  window->LoadBlackList(*store);
  {
    platform::RegistryStore otherStore(dir);
    for (int i = 0; i < 20; ++i) {
      tResultsList terminal;
      terminal.LoadBlackList(otherStore);
      terminal.AddBlack("h" + std::to_string(i) + ".lan", true, true);
    }
  }
  window->AddBlack("from-window.lan", true, true);
  window.reset();  // writes at its end, as at the window's close
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 21u);
  EXPECT_EQ(stored.front().first, "h0.lan");
  EXPECT_EQ(stored.back().first, "from-window.lan");
}

}  // namespace
}  // namespace trawler::results
