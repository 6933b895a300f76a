#pragma once
// TfrmMCats: the category manager. One window in which the user picks the category of the
// next search, ticks and orders its sites, switches regions, makes categories of their own
// (name, description, picture), adds sites to categories and keeps quick-search templates.
// Every edit is handed at once to the engine list or the quick menu, which store it; the
// window keeps nothing of its own beyond what it shows.
//
// The main window opens it modally in two ways: for managing, and in choosing mode, where
// it ends with OK when the user picks a category (ChosenCategory).

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "core/engine_report.h"

class QAction;
class QMenu;
class QTreeWidgetItem;

namespace Ui {
class TfrmMCats;
}

namespace trawler::core {
class TEngine;
class TEngineList;
}  // namespace trawler::core
namespace trawler::lang {
class tALanglist;
}
namespace trawler::platform {
class RegistryStore;
}
namespace trawler::quickmenu {
class tQMList;
class tQMItem;
}  // namespace trawler::quickmenu

namespace trawler::ui {

class TfrmSelectImage;
class TfrmSiteProperties;

// What the category manager asks of the window that owns it.
struct CategoryManagerHost {
  std::function<void(const std::string &url)> OpenUrl;
  // The regions were switched: the Regions menu follows.
  std::function<void()> RegionsChanged;
  // Categories were added, renamed, deleted or re-sorted: the Categories menu and the
  // search panel follow.
  std::function<void()> CategoriesChanged;
  // The pictures a category may have.
  std::function<QList<QIcon>()> CategoryPictures;
  // Asks a yes/no question with a warning; true for yes. None: a message box.
  std::function<bool(const QString &text)> Confirm;
  // The site's part in the last search, as the program's search report has it. None: what
  // the engine itself remembers.
  std::function<core::EngineReport(core::TEngine &engine)> ReportFor;
  // Searches a resting site anyway; false when that failed (the host said why). None: the
  // pause is ended in the store.
  std::function<bool(core::TEngine &engine)> ResumeSite;
};

class TfrmMCats : public QDialog {
  Q_OBJECT
 public:
  TfrmMCats(core::TEngineList &engines, quickmenu::tQMList &quickMenu, const lang::tALanglist &lang,
            platform::RegistryStore &store, CategoryManagerHost host, QWidget *parent = nullptr);
  ~TfrmMCats() override;

  // A category key: set before showing; in choosing mode it follows the user's choice.
  std::string ChosenCategory;
  bool ChoosingMode = false;

  // Fills every list from the engine list and the quick menu; also "Refresh".
  void RefreshLists();
  void FillSiteList();
  void FillTemplateList();

  // The key of the selected category row; empty when none.
  std::string SelectedCategory() const;

  // The menus and their commands, for the window tests and the owner.
  QMenu *CategoriesMenu() const { return pm1; }
  QMenu *SitesMenu() const { return pm2; }
  QMenu *TemplatesMenu() const { return pmQuick; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void done(int result) override;
  void showEvent(QShowEvent *event) override;

 private:
  void CreateMenus();
  void FillAddToCategoryMenu();
  void AddSelectedSitesTo(const std::string &key);
  QAction *AddItem(QMenu *menu, const char *name, int tag, const QKeySequence &key = {});
  void CategorySelectionChanged();
  void CategoryEdited(QTreeWidgetItem *item);
  void SiteTicked(QTreeWidgetItem *item);
  void RegionTicked(QTreeWidgetItem *item);
  void SetAllTicks(int how);  // 0 untick, 1 tick, 2 invert
  void SortCategories(int column);
  void SortTemplatesBy(int column);
  void UpdateCategoryCommands();
  void UpdateTemplateCommands();
  void AddCategory();
  void RenameCategory();
  void SelectPicture();
  void DeleteCategory();
  void DeleteSites();
  void OpenSites();
  void ShowProperties();
  void AddTemplate();
  void RenameTemplate();
  void RewriteTemplate();
  void DeleteTemplates();
  void UseTemplate();
  void TemplateEdited(QTreeWidgetItem *item);
  void EditingCategory(bool on);
  void EditingTemplate(bool on);
  core::TEngine *EngineOfRow(const QTreeWidgetItem *row) const;
  quickmenu::tQMItem *TemplateOfRow(const QTreeWidgetItem *row) const;
  QTreeWidgetItem *CategoryRowOf(const std::string &key) const;
  bool DragOverSites(QEvent *event);
  bool DragOverCategories(QEvent *event);
  void RestorePlacement();
  void SavePlacement();

  std::unique_ptr<Ui::TfrmMCats> ui;
  core::TEngineList &FEngines;
  quickmenu::tQMList &FQuick;
  const lang::tALanglist &FLang;
  platform::RegistryStore &FStore;
  CategoryManagerHost FHost;
  TfrmSelectImage *FImages = nullptr;             // created on first use
  TfrmSiteProperties *FSiteProperties = nullptr;  // created on first use
  bool FReady = false;
  bool FPlaced = false;
  bool FEditingTemplate = false;
  bool FSiteColumnsStored = false;
  int FStoredDetailsHeight = 0, FStoredSitesWidth = 0;  // to apply when shown
  std::string FPickedSite;  // engine key of the site under the last press on the site list
  int FPickedRow = -1;

  QMenu *pm1 = nullptr, *pm2 = nullptr, *pmQuick = nullptr;
  QMenu *mAddToCategory = nullptr;  // in pm2: the categories the selected sites can join
  QAction *miSelect = nullptr, *miCancel = nullptr, *N5 = nullptr;
  QAction *miAddCategory = nullptr, *miRenameCategory = nullptr, *miSelectPicture = nullptr;
  QAction *miDeleteCategory = nullptr;
  QAction *miUse1 = nullptr, *miSave = nullptr, *miRename1 = nullptr, *Rewrite1 = nullptr;
  QAction *miDelete1 = nullptr;
};

}  // namespace trawler::ui
