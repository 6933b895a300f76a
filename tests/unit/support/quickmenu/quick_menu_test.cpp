/*
 * Tests the quick-search template list against a scratch registry store. Templates are stored as
 * numbered subkeys under the root path, and the tests check that they load in title or category
 * order and show up in a recording menu split into columns. They also check that adding, renaming,
 * recategorising and deleting a template write through to the store. RecordingMenu stands in for
 * the window menu: the list calls its clear, add, caption and remove overrides, and the tests read
 * back captions, column breaks and the saved click callbacks. Each test writes templates with
 * WriteTemplate and then calls Reload before inspecting the list, because WriteTemplate writes to
 * the store directly and not through the list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/quickmenu/quick_menu.h"
#include "testlib/scratch_store.h"

namespace trawler::quickmenu {
namespace {

using platform::RegKey;

// The root as a plain string, so child paths can be built by appending a backslash and the key
// number, as in kRoot + "\\2".
const std::string kRoot = tQMList::kMainRegRootPath.str();

// A menu that records its items the way a window would show them.
class RecordingMenu : public tQMMenu {
 public:
  // One shown menu entry, including the click callback the list passed in, so a test can invoke it
  // later as a user click would.
  struct Item {
    int id;
    std::string caption;
    bool newColumn;
    std::function<void()> click;
  };
  std::vector<Item> items;

  void ClearItems() override { items.clear(); }
  int AddItem(const std::string& caption, bool newColumn, std::function<void()> onClick) override {
    // Ids start at 1 and are never reused, so an id taken from a removed item cannot match a later
    // item.
    items.push_back({++lastId, caption, newColumn, std::move(onClick)});
    return lastId;
  }
  void SetItemCaption(int id, const std::string& caption) override { Find(id).caption = caption; }
  void RemoveItem(int id) override {
    std::erase_if(items, [id](const Item& item) { return item.id == id; });
  }
  Item& Find(int id) {
    for (Item& item : items)
      if (item.id == id) return item;
    // Throwing on an unknown id makes a caption update aimed at an item that is no longer in the
    // menu fail the test, instead of being ignored.
    throw std::out_of_range("no menu item " + std::to_string(id));
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const Item& item : items) captions.push_back(item.caption);
    return captions;
  }
  // Items per column, as a menu with bar breaks shows them.
  std::vector<int> Columns() const {
    std::vector<int> columns;
    for (const Item& item : items) {
      // A new column starts at the first item and at every item flagged newColumn. For example, 60
      // items with breaks before the 26th and 51st give {25, 25, 10}.
      if (columns.empty() || item.newColumn) columns.push_back(0);
      ++columns.back();
    }
    return columns;
  }

 private:
  int lastId = 0;
};

// A template is a subkey named by its number; its unnamed value holds the title. A null category
// leaves the Category value out, and the first test shows that such a template is not loaded.
// ASSERT_TRUE inside this void helper only returns from the helper.
void WriteTemplate(platform::RegistryStore& store, const std::string& number,
                   const std::string& title, const char* category) {
  RegKey key(store);
  ASSERT_TRUE(key.OpenKey(kRoot + "\\" + number, true));
  key.WriteString("", title);
  if (category != nullptr) key.WriteString("Category", category);
}

class QuickMenuTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so scratch exists before list is built from its
  // store.
  QuickMenuTest() : list(scratch.Store()) {
    list.ParentMenuItem = &menu;
    list.RegRootPath = kRoot;
    list.ItemsInMenu = 25;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (int i = 0; i < list.Count(); ++i) titles.push_back(list.Items(i)->Title());
    return titles;
  }

  ScratchStore scratch;
  RecordingMenu menu;
  tQMList list;
};

TEST_F(QuickMenuTest, TemplatesAreSortedByTitleOrByCategoryNumber) {
  WriteTemplate(scratch.Store(), "0", "beta", "10");
  WriteTemplate(scratch.Store(), "1", "Alpha", "9");
  WriteTemplate(scratch.Store(), "2", "gamma", "x");  // not a number: 0
  WriteTemplate(scratch.Store(), "3", "no category", nullptr);
  list.Reload();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // Captions show the category text as stored, "(x)", even though sorting reads it as 0.
  EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"Alpha (9)", "beta (10)", "gamma (x)"}));
  list.SetSortType(qmsCategory);
  // Category order is numeric: gamma (0), Alpha (9), beta (10). As strings, "10" would sort before
  // "9".
  EXPECT_EQ(Titles(), (std::vector<std::string>{"gamma", "Alpha", "beta"}));
  EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"gamma (x)", "Alpha (9)", "beta (10)"}));
  // Items returns null for an index on either side of the range; the template without a category
  // was not counted.
  EXPECT_EQ(list.Items(3), nullptr);
  EXPECT_EQ(list.Items(-1), nullptr);
}

TEST_F(QuickMenuTest, MenuColumnsHoldItemsInMenuEach) {
  struct Case {
    int itemsInMenu, templates;
    std::vector<int> columns;
  };
  // With ItemsInMenu at 0 or below, no column break is made and all items share one column.
  const Case cases[] = {
      {25, 60, {25, 25, 10}},
      {25, 25, {25}},
      {0, 30, {30}},
      {-1, 3, {3}},
  };
  for (const Case& c : cases) {
    ScratchStore store;
    for (int i = 0; i < c.templates; ++i) WriteTemplate(store.Store(), std::to_string(i), "t", "0");
    tQMList columns(store.Store());
    RecordingMenu shown;
    columns.ParentMenuItem = &shown;
    columns.RegRootPath = kRoot;
    columns.ItemsInMenu = c.itemsInMenu;
    columns.Reload();
    EXPECT_EQ(shown.Columns(), c.columns) << c.itemsInMenu << " " << c.templates;
  }
}

TEST_F(QuickMenuTest, AddTemplateFillsTheFirstGapAndAppendsUnsorted) {
  for (const char* number : {"0", "1", "3"})
    WriteTemplate(scratch.Store(), number, std::string("t") + number, "5");
  list.Reload();
  // The stored numbers are 0, 1 and 3, so the new key takes the first free number, 2. Its Index is
  // 3, the count before adding. It is appended last even though its title would sort first.
  tQMItem* added = list.AddTemplate("aaa first by title");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->KeyPath(), kRoot + "\\2");
  EXPECT_EQ(added->Category(), "0");
  EXPECT_EQ(added->Index(), 3);
  EXPECT_EQ(list.Items(list.Count() - 1), added);
  EXPECT_EQ(menu.Captions().back(), "aaa first by title (0)");

  RegKey key(scratch.Store());
  ASSERT_TRUE(key.OpenKey(kRoot + "\\2", false));
  EXPECT_EQ(key.ReadString(""), "aaa first by title");
  EXPECT_EQ(key.ReadString("Category"), "0");
  EXPECT_EQ(key.ReadInteger("Index"), 3);
}

TEST_F(QuickMenuTest, AddTemplateOnAMissingRootStartsAtZero) {
  // No root key exists yet, so the first free number is 0; AddTemplate creates the key path on its
  // own.
  tQMItem* added = list.AddTemplate("first");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->KeyPath(), kRoot + "\\0");
  EXPECT_EQ(added->Index(), 0);
  list.Reload();
  EXPECT_EQ(Titles(), std::vector<std::string>{"first"});
}

TEST_F(QuickMenuTest, MakeUniqueTitleTriesNumberedTitles) {
  struct Case {
    std::vector<std::string> existing;
    std::string title, expected;
    bool ok;
  };
  std::vector<std::string> full{"b"};
  // full holds "b" and "b 1" through "b 1023", 1024 titles in all. No numbered title is left to
  // try, so MakeUniqueTitle returns false and leaves the title unchanged.
  for (int n = 1; n <= 1023; ++n) full.push_back("b " + std::to_string(n));
  const Case cases[] = {
      {{"a", "a 1"}, "a", "a 2", true},
      {{"A"}, "a", "a", true},  // exact comparison: "a" is free
      {{"x"}, "a", "a", true},
      {full, "b", "b", false},
  };
  for (const Case& c : cases) {
    ScratchStore store;
    for (std::size_t i = 0; i < c.existing.size(); ++i)
      WriteTemplate(store.Store(), std::to_string(i), c.existing[i], "0");
    tQMList titles(store.Store());
    titles.RegRootPath = kRoot;
    titles.Reload();
    std::string title = c.title;
    EXPECT_EQ(titles.MakeUniqueTitle(title), c.ok) << c.title;
    EXPECT_EQ(title, c.expected);
  }
}

TEST_F(QuickMenuTest, DeletingTheFirstTemplateLeavesOtherItemsOpeningTheirOwn) {
  for (const char* number : {"0", "1", "2"})
    WriteTemplate(scratch.Store(), number, std::string("t") + number, "1");
  list.Reload();
  std::vector<std::string> clicked;
  list.OnClickMenu = [&](tQMItem& item) { clicked.push_back(item.Title()); };
  // The click callback is copied before deletion so it can still be called once its menu item is
  // gone.
  auto firstClick = menu.items[0].click;
  list.DeleteTemplate(list.Items(0));
  EXPECT_EQ(menu.Captions(), (std::vector<std::string>{"t1 (1)", "t2 (1)"}));
  // After the first template is removed, the remaining items still report their own templates
  // rather than a shifted neighbour.
  for (const auto& item : menu.items) item.click();
  firstClick();  // a click on the removed template's item does nothing
  EXPECT_EQ(clicked, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_FALSE(RegKey(scratch.Store()).KeyExists(kRoot + "\\0"));
  list.Reload();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"t1", "t2"}));
}

TEST_F(QuickMenuTest, SetTitleAndSetCategoryWriteThroughToTheKey) {
  WriteTemplate(scratch.Store(), "0", "old", "3");
  {
    RegKey key(scratch.Store());
    // A subkey under the template key stands for data stored alongside it; deleting the template
    // has to remove it as well.
    ASSERT_TRUE(key.OpenKey(kRoot + "\\0\\checks", true));  // the selection stored with it
    key.WriteBool("f:site", false);
  }
  list.Reload();
  tQMItem* item = list.Items(0);
  item->SetCategory("61");
  item->SetTitle("new");
  EXPECT_EQ(menu.Captions(), std::vector<std::string>{"new (61)"});
  EXPECT_EQ(list.FindTemplate("new"), item);
  // FindTemplate compares titles exactly, so a case-only difference finds nothing.
  EXPECT_EQ(list.FindTemplate("NEW"), nullptr);
  list.Reload();
  EXPECT_EQ(list.Items(0)->Title(), "new");
  EXPECT_EQ(list.Items(0)->Category(), "61");

  // Deleting takes the stored selection with it.
  list.DeleteTemplate(list.Items(0));
  EXPECT_FALSE(RegKey(scratch.Store()).KeyExists(kRoot + "\\0\\checks"));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(menu.items.empty());
}

TEST_F(QuickMenuTest, TemplateWhoseKeyWasRemovedKeepsItsValuesOnlyInMemory) {
  WriteTemplate(scratch.Store(), "0", "gone", "1");
  list.Reload();
  // The key is deleted behind the list's back. The setters below then change only the in-memory
  // item and do not create the key again.
  ASSERT_TRUE(RegKey(scratch.Store()).DeleteKey(kRoot + "\\0"));
  list.Items(0)->SetTitle("renamed");
  list.Items(0)->SetCategory("2");
  EXPECT_FALSE(RegKey(scratch.Store()).KeyExists(kRoot + "\\0"));
  EXPECT_EQ(list.Items(0)->Title(), "renamed");
}

}  // namespace
}  // namespace trawler::quickmenu
