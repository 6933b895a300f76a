// The category manager seen from the main window: opened for managing (aManageCats) and as
// the chooser of the next search's category; what it changes reaches the menus, the
// category field and the next search at once.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QStyle>

#include "core/engine_list.h"
#include "core/search_session.h"
#include "presenter/categories/quick_search.h"
#include "support/lang/text_numbers.h"
#include "support/quickmenu/quick_menu.h"
#include "ui/categories/category_manager.h"
#include "ui/categories/category_pictures.h"
#include "ui/main/main_window.h"
#include "ui_main_window.h"

namespace trawler::ui {

TfrmMCats &TfrmMain::MCats() {
  if (!frmMCats) {
    CategoryManagerHost host;
    host.OpenUrl = [this](const std::string &url) { OpenUrl(FSettings.DefaultBrowser, url); };
    host.RegionsChanged = [this] { FillRegionsMenu(); };
    host.CategoriesChanged = [this] { CategoriesEdited(); };
    host.CategoryPictures = [this] { return CategoryPictures(*style()); };
    host.Confirm = [this](const QString &text) { return AskYesNo(text, true); };
    host.ReportFor = [this](core::TEngine &engine) { return FSearch->Reports().ReportFor(engine); };
    host.ResumeSite = [this](core::TEngine &engine) { return ResumeSite(engine); };
    frmMCats = new TfrmMCats(*FEngines, *FQuickMenu, FLang, *FStore, std::move(host), this);
    frmMCats->setObjectName("frmMCats");
    frmMCats->setWindowIcon(FAct.aManageCats->icon());
  }
  return *frmMCats;
}

bool TfrmMain::RunCategoryManager(bool choosing) {
  TfrmMCats &dialog = MCats();
  dialog.ChosenCategory = FSettings.Category;
  dialog.ChoosingMode = choosing;
  dialog.RefreshLists();
  return FAsker->RunDialog(dialog) == QDialog::Accepted && !dialog.ChosenCategory.empty();
}

void TfrmMain::OpenCategoryChooser() {
  // The dialog selects categories in the engine list as the user browses them; whatever
  // it ends with, the window's own selection must hold again afterwards.
  if (RunCategoryManager(true))
    ChooseCategory(frmMCats->ChosenCategory);
  else
    ReapplySelection();
}

void TfrmMain::ManageCategories() {
  RunCategoryManager(false);
  if (FFlow.State() == presenter::SearchState::Idle) ReapplySelection();
  if (GridShown()) BuildSearchPanel();
}

void TfrmMain::CategoriesEdited() {
  FillCategoriesMenu();
  // The category of the next search was deleted: the root category takes its place, as
  // when the sites no longer know a stored one.
  if (!FSettings.Category.empty() && !FEngines->CategoryExists(FSettings.Category))
    FSettings.Category = FEngines->CategoryExists("0") ? "0" : "";
  ui->cedtCategory->setText(CategoryDisplayName(FSettings.Category));
  if (FEngines->SelectionMode == 0) ShowCategoryTitle();
}

void TfrmMain::StoreQuickSearch() {
  const std::string query = FSettings.query, category = FSettings.Category;
  const int match = FSettings.Match;
  bool ok = false;
  const QString answer = QInputDialog::getText(
      this, Caption(lang::kTextSearchTemplates), Caption(lang::kTextTitle), QLineEdit::Normal,
      QString::fromStdString(
          presenter::QuickSearchTitle(CategoryDisplayName(category).toStdString(), query)),
      &ok);
  std::string title = answer.trimmed().toStdString();
  if (!ok || title.empty()) return;
  // Storing never overwrites another template: a title in use gets a number.
  if (!FQuickMenu->MakeUniqueTitle(title)) return;
  quickmenu::tQMItem *item = FQuickMenu->AddTemplate(title);
  if (!item) return;
  const std::string keyPath = item->KeyPath();
  item->SetCategory(category);
  // The sites the search would ask, ticked and ordered as it would ask them.
  ReapplySelection();
  FEngines->SaveSelection(keyPath);
  presenter::WriteQuickSearchValues(*FStore, keyPath, {query, match});
  FQuickMenu->Reload();
}

}  // namespace trawler::ui
