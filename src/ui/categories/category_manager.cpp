/*
 * A dialog for managing search categories. It shows four lists: categories (lvCats), the sites of
 * the selected category (lvSites), regions (lvRegions) and saved selection templates (lvQuick),
 * and it writes every change straight back into the engine list or the quick menu. RefreshLists
 * fills all of the lists. A change of category selection calls FEngines.SelectCategory and then
 * FillSiteList. The FReady flag is cleared while code fills or edits rows, so the itemChanged and
 * selection handlers ignore changes made by the code itself. In-place renames go through
 * EditWatchDelegate, which takes the key shortcuts off the commands while an editor is open. An
 * event filter on the viewports of the category and site lists turns drags into reordering sites
 * or adding them to another category. Window and column placement is read on the first
 * RefreshLists, applied to the splitters in showEvent, and saved in done.
 */
#include "ui/categories/category_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <tuple>

#include "core/categories.h"
#include "core/engine_list.h"
#include "core/engine_report.h"
#include "core/health/search_health.h"
#include "core/name_value_list.h"
#include "platform/registry.h"
#include "presenter/categories/category_rules.h"
#include "presenter/dialogs/site_health.h"
#include "presenter/dialogs/site_properties.h"
#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/quickmenu/quick_menu.h"
#include "support/settings/program_key.h"
#include "support/text/case_folding.h"
#include "ui/categories/site_tree_widget.h"
#include "ui/dialogs/form_placement.h"
#include "ui/dialogs/select_image.h"
#include "ui/dialogs/site_properties.h"
#include "ui/pictures/pictures.h"
#include "ui/translate/translate.h"
#include "ui_category_manager.h"

namespace trawler::ui {

namespace {

// Name of the dynamic property that holds the number AddItem and CreateMenus give to each menu
// entry and submenu.
constexpr const char *kTag = "tag";
// Store key for the dialog's placement and the two stored splitter sizes, used by RestorePlacement
// and SavePlacement.
constexpr auto kPlacementKey = settings::kProgramKey / "Main" / "Cats";
// Item data role that holds a row's last accepted title, so that CategoryEdited and TemplateEdited
// can put it back when an edit is refused.
constexpr int kOldCaptionRole = Qt::UserRole + 1;
// Store key where the site list's header state is kept, read and written under the value
// "Columns".
constexpr auto kSiteColumnsKey = settings::kProgramKey / "views" / "3";
// The same for the category list's header state.
constexpr auto kCategoryColumnsKey = settings::kProgramKey / "views" / "4";

// Converts text from the core's std::string into QString for the views.
QString Q(const std::string &text) { return QString::fromStdString(text); }
// Converts text read back from the views into std::string for the core.
std::string S(const QString &text) { return text.toStdString(); }

// Tells its owner when an in-place editor opens and closes, so that the shortcuts the
// editor needs (Enter, Esc, Insert, Del) can be taken off the commands meanwhile.
class EditWatchDelegate : public QStyledItemDelegate {
 public:
  // onEditing receives true when an editor is created and false once it has been destroyed.
  EditWatchDelegate(std::function<void(bool)> onEditing, QObject *parent)
      : QStyledItemDelegate(parent), FOnEditing(std::move(onEditing)) {}
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    // Called before the editor exists, so the commands lose their shortcuts before the editor can
    // receive any key.
    FOnEditing(true);
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  void destroyEditor(QWidget *editor, const QModelIndex &index) const override {
    QStyledItemDelegate::destroyEditor(editor, index);
    // Called after the base class has destroyed the editor, so the shortcuts come back only once
    // editing is over.
    FOnEditing(false);
  }

 private:
  // The owner's callback, called with true or false, as createEditor and destroyEditor run.
  std::function<void(bool)> FOnEditing;
};

}  // namespace

// Builds the form, the menus and every signal connection. Nothing is filled here: RefreshLists
// does that.
TfrmMCats::TfrmMCats(core::TEngineList &engines, quickmenu::tQMList &quickMenu,
                     const lang::tALanglist &lang, platform::RegistryStore &store,
                     CategoryManagerHost host, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmMCats>()),
      FEngines(engines),
      FQuick(quickMenu),
      FLang(lang),
      FStore(store),
      FHost(std::move(host)) {
  // Must run first, because every later line uses the widgets that setupUi creates.
  ui->setupUi(this);
  // Adds one column after those the form defines, and hides it. It holds each site's engine key,
  // which EngineOfRow, the drag code and the site commands read.
  ui->lvSites->setColumnCount(kEngineKeyColumn + 1);
  ui->lvSites->setColumnHidden(kEngineKeyColumn, true);
  // The site list has no header sort. Its row order is the engine order that DragOverSites
  // changes.
  ui->lvSites->header()->setSectionsClickable(false);
  // A click here runs SortCategories, which also sorts the templates by the same column.
  ui->lvCats->header()->setSectionsClickable(true);
  // A click here runs SortTemplatesBy.
  ui->lvQuick->header()->setSectionsClickable(true);
  // Titles take the room; the key and "@" columns are narrow.
  for (auto [view, fixed, width] :
       {std::tuple{ui->lvCats, 1, 30}, std::tuple{ui->lvQuick, 1, 100}}) {
    // With the last section not stretching, column 0 takes the free room and column 1 keeps the
    // width set next: 30 for categories and 100 for templates.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 1 is set to its narrow width.
    view->header()->resizeSection(fixed, width);
  }
  // Column 3 is the "@" column, which FillSiteList fills with the served category.
  ui->lvSites->header()->resizeSection(3, 30);
  ui->lvCats->setMinimumWidth(120);
  ui->lvRegions->setMinimumWidth(80);
  // Starting widths for categories, sites and regions. showEvent may replace the site width with a
  // stored one.
  ui->splLists->setSizes({206, 400, 104});
  ui->splMain->setSizes({350, 150});
  // The delegates report editing to EditingCategory and EditingTemplate, which clear and restore
  // the Enter, Esc, Insert and Del shortcuts.
  ui->lvCats->setItemDelegate(
      new EditWatchDelegate([this](bool on) { EditingCategory(on); }, this));
  ui->lvQuick->setItemDelegate(
      new EditWatchDelegate([this](bool on) { EditingTemplate(on); }, this));
  // Must come before the connections below, because they use miSelect, miUse1, pm1, pm2 and
  // pmQuick, which CreateMenus creates.
  CreateMenus();
  // Runs after CreateMenus, so the menus created there, whose entries all start with empty text,
  // already belong to the dialog.
  ApplyToComponent(this, lang);

  connect(ui->lvCats, &QTreeWidget::itemSelectionChanged, this,
          &TfrmMCats::CategorySelectionChanged);
  // Only column 0 holds an editable title. Changes to other columns are ignored.
  connect(ui->lvCats, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column == 0) CategoryEdited(item);
  });
  // A double click on a category counts as Enter: it accepts the dialog only in ChoosingMode.
  connect(ui->lvCats, &QTreeWidget::itemDoubleClicked, miSelect, &QAction::trigger);
  connect(ui->lvSites, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    // Only the check mark in column 0 is handled, by SiteTicked.
    if (column == 0) SiteTicked(item);
  });
  // Ignored while the list is being filled.
  connect(ui->lvSites, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (FReady) OpenSites();
  });
  // Every change to a region row goes to RegionTicked, which has its own FReady check.
  connect(ui->lvRegions, &QTreeWidget::itemChanged, this, &TfrmMCats::RegionTicked);
  connect(ui->lvQuick, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column == 0) TemplateEdited(item);
  });
  // A double click on a template uses it, the same as Enter in that list.
  connect(ui->lvQuick, &QTreeWidget::itemDoubleClicked, miUse1, &QAction::trigger);
  connect(ui->lvCats->header(), &QHeaderView::sectionClicked, this, &TfrmMCats::SortCategories);
  connect(ui->lvQuick->header(), &QHeaderView::sectionClicked, this, &TfrmMCats::SortTemplatesBy);
  connect(ui->btnSelect, &QPushButton::clicked, miSelect, &QAction::trigger);
  connect(ui->btnCancel, &QPushButton::clicked, miCancel, &QAction::trigger);
  // Each of the three lists opens its own context menu.
  for (auto [view, menu] :
       {std::pair{ui->lvCats, pm1}, std::pair{static_cast<QTreeWidget *>(ui->lvSites), pm2},
        std::pair{ui->lvQuick, pmQuick}})
    connect(view, &QWidget::customContextMenuRequested, this,
            [view = view, menu = menu](const QPoint &at) {
              // The point from customContextMenuRequested is in viewport coordinates, so it is
              // mapped through the viewport to screen coordinates.
              menu->exec(view->viewport()->mapToGlobal(at));
            });
  // Mouse presses and drag events arrive at the viewports, not at the views, so the filter sits
  // there. eventFilter handles them.
  ui->lvSites->viewport()->installEventFilter(this);
  ui->lvCats->viewport()->installEventFilter(this);
}

TfrmMCats::~TfrmMCats() = default;

QAction *TfrmMCats::AddItem(QMenu *menu, const char *name, int tag, const QKeySequence &key) {
  // The entry starts with no text. Its object name and its number are what identify it.
  QAction *action = menu->addAction(QString());
  action->setObjectName(name);
  action->setProperty(kTag, tag);
  // An empty key sequence, which is the default, leaves the entry without a shortcut.
  action->setShortcut(key);
  // The menu owns the action it creates. The pointer is kept only to connect and update the
  // action.
  return action;
}

// Builds the three context menus: pm1 for categories, pm2 for sites and pmQuick for templates, and
// connects their entries.
void TfrmMCats::CreateMenus() {
  // The shortcuts belong to the list each menu serves, so that Enter selects a category in
  // the category list and uses a template in the template list.
  const auto place = [](QWidget *owner, QMenu *menu) {
    // Each entry that has a shortcut is also added to the list the menu serves, with
    // WidgetShortcut. The key then works only while that list has focus. Entries without a
    // shortcut stay in the menu only.
    for (QAction *action : menu->actions()) {
      if (action->shortcut().isEmpty()) continue;
      action->setShortcutContext(Qt::WidgetShortcut);
      owner->addAction(action);
    }
  };
  pm1 = new QMenu(this);
  pm1->setObjectName("pm1");
  // Enter selects the category. Being the default action, it is shown as the menu's main entry.
  miSelect = AddItem(pm1, "miSelect", 200, Qt::Key_Return);
  pm1->setDefaultAction(miSelect);
  miCancel = AddItem(pm1, "miCancel", 199, Qt::Key_Escape);
  // The separator is kept in N5, so that RefreshLists can hide it together with miSelect and
  // miCancel outside ChoosingMode.
  N5 = pm1->addSeparator();
  QAction *refresh = AddItem(pm1, "Refresh1", 144);
  pm1->addSeparator();
  QMenu *view = pm1->addMenu(QString());
  view->setObjectName("miView1");
  view->menuAction()->setProperty(kTag, 323);
  // The group makes the four view styles exclusive, so exactly one stays checked.
  auto *views = new QActionGroup(this);
  int position = 0;
  for (auto [name, tag] : {std::pair{"miLargeIcons", 324}, std::pair{"miSmallIcons", 325},
                           std::pair{"miList", 326}, std::pair{"miDetails", 327}}) {
    QAction *item = AddItem(view, name, tag);
    item->setCheckable(true);
    // The fourth style, Details, is checked at the start, matching the shown header.
    item->setChecked(position == 3);
    views->addAction(item);
    // A tree list has no icon view: the styles differ by picture size and header.
    connect(item, &QAction::triggered, this, [this, position] {
      // Position is captured by value per entry. Position 0 uses 32-pixel pictures and the other
      // styles use 16.
      ui->lvCats->setIconSize(position == 0 ? QSize(32, 32) : QSize(16, 16));
      // Only Details, position 3, shows the header.
      ui->lvCats->setHeaderHidden(position != 3);
    });
    ++position;
  }
  QAction *arrange = AddItem(pm1, "miArrange1", 322);
  pm1->addSeparator();
  miAddCategory = AddItem(pm1, "miAddCategory", 339);
  miRenameCategory = AddItem(pm1, "miRenameCategory", 341, Qt::Key_F2);
  miSelectPicture = AddItem(pm1, "miSelectPicture", 340);
  miDeleteCategory = AddItem(pm1, "miDeleteCategory", 342);
  // Esc would work only inside the category list. The context change below widens it.
  place(ui->lvCats, pm1);
  // Esc cancels from anywhere in the dialog.
  miCancel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // With WidgetWithChildrenShortcut and the action on the dialog, Esc fires while focus is on any
  // child of the dialog.
  addAction(miCancel);
  // Enabled states are set only when the menu opens. The handlers therefore check the selected row
  // themselves, because their shortcuts can fire without the menu.
  connect(pm1, &QMenu::aboutToShow, this, &TfrmMCats::UpdateCategoryCommands);
  connect(miSelect, &QAction::triggered, this, [this] {
    // Outside ChoosingMode, or with no category selected, Enter does nothing.
    if (ChoosingMode && !SelectedCategory().empty()) accept();
  });
  connect(miCancel, &QAction::triggered, this, &QDialog::reject);
  connect(refresh, &QAction::triggered, this, &TfrmMCats::RefreshLists);
  // Lays the category rows out again in the current view style.
  connect(arrange, &QAction::triggered, this, [this] { ui->lvCats->doItemsLayout(); });
  connect(miAddCategory, &QAction::triggered, this, &TfrmMCats::AddCategory);
  connect(miRenameCategory, &QAction::triggered, this, &TfrmMCats::RenameCategory);
  connect(miSelectPicture, &QAction::triggered, this, &TfrmMCats::SelectPicture);
  connect(miDeleteCategory, &QAction::triggered, this, &TfrmMCats::DeleteCategory);

  pm2 = new QMenu(this);
  pm2->setObjectName("pm2");
  QAction *open = AddItem(pm2, "miOpen1", 149);
  pm2->setDefaultAction(open);
  pm2->addSeparator();
  QAction *checkAll = AddItem(pm2, "CheckAll1", 224);
  QAction *uncheckAll = AddItem(pm2, "Uncheckall1", 225);
  QAction *reverse = AddItem(pm2, "Reverse1", 226);
  pm2->addSeparator();
  QAction *refreshSites = AddItem(pm2, "miRefresh2", 144);
  pm2->addSeparator();
  // Del removes the selected sites from the selected category.
  QAction *deleteSites = AddItem(pm2, "miDeleteSite", 148, Qt::Key_Delete);
  // Joining a category without the mouse: the same as dropping the sites on it.
  mAddToCategory = pm2->addMenu(QString());
  mAddToCategory->setObjectName("mAddToCategory");
  mAddToCategory->setProperty(kTag, lang::kTextAddToCategory);
  connect(mAddToCategory, &QMenu::aboutToShow, this, &TfrmMCats::FillAddToCategoryMenu);
  pm2->addSeparator();
  // Alt+Enter opens the properties of the current site.
  QAction *properties = AddItem(pm2, "miProperties", 364, QKeySequence(Qt::ALT | Qt::Key_Return));
  place(ui->lvSites, pm2);
  connect(open, &QAction::triggered, this, &TfrmMCats::OpenSites);
  // SetAllTicks(1) checks every row. Each change fires itemChanged, so SiteTicked writes each site
  // that actually changed.
  connect(checkAll, &QAction::triggered, this, [this] { SetAllTicks(1); });
  // SetAllTicks(0) clears every check mark.
  connect(uncheckAll, &QAction::triggered, this, [this] { SetAllTicks(0); });
  // SetAllTicks(2) turns each check mark over.
  connect(reverse, &QAction::triggered, this, [this] { SetAllTicks(2); });
  // Refreshing the sites reuses CategorySelectionChanged, which selects the category again and
  // refills the site list.
  connect(refreshSites, &QAction::triggered, this, &TfrmMCats::CategorySelectionChanged);
  connect(deleteSites, &QAction::triggered, this, &TfrmMCats::DeleteSites);
  connect(properties, &QAction::triggered, this, &TfrmMCats::ShowProperties);

  pmQuick = new QMenu(this);
  pmQuick->setObjectName("pmQuick");
  // Enter here uses the template. It does not clash with Enter in the category list, because each
  // shortcut is bound to its own list.
  miUse1 = AddItem(pmQuick, "miUse1", 335, Qt::Key_Return);
  pmQuick->setDefaultAction(miUse1);
  pmQuick->addSeparator();
  // Insert saves the current selection as a new template.
  miSave = AddItem(pmQuick, "miSave", 250, Qt::Key_Insert);
  miRename1 = AddItem(pmQuick, "miRename1", 328, Qt::Key_F2);
  Rewrite1 = AddItem(pmQuick, "Rewrite1", 333);
  pmQuick->addSeparator();
  miDelete1 = AddItem(pmQuick, "miDelete1", 148, Qt::Key_Delete);
  place(ui->lvQuick, pmQuick);
  // The Save entry is enabled only when the menu opens.
  connect(pmQuick, &QMenu::aboutToShow, this, &TfrmMCats::UpdateTemplateCommands);
  connect(miUse1, &QAction::triggered, this, &TfrmMCats::UseTemplate);
  connect(miSave, &QAction::triggered, this, &TfrmMCats::AddTemplate);
  connect(miRename1, &QAction::triggered, this, &TfrmMCats::RenameTemplate);
  connect(Rewrite1, &QAction::triggered, this, &TfrmMCats::RewriteTemplate);
  connect(miDelete1, &QAction::triggered, this, &TfrmMCats::DeleteTemplates);
}

// --- filling ----------------------------------------------------------------------------

void TfrmMCats::RefreshLists() {
  // Placement is read only on the first call, so later refreshes keep the user's sizes. The
  // splitter sizes read there are applied at the next showEvent.
  if (!FPlaced) {
    RestorePlacement();
    FPlaced = true;
  }
  // The Select and Cancel commands, their separator and their buttons exist only while the dialog
  // is used to choose a category.
  miSelect->setVisible(ChoosingMode);
  miCancel->setVisible(ChoosingMode);
  N5->setVisible(ChoosingMode);
  ui->btnSelect->setVisible(ChoosingMode);
  ui->btnCancel->setVisible(ChoosingMode);
  // Cleared so that the itemChanged and selection signals emitted while rows are built do not
  // reach the handlers.
  FReady = false;
  // FillTemplateList restores whatever FReady was when it was called, so here the flag stays
  // false.
  FillTemplateList();
  ui->lvRegions->clear();
  for (const std::string &region : FEngines.Regions) {
    auto *row = new QTreeWidgetItem(ui->lvRegions, {Q(region)});
    // A region is checked when it appears among the enabled regions in any letter case.
    const bool on =
        std::any_of(FEngines.EnabledRegions.begin(), FEngines.EnabledRegions.end(),
                    [&](const std::string &r) { return text::SameTextIgnoreCase(r, region); });
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  // With no picture callback, the list is empty and no row gets a picture.
  const QList<QIcon> pictures = FHost.CategoryPictures ? FHost.CategoryPictures() : QList<QIcon>{};
  ui->lvCats->clear();
  ui->lvSites->clear();
  QTreeWidgetItem *chosen = nullptr;
  for (const presenter::CategoryRow &category :
       presenter::CategoryRows(FEngines, FLang, static_cast<int>(pictures.size()))) {
    // Column 0 is the caption and column 1 the category key. SelectedCategory and CategoryRowOf
    // read the key from column 1.
    auto *row = new QTreeWidgetItem(ui->lvCats, {Q(category.Caption), Q(category.Key)});
    row->setToolTip(0, Q(category.Description));
    // The starting caption, which CategoryEdited restores if a rename is refused.
    row->setData(0, kOldCaptionRole, Q(category.Caption));
    // A picture index past the end of the list leaves the row without a picture.
    if (category.Picture < pictures.size()) row->setIcon(0, pictures.at(category.Picture));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // Only user categories can be renamed in place. Every category accepts drops.
    if (presenter::IsUserCategoryKey(category.Key)) flags |= Qt::ItemIsEditable;
    row->setFlags(flags);
    // The row of ChosenCategory is remembered and selected only after filling has finished.
    if (category.Key == ChosenCategory) chosen = row;
  }
  // Set back to true before the selection, so that the selection change runs
  // CategorySelectionChanged and fills the site list for the chosen category.
  FReady = true;
  if (chosen) {
    ui->lvCats->setCurrentItem(chosen);
    ui->lvCats->scrollToItem(chosen);
  }
  if (ChoosingMode) ui->lvCats->setFocus();
}

void TfrmMCats::FillSiteList() {
  // Setting each row's check state emits itemChanged. Without this guard, SiteTicked would write
  // those checks back.
  FReady = false;
  ui->lvSites->clear();
  const std::string category = SelectedCategory();
  // Rows come from the presenter for the selected category. With no category selected, the key
  // passed is empty.
  for (const presenter::SiteRow &site : presenter::SiteRows(FEngines, category, FLang)) {
    // The "@" column names the category the site serves here; its key is the tip.
    const std::string served =
        site.ServedKey.empty()
            ? std::string()
            : FLang.CategoryCaption(site.ServedKey, FEngines.CategoryInfo(site.ServedKey).Name);
    // Columns are: caption, home address (opened by OpenSites), region, served category, file name
    // and the hidden engine key.
    auto *row = new QTreeWidgetItem(ui->lvSites, {Q(site.Caption), Q(site.HomeUrl), Q(site.Region),
                                                  Q(served.empty() ? site.ServedKey : served),
                                                  Q(site.FileName), Q(site.EngineKey)});
    row->setToolTip(3, Q(site.ServedKey));
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                  Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    row->setCheckState(0, site.Checked ? Qt::Checked : Qt::Unchecked);
    // Only sites whose engine is found get a health mark and a tip.
    if (const core::TEngine *engine = FEngines.FindEngine(site.EngineKey)) {
      // A broken or resting site is marked, and its tip says why first.
      const presenter::SiteHealthMark mark =
          presenter::MarkOf(FEngines, *engine, FLang, core::health::UnixNow());
      const std::string tip = presenter::SiteTip(FEngines, *engine, FLang);
      // When there is a health tip, it comes first, then a blank line, then the site tip.
      row->setToolTip(0, Q(mark.Tip.empty() ? tip : mark.Tip + "\r\n\r\n" + tip));
      if (mark.Mark != presenter::SiteMark::None)
        row->setIcon(0, pictures::WithHealthMark({}, mark.Mark == presenter::SiteMark::Broken
                                                         ? pictures::HealthMark::Broken
                                                         : pictures::HealthMark::Paused));
    }
  }
  // Until the user's own widths are stored, caption and address fit their texts.
  for (int column : {0, 1}) {
    // Once the site widths have been read from the store, they are not resized here.
    if (FSiteColumnsStored) break;
    ui->lvSites->resizeColumnToContents(column);
    // Fitting to contents is capped at 240 pixels per column.
    if (ui->lvSites->columnWidth(column) > 240) ui->lvSites->setColumnWidth(column, 240);
  }
  // Set to true whatever its value was on entry. Compare FillTemplateList, which restores the
  // earlier value.
  FReady = true;
}

void TfrmMCats::FillTemplateList() {
  // The title of the first selected row is remembered, so the same template can be selected again
  // after the rebuild.
  const QList<QTreeWidgetItem *> selected = ui->lvQuick->selectedItems();
  const QString remembered = selected.isEmpty() ? QString() : selected.first()->text(0);
  // The caller's FReady is kept and restored, because RefreshLists calls this while its own fill
  // is in progress.
  const bool wasReady = FReady;
  FReady = false;
  ui->lvQuick->clear();
  QTreeWidgetItem *again = nullptr;
  for (int i = 0; i < FQuick.Count(); ++i) {
    const quickmenu::tQMItem *item = FQuick.Items(i);
    // The category by the name the user knows it by; its key is the tip.
    const std::string key = item->Category();
    const std::string name = FLang.CategoryCaption(key, FEngines.CategoryInfo(key).Name);
    // Column 1 shows the category's caption, or its key when the caption is empty.
    auto *row = new QTreeWidgetItem(ui->lvQuick, {Q(item->Title()), Q(name.empty() ? key : name)});
    row->setToolTip(1, Q(key));
    // The template's key path is what TemplateOfRow looks up. The title alone is not used to find
    // the template.
    row->setData(0, Qt::UserRole, Q(item->KeyPath()));
    row->setData(0, kOldCaptionRole, Q(item->Title()));
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // Matching is by title text. If titles repeat, the last matching row is selected.
    if (!remembered.isEmpty() && row->text(0) == remembered) again = row;
  }
  if (again) {
    ui->lvQuick->setCurrentItem(again);
    ui->lvQuick->scrollToItem(again);
  }
  // Restoring the flag rather than setting it true keeps RefreshLists' guard in place.
  FReady = wasReady;
}

// Returns the key in column 1 of the first selected category. An empty string means that no
// category is selected, and callers treat it that way.
std::string TfrmMCats::SelectedCategory() const {
  const QList<QTreeWidgetItem *> rows = ui->lvCats->selectedItems();
  return rows.isEmpty() ? std::string() : S(rows.first()->text(1));
}

// Looks the engine up by the hidden key column. A null row gives nullptr, and so does a key with
// no engine.
core::TEngine *TfrmMCats::EngineOfRow(const QTreeWidgetItem *row) const {
  return row ? FEngines.FindEngine(S(row->text(kEngineKeyColumn))) : nullptr;
}

// Looks the template up by the key path stored under Qt::UserRole.
quickmenu::tQMItem *TfrmMCats::TemplateOfRow(const QTreeWidgetItem *row) const {
  return row ? FQuick.FindByKey(S(row->data(0, Qt::UserRole).toString())) : nullptr;
}

// A linear search of the top-level rows by key. Returns nullptr when no row has that key.
QTreeWidgetItem *TfrmMCats::CategoryRowOf(const std::string &key) const {
  for (int i = 0; i < ui->lvCats->topLevelItemCount(); ++i)
    if (S(ui->lvCats->topLevelItem(i)->text(1)) == key) return ui->lvCats->topLevelItem(i);
  return nullptr;
}

// --- categories ---------------------------------------------------------------------------

void TfrmMCats::CategorySelectionChanged() {
  // Changes made while the lists are being filled or sorted are ignored.
  if (!FReady) return;
  const std::string key = SelectedCategory();
  // With nothing selected, the site list is only cleared and the engine list is left unchanged.
  if (key.empty()) {
    ui->lvSites->clear();
    return;
  }
  // In ChoosingMode, the newly selected category becomes the dialog's result.
  if (ChoosingMode) ChosenCategory = key;
  // The engine list must be switched before FillSiteList, which reads the sites of this category.
  FEngines.SelectCategory(key);
  FillSiteList();
}

void TfrmMCats::UpdateCategoryCommands() {
  const std::string key = SelectedCategory();
  // The presenter decides which of rename, delete and picture apply, from the selection and the
  // key.
  const presenter::CategoryCommands commands =
      presenter::CategoryCommandsFor(!ui->lvCats->selectedItems().isEmpty(), key);
  miRenameCategory->setEnabled(commands.Rename);
  miDeleteCategory->setEnabled(commands.Delete);
  miSelectPicture->setEnabled(commands.Picture);
}

void TfrmMCats::AddCategory() {
  const std::string caption = FLang.CaptionText(lang::kTextNewUserCategory);
  // The engine list creates the category and returns its key. An empty key leaves the row neither
  // editable nor opened for editing.
  const std::string key = FEngines.AddUserCategory(caption);
  // Setting flags and data on the new row emits itemChanged. The guard keeps CategoryEdited from
  // treating that as a rename.
  FReady = false;
  auto *row = new QTreeWidgetItem(ui->lvCats, {Q(caption), Q(key)});
  row->setToolTip(0, Q(caption));
  row->setData(0, kOldCaptionRole, Q(caption));
  const QList<QIcon> pictures = FHost.CategoryPictures ? FHost.CategoryPictures() : QList<QIcon>{};
  // A new category shows the first picture, if there is one.
  if (!pictures.isEmpty()) row->setIcon(0, pictures.first());
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
  if (!key.empty()) flags |= Qt::ItemIsEditable;
  row->setFlags(flags);
  FReady = true;
  // FReady is already true, so this selection runs CategorySelectionChanged for the new category.
  ui->lvCats->setCurrentItem(row);
  ui->lvCats->scrollToItem(row);
  // The host hears of the new category before the editor opens. A rename then tells the host
  // again, through CategoryEdited.
  if (FHost.CategoriesChanged) FHost.CategoriesChanged();
  if (!key.empty()) ui->lvCats->editItem(row, 0);
}

void TfrmMCats::RenameCategory() {
  QTreeWidgetItem *row = ui->lvCats->currentItem();
  // Only the current row, and only when it is also selected and is a user category.
  if (!row || !row->isSelected() || !presenter::IsUserCategoryKey(S(row->text(1)))) return;
  ui->lvCats->editItem(row, 0);
}

void TfrmMCats::CategoryEdited(QTreeWidgetItem *row) {
  // Ignores the setText calls made by this method and by the fill code.
  if (!FReady) return;
  const std::string key = S(row->text(1));
  // The setText calls below emit itemChanged again. With the guard cleared, they do not re-enter
  // this method.
  FReady = false;
  // When the rename is accepted, the row takes the name and hint stored by the engine list, which
  // may differ from what was typed.
  if (FEngines.RenameUserCategory(key, S(row->text(0)))) {
    const core::tCategoryInfo info = FEngines.CategoryInfo(key);
    row->setText(0, Q(info.Name));
    row->setToolTip(0, Q(info.Hint));
    row->setData(0, kOldCaptionRole, Q(info.Name));
  } else {
    // When the rename is refused, the last accepted caption is put back.
    row->setText(0, row->data(0, kOldCaptionRole).toString());
  }
  FReady = true;
  // The host is told after a refused rename too.
  if (FHost.CategoriesChanged) FHost.CategoriesChanged();
}

void TfrmMCats::EditingCategory(bool on) {
  // While an editor is open, Enter and Esc go to the editor to commit or cancel, instead of
  // selecting a category or closing the dialog.
  miSelect->setShortcut(on ? QKeySequence() : QKeySequence(Qt::Key_Return));
  miCancel->setShortcut(on ? QKeySequence() : QKeySequence(Qt::Key_Escape));
}

void TfrmMCats::SelectPicture() {
  QTreeWidgetItem *row = ui->lvCats->currentItem();
  if (!row || !row->isSelected()) return;
  const std::string key = S(row->text(1));
  if (!presenter::IsUserCategoryKey(key)) return;
  // Created once, on first use, and reused. The dialog owns it as its parent.
  if (!FImages) FImages = new TfrmSelectImage(FLang, this);
  const QList<QIcon> pictures = FHost.CategoryPictures ? FHost.CategoryPictures() : QList<QIcon>{};
  FImages->SetImages(pictures);
  const int current = FEngines.CategoryInfo(key).Image;
  // The chooser opens on the category's current picture.
  FImages->InitialIndex = current;
  if (FImages->exec() != QDialog::Accepted) return;
  const int chosen = FImages->SelectedPicture();
  // A negative index means that nothing was chosen. Choosing the same picture changes nothing.
  if (chosen < 0 || chosen == current) return;
  // The choice is stored even when it is past the end of the shown pictures, but then the row's
  // icon is not changed.
  if (chosen < pictures.size()) row->setIcon(0, pictures.at(chosen));
  FEngines.SetUserCategoryImage(key, chosen);
  if (FHost.CategoriesChanged) FHost.CategoriesChanged();
}

void TfrmMCats::DeleteCategory() {
  QTreeWidgetItem *row = ui->lvCats->currentItem();
  if (!row || !row->isSelected()) return;
  const std::string key = S(row->text(1));
  if (!presenter::IsUserCategoryKey(key)) return;
  QString question = Q(FLang.MessageText(lang::kMsgDeleteUserCategory));
  // The message's %s placeholder is replaced with the category's caption.
  question.replace(QStringLiteral("%s"), row->text(0));
  // The host's Confirm is used when given. Otherwise a warning box asks, and any answer other than
  // No counts as yes.
  const bool yes =
      FHost.Confirm ? FHost.Confirm(question)
                    : QMessageBox::warning(this, windowTitle(), question,
                                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
  if (!yes) return;
  FEngines.DeleteUserCategory(key);
  // Deleting the item removes its row from the list.
  delete row;
  if (FHost.CategoriesChanged) FHost.CategoriesChanged();
}

void TfrmMCats::SortCategories(int column) {
  QList<QTreeWidgetItem *> rows;
  const std::string selected = SelectedCategory();
  // Taking the rows out changes the selection. The guard keeps CategorySelectionChanged from
  // refilling the sites meanwhile.
  FReady = false;
  while (ui->lvCats->topLevelItemCount() > 0) rows << ui->lvCats->takeTopLevelItem(0);
  // Column 0 sorts by title and any other column by key. stable_sort keeps equal rows in their
  // current order.
  std::stable_sort(rows.begin(), rows.end(), [column](QTreeWidgetItem *a, QTreeWidgetItem *b) {
    return column == 0 ? presenter::CategoryTitleLess(S(a->text(0)), S(b->text(0)))
                       : presenter::CategoryKeyLess(S(a->text(1)), S(b->text(1)));
  });
  ui->lvCats->addTopLevelItems(rows);
  // The category that was selected before the sort is selected again, found by its key.
  if (QTreeWidgetItem *row = CategoryRowOf(selected)) {
    ui->lvCats->setCurrentItem(row);
    ui->lvCats->scrollToItem(row);
  }
  FReady = true;
  // One header click sorts the templates by the same column as well.
  SortTemplatesBy(column);
}

void TfrmMCats::SortTemplatesBy(int column) {
  // Clearing first leaves FillTemplateList no selected row to select again.
  ui->lvQuick->clear();
  // Column 0 sorts templates by title and any other column by category.
  FQuick.SetSortType(column == 0 ? quickmenu::qmsTitle : quickmenu::qmsCategory);
  // The new sort type is part of the quick menu's state, so the host is told of it.
  if (FHost.CategoriesChanged) FHost.CategoriesChanged();
  FillTemplateList();
}

// --- sites ---------------------------------------------------------------------------------

void TfrmMCats::SiteTicked(QTreeWidgetItem *row) {
  if (!FReady) return;
  const std::string category = SelectedCategory();
  core::TEngine *engine = EngineOfRow(row);
  const bool ticked = row->checkState(0) == Qt::Checked;
  // Nothing is written without a selected category or a known engine, or when the engine already
  // has this check state.
  if (category.empty() || !engine || engine->Checked == ticked) return;
  FEngines.WriteCheck(*engine, category, ticked);
}

void TfrmMCats::SetAllTicks(int how) {
  for (int i = 0; i < ui->lvSites->topLevelItemCount(); ++i) {
    QTreeWidgetItem *row = ui->lvSites->topLevelItem(i);
    // how is 2 to turn each mark over, 1 to check every row and any other value to clear every
    // row.
    const bool on = how == 2 ? row->checkState(0) != Qt::Checked : how == 1;
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
}

void TfrmMCats::RegionTicked(QTreeWidgetItem *row) {
  if (!FReady || !row) return;
  const std::string region = S(row->text(0));
  // Only regions the engine list knows are handled.
  if (std::none_of(FEngines.Regions.begin(), FEngines.Regions.end(),
                   [&](const std::string &r) { return r == region; }))
    return;
  auto &enabled = FEngines.EnabledRegions;
  // Every case-insensitive copy of the region is removed first, so checking a region again never
  // leaves it listed twice.
  std::erase_if(enabled, [&](const std::string &r) { return text::SameTextIgnoreCase(r, region); });
  // The region is added back only when its row is checked.
  if (row->checkState(0) == Qt::Checked) enabled.push_back(region);
  FEngines.SaveRegions();
  if (FHost.RegionsChanged) FHost.RegionsChanged();
  // The selected site's engine key is kept, so that the same site can be selected again after the
  // refill.
  QTreeWidgetItem *current = ui->lvSites->currentItem();
  const QString key =
      current && current->isSelected() ? current->text(kEngineKeyColumn) : QString();
  // The enabled regions may change which sites the presenter shows, so the site list is rebuilt.
  CategorySelectionChanged();
  if (key.isEmpty()) return;
  // If the kept site is still listed, it becomes current again and is scrolled into view.
  for (int i = 0; i < ui->lvSites->topLevelItemCount(); ++i) {
    QTreeWidgetItem *site = ui->lvSites->topLevelItem(i);
    if (site->text(kEngineKeyColumn) != key) continue;
    ui->lvSites->setCurrentItem(site);
    ui->lvSites->scrollToItem(site);
    break;
  }
}

void TfrmMCats::DeleteSites() {
  const std::string category = SelectedCategory();
  if (category.empty()) return;
  // selectedItems returns a list taken before any row is deleted. A site that the engine list does
  // not remove stays listed but is deselected.
  for (QTreeWidgetItem *row : ui->lvSites->selectedItems()) {
    if (FEngines.RemoveSiteFromCategory(category, S(row->text(kEngineKeyColumn))))
      delete row;
    else
      row->setSelected(false);
  }
}

void TfrmMCats::OpenSites() {
  // Each selected site's home address (column 1) is passed to the host. Every row is deselected,
  // even when there is no OpenUrl callback.
  for (QTreeWidgetItem *row : ui->lvSites->selectedItems()) {
    row->setSelected(false);
    if (FHost.OpenUrl) FHost.OpenUrl(S(row->text(1)));
  }
}

void TfrmMCats::ShowProperties() {
  QTreeWidgetItem *row = ui->lvSites->currentItem();
  // Only the current row, and only when it is selected and has an engine.
  core::TEngine *engine = row && row->isSelected() ? EngineOfRow(row) : nullptr;
  if (!engine) return;
  // Owned by this window: a window of the main window would be blocked while this one is
  // open. It shows the site for the category selected here.
  if (!FSiteProperties) {
    // Created once, on first use, and kept with this dialog as its parent.
    FSiteProperties = new TfrmSiteProperties(FLang, this);
    FSiteProperties->OnOpenUrl = [this](const std::string &url) {
      if (FHost.OpenUrl) FHost.OpenUrl(url);
    };
  }
  // The key is captured instead of the engine pointer, so that the resume handler looks the site
  // up again when it runs.
  const std::string key = core::TEngineList::EngineKey(*engine);
  FSiteProperties->OnResume = [this, key] {
    core::TEngine *site = FEngines.FindEngine(key);
    if (!site) return;
    // The host's ResumeSite is used when given. Otherwise the site's health record in the engine
    // list is resumed.
    const bool resumed = FHost.ResumeSite ? FHost.ResumeSite(*site) : FEngines.Health().Resume(key);
    if (!resumed) return;
    // After a resume, both the properties window and the site list show the new health.
    FSiteProperties->ShowHealth(
        presenter::HealthTextsOf(FEngines, *site, FLang, core::health::UnixNow()));
    FillSiteList();
  };
  // The description is for the category selected in this dialog. The report comes from the host
  // when it has a callback.
  FSiteProperties->Fill(presenter::DescribeSite(*engine, SelectedCategory(), FLang),
                        FHost.ReportFor ? FHost.ReportFor(*engine) : core::ReportOf(*engine));
  FSiteProperties->ShowHealth(
      presenter::HealthTextsOf(FEngines, *engine, FLang, core::health::UnixNow()));
  // Modal: the engine pointer used above stays the one shown until the window closes.
  FSiteProperties->exec();
}

// --- dragging sites -------------------------------------------------------------------------

bool TfrmMCats::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->lvSites->viewport()) {
    // A left press on a row that has an engine records that site's key and row. The drop handlers
    // later test for these.
    if (event->type() == QEvent::MouseButtonPress) {
      auto *press = static_cast<QMouseEvent *>(event);
      QTreeWidgetItem *row = ui->lvSites->itemAt(press->position().toPoint());
      if (FReady && press->button() == Qt::LeftButton && EngineOfRow(row)) {
        FPickedSite = S(row->text(kEngineKeyColumn));
        // The picked row index is the starting point from which DragOverSites counts the move.
        FPickedRow = ui->lvSites->indexOfTopLevelItem(row);
      }
    }
    // Returning true keeps the view's own drag handling from running, so only DragOverSites acts
    // on these events.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop)
      return DragOverSites(event);
  }
  // Drags over the category list are handled the same way, by DragOverCategories.
  if (watched == ui->lvCats->viewport() &&
      (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
       event->type() == QEvent::Drop))
    return DragOverCategories(event);
  // All other events go on to the views as usual.
  return QDialog::eventFilter(watched, event);
}

bool TfrmMCats::DragOverSites(QEvent *event) {
  auto *drag = static_cast<QDropEvent *>(event);
  QTreeWidgetItem *row = ui->lvSites->itemAt(drag->position().toPoint());
  // Only drags that carry the engine key format, started after a recorded press, come from this
  // dialog.
  const bool fromHere =
      drag->mimeData()->hasFormat(QString::fromLatin1(kEngineKeysMime)) && !FPickedSite.empty();
  // Dropping on the picked site's own row would move nothing, so that row is refused.
  const bool acceptable =
      fromHere && !(EngineOfRow(row) && S(row->text(kEngineKeyColumn)) == FPickedSite);
  if (event->type() != QEvent::Drop) {
    // DragEnter is accepted for any drag from here, even over the picked row, because a drag
    // refused on enter gets no further move events.
    if (acceptable || (event->type() == QEvent::DragEnter && fromHere))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  const std::string category = SelectedCategory();
  // A drop needs a selected category and a row under the cursor.
  if (!fromHere || category.empty() || !row) {
    drag->ignore();
    return true;
  }
  // A copy action is reported, so the drag's source does not remove rows as it may for a move. The
  // list is rebuilt below instead.
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  const int dropIndex = ui->lvSites->indexOfTopLevelItem(row);
  // For example, a site picked at row 2 and dropped on row 5 gives steps 3, and each selected
  // engine is moved 3 places down.
  const int steps = dropIndex - FPickedRow;
  // The selected rows in list order; each engine moves the same number of places.
  QList<QTreeWidgetItem *> selected;
  for (int i = 0; i < ui->lvSites->topLevelItemCount(); ++i)
    if (ui->lvSites->topLevelItem(i)->isSelected()) selected << ui->lvSites->topLevelItem(i);
  std::vector<core::TEngine *> moving;
  for (QTreeWidgetItem *site : selected)
    if (core::TEngine *engine = EngineOfRow(site)) moving.push_back(engine);
  // Moving down, the lowest goes first so that no moved site jumps over another.
  if (steps > 0) std::reverse(moving.begin(), moving.end());
  for (core::TEngine *engine : moving) {
    // MoveEngine takes the engine's index in the whole engine list, so that index is found first.
    // An engine no longer listed is skipped.
    const auto at = std::find(FEngines.Engines.begin(), FEngines.Engines.end(), engine);
    if (at == FEngines.Engines.end()) continue;
    FEngines.MoveEngine(static_cast<int>(at - FEngines.Engines.begin()), steps, category);
  }
  // The recorded pick is cleared, so a later drag must start with a new press.
  FPickedSite.clear();
  // The site list is rebuilt from the new engine order.
  CategorySelectionChanged();
  // The row at the drop index is selected when the refilled list is long enough to have it.
  if (dropIndex < ui->lvSites->topLevelItemCount()) {
    QTreeWidgetItem *target = ui->lvSites->topLevelItem(dropIndex);
    ui->lvSites->setCurrentItem(target);
    ui->lvSites->scrollToItem(target);
  }
  return true;
}

bool TfrmMCats::DragOverCategories(QEvent *event) {
  auto *drag = static_cast<QDropEvent *>(event);
  QTreeWidgetItem *target = ui->lvCats->itemAt(drag->position().toPoint());
  const bool fromHere =
      drag->mimeData()->hasFormat(QString::fromLatin1(kEngineKeysMime)) && !FPickedSite.empty();
  // Only the picked site is looked up to decide whether this drop is acceptable.
  core::TEngine *picked = fromHere ? FEngines.FindEngine(FPickedSite) : nullptr;
  // The target must be a category row that the presenter allows the picked site to join.
  const bool acceptable =
      picked && target && presenter::CanDropOnCategory(*picked, S(target->text(1)));
  if (event->type() != QEvent::Drop) {
    if (acceptable || (event->type() == QEvent::DragEnter && fromHere))
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  const std::string source = SelectedCategory();
  // A drop also needs a source category selected in the category list.
  if (!acceptable || source.empty()) {
    drag->ignore();
    return true;
  }
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  const std::string key = S(target->text(1));
  // Every selected site is added to the target, with the selected category as the source, and is
  // then deselected. Only the picked site went through CanDropOnCategory.
  for (QTreeWidgetItem *row : ui->lvSites->selectedItems()) {
    row->setSelected(false);
    FEngines.AddSiteToCategory(key, S(row->text(kEngineKeyColumn)), source);
  }
  // The recorded pick is cleared once the drop is done.
  FPickedSite.clear();
  return true;
}

// The categories the selected sites can join, each enabled when one of them can.
void TfrmMCats::FillAddToCategoryMenu() {
  // Rebuilt on each opening, because the categories and the site selection can change in between.
  mAddToCategory->clear();
  const std::string source = SelectedCategory();
  const QList<QTreeWidgetItem *> sites = ui->lvSites->selectedItems();
  for (int i = 0; i < ui->lvCats->topLevelItemCount(); ++i) {
    QTreeWidgetItem *category = ui->lvCats->topLevelItem(i);
    const std::string key = S(category->text(1));
    // One entry for each category row, in list order, with that row's picture and caption.
    QAction *entry = mAddToCategory->addAction(category->icon(0), category->text(0));
    bool any = false;
    for (QTreeWidgetItem *row : sites)
      if (const core::TEngine *engine = FEngines.FindEngine(S(row->text(kEngineKeyColumn))))
        any = any || presenter::CanDropOnCategory(*engine, key);
    // An entry is disabled without a source category, and for the source category itself.
    entry->setEnabled(any && !source.empty() && key != source);
    // The key is captured by value, so each entry adds the sites to its own category.
    connect(entry, &QAction::triggered, this, [this, key] { AddSelectedSitesTo(key); });
  }
}

void TfrmMCats::AddSelectedSitesTo(const std::string &key) {
  const std::string source = SelectedCategory();
  // Nothing is added without a selected source category.
  if (source.empty()) return;
  for (QTreeWidgetItem *row : ui->lvSites->selectedItems()) {
    const std::string site = S(row->text(kEngineKeyColumn));
    const core::TEngine *engine = FEngines.FindEngine(site);
    // Each site is checked on its own. Sites that may not join stay selected, and the sites that
    // are added are deselected.
    if (!engine || !presenter::CanDropOnCategory(*engine, key)) continue;
    row->setSelected(false);
    FEngines.AddSiteToCategory(key, site, source);
  }
}

// --- templates ------------------------------------------------------------------------------

void TfrmMCats::UpdateTemplateCommands() {
  // A template stores one category, so saving needs exactly one category selected.
  miSave->setEnabled(ui->lvCats->selectedItems().size() == 1);
}

void TfrmMCats::AddTemplate() {
  const QList<QTreeWidgetItem *> categories = ui->lvCats->selectedItems();
  // Ignored while a template title is being edited, where Insert belongs to the editor.
  if (categories.size() != 1 || FEditingTemplate) return;
  ui->lvQuick->clearSelection();
  // The new title is derived from the selected category's caption.
  std::string title = presenter::NewTemplateTitle(S(categories.first()->text(0)), FLang);
  // MakeUniqueTitle may change the title. When it returns false, no template is made.
  if (!FQuick.MakeUniqueTitle(title)) return;
  quickmenu::tQMItem *item = FQuick.AddTemplate(title);
  if (!item) return;
  const std::string category = S(categories.first()->text(1));
  item->SetCategory(category);
  // Stores the current site selection under the new template's key path.
  FEngines.SaveSelection(item->KeyPath());
  // Setting data and flags on the new row emits itemChanged. The guard keeps TemplateEdited out of
  // it.
  FReady = false;
  // Until the next FillTemplateList, column 1 shows the category key rather than its caption.
  auto *row = new QTreeWidgetItem(ui->lvQuick, {Q(title), Q(category)});
  row->setData(0, Qt::UserRole, Q(item->KeyPath()));
  row->setData(0, kOldCaptionRole, Q(title));
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
  FReady = true;
  ui->lvQuick->setCurrentItem(row);
  ui->lvQuick->scrollToItem(row);
  ui->lvQuick->setFocus();
  // Opens the title for editing at once. The edit goes through TemplateEdited.
  ui->lvQuick->editItem(row, 0);
}

void TfrmMCats::RenameTemplate() {
  // Renaming needs exactly one category selected, the same rule as for saving.
  if (ui->lvCats->selectedItems().size() != 1) return;
  QTreeWidgetItem *row = ui->lvQuick->currentItem();
  if (row && row->isSelected()) ui->lvQuick->editItem(row, 0);
}

void TfrmMCats::TemplateEdited(QTreeWidgetItem *row) {
  if (!FReady) return;
  const std::string title = S(row->text(0));
  quickmenu::tQMItem *item = TemplateOfRow(row);
  // Another template that already has the typed title, if there is one.
  quickmenu::tQMItem *other = FQuick.FindTemplate(title);
  // setText and setData below emit itemChanged, so the guard stops recursion.
  FReady = false;
  // The title is accepted when it is not empty, the row's template is found, and no other template
  // already has the title.
  if (!title.empty() && item && (!other || other == item)) {
    item->SetTitle(title);
    row->setData(0, kOldCaptionRole, row->text(0));
  } else {
    // When the title is refused, the last accepted title is put back.
    row->setText(0, row->data(0, kOldCaptionRole).toString());
  }
  FReady = true;
}

void TfrmMCats::EditingTemplate(bool on) {
  // AddTemplate and DeleteTemplates read this flag and do nothing while an editor is open.
  FEditingTemplate = on;
  // While the editor is open, Insert, Del and Enter belong to the editor. They come back when it
  // closes.
  miSave->setShortcut(on ? QKeySequence() : QKeySequence(Qt::Key_Insert));
  miDelete1->setShortcut(on ? QKeySequence() : QKeySequence(Qt::Key_Delete));
  miUse1->setShortcut(on ? QKeySequence() : QKeySequence(Qt::Key_Return));
}

void TfrmMCats::RewriteTemplate() {
  if (ui->lvCats->selectedItems().size() != 1) return;
  QTreeWidgetItem *row = ui->lvQuick->currentItem();
  // Replaces the selection stored for the current template with the sites selected now.
  if (quickmenu::tQMItem *item = row && row->isSelected() ? TemplateOfRow(row) : nullptr)
    FEngines.SaveSelection(item->KeyPath());
}

void TfrmMCats::DeleteTemplates() {
  // Del inside the title editor must not delete templates.
  if (FEditingTemplate) return;
  for (QTreeWidgetItem *row : ui->lvQuick->selectedItems()) {
    // The row is deleted even when no template is found for it.
    if (quickmenu::tQMItem *item = TemplateOfRow(row)) FQuick.DeleteTemplate(item);
    delete row;
  }
}

void TfrmMCats::UseTemplate() {
  const QList<QTreeWidgetItem *> rows = ui->lvQuick->selectedItems();
  // Only one selected template can be used at a time.
  if (rows.size() != 1) return;
  quickmenu::tQMItem *item = TemplateOfRow(rows.first());
  if (!item) return;
  // A template whose category is not listed is not used.
  QTreeWidgetItem *category = CategoryRowOf(item->Category());
  if (!category) return;
  const std::string keyPath = item->KeyPath();
  ChosenCategory = item->Category();
  ui->lvCats->scrollToItem(category);
  ui->lvCats->setFocus();
  // With FReady true, this selection runs CategorySelectionChanged, which selects the category in
  // the engine list and fills the sites.
  ui->lvCats->setCurrentItem(category);
  // Applies the selection stored under the template's key path.
  FEngines.UseSelection(keyPath);
  // Filled again after UseSelection, so that the rows show the template's check marks.
  FillSiteList();
}

// --- placement ------------------------------------------------------------------------------

void TfrmMCats::RestorePlacement() {
  // Restores the window placement stored under the dialog's key.
  ui::RestorePlacement(*this, FStore, std::string(kPlacementKey), "Placement");
  for (auto [view, path] : {std::pair{static_cast<QTreeWidget *>(ui->lvSites), kSiteColumnsKey},
                            std::pair{ui->lvCats, kCategoryColumnsKey}}) {
    platform::RegKey columns(FStore);
    // The key is opened without creating it. A view whose key is missing keeps its form widths.
    if (!columns.OpenKey(path, false)) continue;
    if (const auto state = columns.ReadBinary("Columns")) {
      // Widths only: the columns keep their order, and a hidden one stays hidden.
      QHeaderView *header = view->header();
      // A temporary header on the same model parses the stored state, so that only its section
      // sizes are copied onto the real header.
      QHeaderView stored(Qt::Horizontal);
      stored.setModel(view->model());
      // The stored bytes are handed to restoreState as a QByteArray. If parsing fails, no widths
      // are copied.
      if (stored.restoreState(QByteArray(reinterpret_cast<const char *>(state->data()),
                                         static_cast<int>(state->size()))))
        for (int column = 0; column < header->count(); ++column)
          if (!header->isSectionHidden(column) && stored.sectionSize(column) > 0)
            header->resizeSection(column, stored.sectionSize(column));
      // Set whenever a stored value exists, even one that failed to parse. FillSiteList then no
      // longer fits the columns to their texts.
      if (view == ui->lvSites) FSiteColumnsStored = true;
    }
  }
  platform::RegKey key(FStore);
  // Without a placement key, the stored splitter sizes stay 0 and showEvent changes nothing.
  if (!key.OpenKey(kPlacementKey, false)) return;
  // Applied once the window is shown: only then do the splitters have their sizes.
  FStoredDetailsHeight = key.ReadInteger("pcDetails.Height").value_or(0);
  FStoredSitesWidth = key.ReadInteger("lvSites.Width").value_or(0);
}

void TfrmMCats::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (FStoredDetailsHeight > 0) {
    const QList<int> sizes = ui->splMain->sizes();
    // The stored details height is used only when it is smaller than the two panes together. For
    // example, a total of 500 and a stored 150 give {350, 150}.
    const int total = sizes.value(0) + sizes.value(1);
    if (FStoredDetailsHeight < total)
      ui->splMain->setSizes({total - FStoredDetailsHeight, FStoredDetailsHeight});
  }
  if (FStoredSitesWidth > 0) {
    const QList<int> sizes = ui->splLists->sizes();
    // The stored site width is fitted into the total width of the three panes.
    const int total = sizes.value(0) + sizes.value(1) + sizes.value(2);
    // The category list gives way first, so that the regions keep their least width.
    const int cats = std::max(
        ui->lvCats->minimumWidth(),
        std::min(sizes.value(0), total - FStoredSitesWidth - ui->lvRegions->minimumWidth()));
    // When even the least category width does not leave room, the sizes are left as they are. A
    // stored 600 would need 120 + 600 + 80 = 800.
    if (cats + FStoredSitesWidth + ui->lvRegions->minimumWidth() <= total)
      ui->splLists->setSizes({cats, FStoredSitesWidth, total - cats - FStoredSitesWidth});
  }
  // Cleared so that later shows keep the sizes the user has set.
  FStoredDetailsHeight = FStoredSitesWidth = 0;
}

// Saves the window placement under the dialog's key.
void TfrmMCats::SavePlacement() {
  ui::SavePlacement(*this, FStore, std::string(kPlacementKey), "Placement");
  for (auto [view, path] : {std::pair{static_cast<QTreeWidget *>(ui->lvSites), kSiteColumnsKey},
                            std::pair{ui->lvCats, kCategoryColumnsKey}}) {
    platform::RegKey columns(FStore);
    // The whole header state is saved, but RestorePlacement takes only the column widths from it.
    const QByteArray state = view->header()->saveState();
    // Opened with creation, so the first save creates the key.
    if (columns.OpenKey(path, true))
      columns.WriteBinary("Columns", std::vector<std::uint8_t>(state.begin(), state.end()));
  }
  platform::RegKey key(FStore);
  if (!key.OpenKey(kPlacementKey, true)) return;
  // The details height and the site list width are what RestorePlacement and showEvent use next
  // time.
  key.WriteInteger("pcDetails.Height", ui->pcDetails->height());
  key.WriteInteger("lvSites.Width", ui->lvSites->width());
}

void TfrmMCats::done(int result) {
  // done runs for both accept and reject, so the placement is saved whichever way the dialog is
  // closed through them.
  SavePlacement();
  QDialog::done(result);
}

}  // namespace trawler::ui
