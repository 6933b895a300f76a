// Loading the site descriptions and the menus built from them: Related Links, the
// Categories submenu and the Regions drop-down.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>

#include "context/program_context.h"
#include "core/categories.h"
#include "core/engine_list.h"
#include "core/search_session.h"
#include "platform/paths.h"
#include "platform/program_info.h"
#include "presenter/main/categories_menu.h"
#include "presenter/main/related_links.h"
#include "presenter/main/window_title.h"
#include "presenter/search_panel/input_values.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "support/quickmenu/quick_menu.h"
#include "support/text/case_folding.h"
#include "support/text/version_compare.h"
#include "ui/main/main_window.h"
#include "ui/pictures/pictures.h"
#include "ui/update/update_wizard.h"
#include "ui_main_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// The key and the value of a «key=value» line.
std::pair<std::string, std::string> SplitLine(const std::string &line) {
  // Splits at the first '=' only, so "12=News=Daily" gives "12" and "News=Daily"; a line without
  // '=' becomes the whole key with an empty value.
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {line, {}};
  return {line.substr(0, eq), line.substr(eq + 1)};
}

}  // namespace

// Reloads the site descriptions and rebuilds everything that depends on them, in numbered steps.
// The search commands stay off from the start until the UpdateSearchActions at the end. That call
// only enables them once FSiteListLoaded is set. SearchDone calls this when FSiteListPending was
// set during a search, and the flag is cleared here.
void TfrmMain::UpdateSiteList() {
  // 1.
  FAct.aSearch->setEnabled(false);
  // Both search commands and the template menu are off while the engines are replaced, so no
  // search can start on a half-loaded list.
  FAct.aPackSearch->setEnabled(false);
  mQuickTemplates->setEnabled(false);
  // The rows lose their engines as soon as the old engines go.
  FSearch->Reports().ForgetEngines();
  // 2. A missing folder gives an empty list without a message. The user's folder (where
  // updates install) comes first and overrides the shipped files one by one.
  FContext->LoadSites();
  // Sites whose rules cannot run are not loaded; the log says which and why.
  if (!FEngines->SiteProblems.empty()) {
    // Each problem gets its own log line, and the log is redrawn once after all of them.
    for (const auto &problem : FEngines->SiteProblems) FLog.Append(problem);
    ShowLog();
  }
  // Site loading counts as its own startup phase; the menus built below are timed separately as
  // "site_menus".
  StartupPhaseEnded("site_loading");
  // 3. Compatibility with the program.
  bool newerNeeded = false;
  // Once one site needs a newer program, the || short-circuits and the remaining versions are not
  // compared against FVersion.
  for (const auto &sdf : FEngines->SDFList.Items)
    newerNeeded = newerNeeded || text::NeedsNewerProgram(sdf->RequiredVersion, FVersion);
  if (newerNeeded) {
    if (IsOnline()) {
      // Without an update address there is nothing to check now: a Yes leaves the check to
      // a start that has one.
      const bool running = FUpdateWizard && FUpdateWizard->Running();
      // No question is asked while the update wizard is already running.
      if (!running && Ask(Asker::Information,
                          Msg(lang::kMsgSitesNeedNewerProgram) + QStringLiteral("\r\n") +
                              Msg(lang::kMsgCheckForUpdateNow),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // Yes starts the update command only when it is visible; otherwise it only sets the flag,
        // leaving the check to a later start.
        if (FAct.aUpdate->isVisible())
          FAct.aUpdate->trigger();
        else
          FSettings.CheckForUpdate = true;
      }
    } else {
      // Offline, nothing is asked: the flag alone asks for a check later.
      FSettings.CheckForUpdate = true;
    }
  }
  // 4. Regions, sorted, with the stored choice.
  std::sort(FEngines->Regions.begin(), FEngines->Regions.end(),
            [](const std::string &a, const std::string &b) {
              // Regions are ordered case-insensitively before LoadRegions reads the stored choice
              // against them.
              return text::CompareTextIgnoreCase(a, b) < 0;
            });
  FEngines->LoadRegions();
  // 5.
  FillRelatedLinks();
  // 6. A category the sites do not know becomes the root, or nothing.
  if (!FEngines->CategoryExists(FSettings.Category))
    FSettings.Category = FEngines->CategoryExists("0") ? "0" : "";
  // Mode 0 means a plain category selection, as in ChooseCategory and NewSearch. It replaces any
  // template's or opened set's selection.
  FEngines->SelectionMode = 0;
  FEngines->SelectCategory(FSettings.Category);
  // 7-8.
  ui->cedtCategory->setText(CategoryDisplayName(FSettings.Category));
  // The title is taken from the category field's text, so it must come after that field is set.
  ShowCategoryTitle();
  FillRegionsMenu();
  // Runs before FillCategoriesMenu so FLang's default category list is current when the menu asks
  // FLang for captions and descriptions.
  RefreshCategoryNames();
  FillCategoriesMenu();
  // 9.
  FSiteListLoaded = true;
  FSiteListPending = false;
  mQuickTemplates->setEnabled(true);
  UpdateSearchActions();
  StartupPhaseEnded("site_menus");
}

void TfrmMain::OnLoadFile() {
  // Step 3 of UpdateSiteList compares each site's required version against this value.
  FVersion = platform::ProgramVersion();
  setWindowTitle(QString::fromUtf8(presenter::kProgramTitle.data(),
                                   static_cast<int>(presenter::kProgramTitle.size())));
  // The engine list's identification is the context's, the same in both programs.
}

// Keeps the first FFixedLinks entries and replaces everything after them with one submenu per
// region built from the loaded engines.
void TfrmMain::FillRelatedLinks() {
  const QList<QAction *> entries = mLinks->actions();
  for (int i = FFixedLinks; i < entries.size(); ++i) {
    mLinks->removeAction(entries[i]);
    // Actions owned by another object are only taken off the menu, not destroyed.
    if (entries[i]->parent() == mLinks) delete entries[i];
  }
  // Old region submenus are destroyed when control returns to the event loop, not here.
  for (QMenu *old : mLinks->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  mLinks->addSeparator();

  std::vector<presenter::LinkSite> sites;
  for (const core::TEngine *engine : FEngines->Engines)
    sites.push_back({engine->Caption, engine->Region, engine->Description});
  const std::vector<presenter::RegionLinks> menus =
      presenter::BuildRelatedLinks(FEngines->Regions, sites);

  const QIcon linkPicture = pictures::ToolPicture(13);
  // A std::function, not a plain lambda, so it can call itself. Each "next links" submenu goes
  // first, above a separator, and holds the entries that continue the list.
  std::function<void(QMenu *, const presenter::LinkSubmenu &)> fill =
      [&](QMenu *menu, const presenter::LinkSubmenu &links) {
        if (links.Next) {
          QMenu *next = menu->addMenu(Msg(lang::kMsgNextLinks));
          next->setObjectName("miNextLinks");
          menu->addSeparator();
          fill(next, *links.Next);
        }
        for (const presenter::LinkEntry &entry : links.Entries) {
          QAction *item = menu->addAction(linkPicture, Q(entry.Caption));
          item->setToolTip(Q(entry.Hint));
          item->setStatusTip(Q(entry.Hint));
          // Only the caption is kept; the engine is looked up at click time, so after a reload a
          // caption no longer present does nothing.
          connect(item, &QAction::triggered, this, [this, caption = entry.Caption] {
            if (const core::TEngine *engine = FEngines->FindEngineByCaption(caption))
              OpenUrl("", engine->HomeUrl);
          });
        }
      };
  for (const presenter::RegionLinks &region : menus) {
    QMenu *submenu = mLinks->addMenu(Q(region.Region));
    fill(submenu, region.Menu);
  }
  menuBar()->update();
}

QString TfrmMain::CategoryDisplayName(const std::string &key) const {
  // An empty key gives an empty name without any lookup.
  if (key.empty()) return {};
  return Q(FLang.CategoryCaption(key, FEngines->CategoryInfo(key).Name));
}

void TfrmMain::SetCategoryTitle(const QString &name) {
  setWindowTitle(Q(presenter::WindowTitle(FLang.CaptionText(presenter::kTitleCategoryLabel),
                                          name.toStdString())));
}

void TfrmMain::ShowCategoryTitle() { SetCategoryTitle(ui->cedtCategory->text()); }

// Rebuilds every site category as "key=Name;Hint" and hands the lines to FLang as its defaults. It
// then refreshes the category field and the search panel with the new names.
void TfrmMain::RefreshCategoryNames() {
  std::vector<std::string> lines;
  for (const std::string &line : FEngines->Categories) {
    const auto [key, value] = SplitLine(line);
    const core::tCategoryInfo info = core::SplitCategoryValue(value, -1);
    lines.push_back(key + "=" + info.Name + ";" + info.Hint);
  }
  FLang.DefaultCategories.Assign(std::move(lines));
  ui->cedtCategory->setText(CategoryDisplayName(FSettings.Category));
  BuildSearchPanel();
}

void TfrmMain::FillCategoriesMenu() {
  mCategories->clear();
  std::vector<presenter::CategoryChoice> user, sites;
  for (const std::string &line : FEngines->UserCategories) {
    const auto [key, value] = SplitLine(line);
    const core::tCategoryInfo info = core::SplitCategoryValue(value, -1);
    user.push_back({key, info.Name, info.Hint});
  }
  for (const std::string &line : FEngines->Categories) {
    const std::string key = SplitLine(line).first;
    sites.push_back({key, FLang.CategoryCaption(key), FLang.CategoryDescription(key)});
  }
  // Sorting by category needs a quick menu set to that order; without a quick menu the menu is
  // sorted by title.
  const auto sort = FQuickMenu && FQuickMenu->SortType() == quickmenu::qmsCategory
                        ? presenter::CategorySort::ByCategory
                        : presenter::CategorySort::ByTitle;
  // The sort choices are matched by object name, so the checked one always reflects the order just
  // chosen.
  for (QAction *choice : FSortGroup->actions())
    choice->setChecked(
        choice->objectName() ==
        (sort == presenter::CategorySort::ByTitle ? "miSortTitle" : "miSortCategory"));
  // With no quick menu, 25 entries per column are assumed.
  const int perColumn = FQuickMenu ? FQuickMenu->ItemsInMenu : 25;
  for (const presenter::CategoryMenuEntry &entry :
       presenter::BuildCategoryMenu(std::move(user), std::move(sites), sort, perColumn)) {
    // Qt menus scroll instead of breaking into columns; a column break shows as a line.
    if (entry.Separator || entry.NewColumn) mCategories->addSeparator();
    // A separator entry adds only the line. A column-break entry adds the line and then its own
    // item.
    if (entry.Separator) continue;
    QAction *item = mCategories->addAction(Q(entry.Caption));
    item->setToolTip(Q(entry.Hint));
    item->setStatusTip(Q(entry.Hint));
    item->setData(Q(entry.Key));
    connect(item, &QAction::triggered, this, [this, key = entry.Key] { ChooseCategory(key); });
  }
}

// Selects the category's sites as a plain selection and makes it the current setting. It then
// shows the search tab with a panel rebuilt for that category.
void TfrmMain::ChooseCategory(const std::string &key) {
  FEngines->SelectionMode = 0;
  FEngines->SelectCategory(key);
  FSettings.Category = key;
  ui->cedtCategory->setText(CategoryDisplayName(key));
  // The same caption CategoryDisplayName gives for a non-empty key.
  SetCategoryTitle(Q(FLang.CategoryCaption(key, FEngines->CategoryInfo(key).Name)));
  ui->pc->setCurrentWidget(ui->tbs1);
  BuildSearchPanel();
}

void TfrmMain::FillRegionsMenu() {
  pmRegions->clear();
  for (const std::string &region : FEngines->Regions) {
    QAction *item = pmRegions->addAction(Q(region));
    item->setCheckable(true);
    const auto &on = FEngines->EnabledRegions;
    item->setChecked(std::any_of(on.begin(), on.end(), [&](const std::string &r) {
      return text::SameTextIgnoreCase(r, region);
    }));
    connect(item, &QAction::toggled, this, [this, region](bool checked) {
      auto &enabled = FEngines->EnabledRegions;
      // Removing every case-insensitive match before re-adding keeps one entry per region. A
      // checked region is stored in the menu's spelling.
      std::erase_if(enabled,
                    [&](const std::string &r) { return text::SameTextIgnoreCase(r, region); });
      if (checked) enabled.push_back(region);
      FEngines->SaveRegions();
      // Again by the current mode: a quick template's or an opened set's sites stay chosen.
      ReapplySelection();
      // The panel is rebuilt only while no search runs.
      if (FFlow.State() == presenter::SearchState::Idle) BuildSearchPanel();
    });
  }
}

// Fills the "from" and "to" lists with the values the usable sites of the current category take.
// Each list and its label are hidden when there are none. The chosen value is written back into
// the matching setting.
void TfrmMain::FillLanguageLists() {
  // The translation languages the usable sites take; each list shows only when some do.
  const auto fill = [this](QComboBox *box, QLabel *label, core::tInputType role,
                           std::string &setting) {
    const std::vector<std::string> values =
        presenter::SomeEngineTakes(*FEngines, FSettings.Category, role)
            ? presenter::CollectInputValues(*FEngines, FSettings.Category, role)
            : std::vector<std::string>{};
    // Signals are blocked so clearing and refilling the box does not fire its change handlers.
    const QSignalBlocker block(box);
    box->clear();
    box->setVisible(!values.empty());
    label->setVisible(!values.empty());
    // An empty list leaves the setting untouched and reports false.
    if (values.empty()) return false;
    // The setting must be one of the entries; else "any", else the first entry.
    const auto entry = [&](std::string_view wanted) {
      return std::find_if(values.begin(), values.end(), [&](const std::string &value) {
        return text::SameTextIgnoreCase(value, wanted);
      });
    };
    auto chosen = entry(setting);
    if (chosen == values.end()) chosen = entry("any");
    if (chosen == values.end()) chosen = values.begin();
    // For example, a stored "German" that no site offers, with "ANY" listed, becomes "ANY" in the
    // list's own spelling. Without "any" it becomes the first entry.
    setting = *chosen;
    for (const std::string &value : values) box->addItem(Q(value));
    box->setCurrentIndex(static_cast<int>(chosen - values.begin()));
    return true;
  };
  const bool from =
      fill(ui->cbxLangFrom, ui->lblLangFrom, core::tInputType::LangFrom, FSettings.LangFrom);
  const bool to = fill(ui->cbxLangTo, ui->lblLangTo, core::tInputType::LangTo, FSettings.LangTo);
  // When either list shows, the tab area is given at least 180 pixels of height.
  if ((from || to) && ui->pc->height() < 180) ui->pc->setMinimumHeight(180);
}

}  // namespace trawler::ui
