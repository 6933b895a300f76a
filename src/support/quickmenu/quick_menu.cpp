/*
 * Keeps the quick-menu templates in step with a menu. Each template is a subkey of RegRootPath:
 * its default value is the title, and its "Category" and "Index" values hold the rest. Reload
 * reads every subkey into a tQMItem, sorts by FSortType and adds one menu item per template. A
 * click is routed back by key path, through FindByKey, to OnClickMenu. tQMItem setters write each
 * change straight to the template's key, and AddTemplate and DeleteTemplate change the registry
 * and the list together without a full reload.
 */
#include "support/quickmenu/quick_menu.h"

#include <algorithm>
#include <unordered_set>

#include "support/text/case_folding.h"
#include "support/text/integer_text.h"

namespace trawler::quickmenu {

using platform::RegKey;

namespace {
constexpr std::string_view kCategoryValue = "Category";
constexpr std::string_view kIndexValue = "Index";
}  // namespace

std::string QMCaption(const std::string& title, const std::string& category) {
  return title + " (" + category + ")";
}

// ---- tQMItem

bool tQMItem::ReadFromKey() {
  RegKey key(FOwner->Store());
  if (!key.OpenKeyReadOnly(FKeyPath)) return false;
  std::optional<std::string> category = key.ReadString(kCategoryValue);
  // Without a "Category" value, the key is not a template. A missing title reads as empty, and a
  // missing index reads as -1.
  if (!category) return false;
  FCategory = std::move(*category);
  FTitle = key.ReadString("").value_or("");
  FIndex = key.ReadInteger(kIndexValue).value_or(-1);
  return true;
}

void tQMItem::SetTitle(const std::string& title) {
  // Only the caption changes; the item keeps its place until the next Reload sorts again.
  FTitle = title;
  RegKey key(FOwner->Store());
  if (key.OpenKeyReadOnly(FKeyPath)) key.WriteString("", title);
  // The caption keeps the form the menu was built with, category included.
  if (FMenuItem != 0 && FOwner->ParentMenuItem != nullptr)
    FOwner->ParentMenuItem->SetItemCaption(FMenuItem, QMCaption(FTitle, FCategory));
}

void tQMItem::SetCategory(const std::string& category) {
  FCategory = category;
  RegKey key(FOwner->Store());
  // The menu caption is not rebuilt here, so it shows the old category until the next Reload.
  if (key.OpenKeyReadOnly(FKeyPath)) key.WriteString(kCategoryValue, category);
}

// ---- tQMList

tQMList::tQMList(platform::RegistryStore& store) : FStore(store) {}

tQMList::~tQMList() = default;

void tQMList::SetSortType(TQMSortType type) {
  FSortType = type;
  Reload();
}

tQMItem* tQMList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(index)].get();
}

int tQMList::IndexOf(const tQMItem* item) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == item) return i;
  return -1;
}

void tQMList::Reload() {
  // Items and menu entries are rebuilt from scratch, so every earlier tQMItem pointer becomes
  // invalid.
  FItems.clear();
  if (ParentMenuItem != nullptr) ParentMenuItem->ClearItems();
  std::vector<std::string> names;
  {
    RegKey key(FStore);
    if (key.OpenKeyReadOnly(RegRootPath)) names = key.GetKeyNames();
  }
  for (const std::string& name : names) {
    auto item = std::unique_ptr<tQMItem>(new tQMItem(*this, RegRootPath + "\\" + name));
    // Subkeys that fail ReadFromKey stay in the registry but are not listed.
    if (item->ReadFromKey()) FItems.push_back(std::move(item));
  }
  Sort();
  BuildMenu();
}

void tQMList::Sort() {
  // Stable, so templates that compare equal keep the registry's order.
  if (FSortType == qmsCategory) {
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
      // Categories compare as numbers, so "10" sorts after "9", and text that is not a number
      // sorts as 0.
      return text::IntOfText(a->Category(), 0) < text::IntOfText(b->Category(), 0);
    });
  } else {
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
      return text::CompareTextIgnoreCase(a->Title(), b->Title()) < 0;
    });
  }
}

void tQMList::BuildMenu() {
  for (int i = 0; i < Count(); ++i) AddMenuItem(*Items(i), i);
}

void tQMList::AddMenuItem(tQMItem& item, int position) {
  if (ParentMenuItem == nullptr) return;
  // A new column starts every ItemsInMenu entries. With a value of 10, positions 10, 20 and so on
  // start columns; with 0, no new column ever starts.
  const bool newColumn = ItemsInMenu > 0 && position > 0 && position % ItemsInMenu == 0;
  // The callback holds the key path, not the item. A click on an entry whose item is gone finds
  // nothing and does nothing.
  item.FMenuItem = ParentMenuItem->AddItem(QMCaption(item.Title(), item.Category()), newColumn,
                                           [this, key = item.KeyPath()] { Clicked(key); });
}

void tQMList::Clicked(const std::string& keyPath) {
  tQMItem* item = FindByKey(keyPath);
  if (item != nullptr && OnClickMenu) OnClickMenu(*item);
}

tQMItem* tQMList::AddTemplate(const std::string& title) {
  std::unordered_set<std::string> taken;
  RegKey key(FStore);
  if (key.OpenKeyReadOnly(RegRootPath))
    for (const std::string& name : key.GetKeyNames()) taken.insert(name);
  key.CloseKey();
  // This picks the lowest free decimal name: with "0", "1" and "3" taken, it picks "2".
  int number = 0;
  while (taken.count(std::to_string(number)) != 0) ++number;
  const std::string keyPath = RegRootPath + "\\" + std::to_string(number);

  {
    // The template appears whole or not at all.
    platform::RegistryBatch batch(FStore);
    if (!key.OpenKey(keyPath, true)) return nullptr;
    key.WriteString(kCategoryValue, "0");
    key.WriteString("", title);
    // Index records the count before the new item is added, which is its position at the end.
    key.WriteInteger(kIndexValue, Count());
    key.CloseKey();
    batch.Commit();
  }
  auto item = std::unique_ptr<tQMItem>(new tQMItem(*this, keyPath));
  // The new key is read back through the normal path, and a key that does not read as a template
  // is removed again.
  if (!item->ReadFromKey()) {
    key.DeleteKey(keyPath);
    return nullptr;
  }
  FItems.push_back(std::move(item));
  // The new item is appended at the end without sorting; the next Reload puts it in order.
  AddMenuItem(*FItems.back(), Count() - 1);
  return FItems.back().get();
}

bool tQMList::MakeUniqueTitle(std::string& title) const {
  if (FindTemplate(title) == nullptr) return true;
  for (int n = 1; n <= kUniqueTitleTries; ++n) {
    // If "Report" is taken, this tries "Report 1", "Report 2" and so on, up to kUniqueTitleTries.
    // If all are taken, title is left unchanged.
    std::string candidate = title + " " + std::to_string(n);
    if (FindTemplate(candidate) == nullptr) {
      title = std::move(candidate);
      return true;
    }
  }
  return false;
}

void tQMList::DeleteTemplate(tQMItem* item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  if (item->MenuItem() != 0 && ParentMenuItem != nullptr)
    ParentMenuItem->RemoveItem(item->MenuItem());
  // The key path is copied before erase destroys the object that item points to.
  const std::string keyPath = item->KeyPath();
  FItems.erase(FItems.begin() + index);
  RegKey key(FStore);
  key.DeleteKey(keyPath);
}

tQMItem* tQMList::FindTemplate(const std::string& title) const {
  // Titles must match exactly, case included, unlike key paths in FindByKey.
  for (const auto& item : FItems)
    if (item->Title() == title) return item.get();
  return nullptr;
}

tQMItem* tQMList::FindByKey(const std::string& keyPath) const {
  for (const auto& item : FItems)
    if (text::SameTextIgnoreCase(item->KeyPath(), keyPath)) return item.get();
  return nullptr;
}

}  // namespace trawler::quickmenu
