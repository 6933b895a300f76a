#pragma once
// The Domain Preferences tab beside the Black List: host masks with the factor that the
// score of their pages is multiplied by (above 1 shows them higher, below 1 lower), edited
// in place, with Add (Insert), Delete (Delete) and Refresh on its menu.

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeView;

namespace trawler::platform {
class RegistryStore;
}
namespace trawler::results {
class tResultsList;
}

namespace trawler::ui {

class DomainPreferencesModel;

class DomainPreferencesTab : public QWidget {
  Q_OBJECT
 public:
  DomainPreferencesTab(results::tResultsList &list, platform::RegistryStore &store,
                       QWidget *parent = nullptr);

  QTreeView *View() const { return elvPreferences; }
  QMenu *Menu() const { return miPreferences; }
  // Shows the preferences as the result list holds them now (after a change elsewhere).
  void Fill();
  // Another program may have changed the preferences in the store: they are read again, and
  // the results weighed again when they differ. Quiet: a store that cannot be read keeps them.
  void Reload();

  // A change was stored: the results have new scores.
  std::function<void()> OnChanged;
  // An edit was refused or not stored: the number of the message that says why.
  std::function<void(int message)> OnRefused;

 private:
  void CreateActions();
  void UpdateActions();
  void AddEntry();
  void RemoveSelected();
  void Refresh();
  void SelectRow(int row, int column);

  results::tResultsList &FList;
  platform::RegistryStore &FStore;
  DomainPreferencesModel *FModel = nullptr;
  QTreeView *elvPreferences = nullptr;
  QMenu *miPreferences = nullptr;
  QAction *miAdd = nullptr;
  QAction *miDelete = nullptr;
  QAction *miRefresh = nullptr;
};

}  // namespace trawler::ui
