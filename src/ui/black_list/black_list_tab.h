#pragma once
// The Black List tab: the entries of the permanent or the temporary black list, each with
// its check mark (only checked entries are in force), edited in place, and the commands of
// its menu miBlackList. The tab works on the result list's shown list (BlackList); which
// one it is follows Permanent List / Temporary List.

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;

namespace trawler::results {
class tResultsList;
}

namespace trawler::ui {

class BlackListModel;

struct BlackListActions {
  QAction *N15 = nullptr;  // Permanent List
  QAction *N26 = nullptr;  // Temporary List
  QAction *miClear = nullptr;
  QAction *miSelectAll = nullptr;
  QAction *miDeselectAll = nullptr;
  QAction *miAdd = nullptr;
  QAction *miDelete = nullptr;
  QAction *miLoadFromClipboard = nullptr;
  QAction *miMoveToPermanent = nullptr;
  QAction *miRefresh = nullptr;
  QAction *miApply = nullptr;
};

class BlackListTab : public QWidget {
  Q_OBJECT
 public:
  BlackListTab(results::tResultsList &list, QWidget *parent = nullptr);
  ~BlackListTab() override;

  // Refresh reads the permanent list again from the store; Apply then tells the window.
  std::function<void()> OnRefresh;
  std::function<void()> OnApplied;

  const BlackListActions &Actions() const { return FAct; }
  QMenu *Menu() const { return miBlackList; }
  QTreeView *View() const { return elvBlackList; }

  // FillBlackListView, and the empty view while the lists change.
  void Fill();
  void Empty();
  // The result list is going away (the window closes).
  void Detach();

 private:
  void CreateActions();
  void UpdateActions();
  void ShowList(bool permanent);
  void SetAllChecked(bool checked);
  void AddEntry();
  void RemoveSelected(bool toPermanent);
  void LoadFromClipboard();
  void HeaderClicked(int section);
  QList<int> SelectedRows() const;
  void SelectRow(int row);

  results::tResultsList &FList;
  BlackListModel *FModel = nullptr;
  QTreeView *elvBlackList = nullptr;
  QMenu *miBlackList = nullptr;
  BlackListActions FAct;
  bool FSortAscending = false;  // turned over by each header click
};

}  // namespace trawler::ui
