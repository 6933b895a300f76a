// The category manager in the running program: opened by Manage Categories and by the
// category field's button, driven with clicks, keys, menus and drops, and what it changes
// seen in the next search against the site simulator.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "core/engine_list.h"
#include "core/health/site_health_store.h"
#include "presenter/main/engine_rows.h"
#include "sitesim/site_simulator.h"
#include "support/quickmenu/quick_menu.h"
#include "testlib/window_context.h"
#include "ui/categories/category_manager.h"
#include "ui/categories/site_tree_widget.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;

sitesim::SimSite Site(const char *id, std::vector<std::string> categories,
                      const char *region = "World") {
  sitesim::SimSite site;
  site.id = id;
  site.caption = id;
  site.categoryKeys = std::move(categories);
  site.region = region;
  site.total = 3;
  site.overlapPercent = 0;
  return site;
}

}  // namespace

// Each test gets a fresh profile and window, while the simulator and its site files are shared by
// the whole run. init makes a new profile. OpenWindow builds the window over that profile and the
// shared site directory. cleanup destroys the window and then the profile. Tests drive dialogs
// through WithManager or WhenShown, which must be armed before the key or click that opens a modal
// loop.
class CategoryManagerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<sitesim::SiteSimulator> FSim;
  // Written once by initTestCase and passed as SitesDir to every window, so all tests see the same
  // five sites.
  QTemporaryDir FSites;
  // Replaced in init, so each test starts with an empty profile. Within one test it outlives
  // FWindow.reset(), so a second OpenWindow sees what the first window saved.
  std::unique_ptr<QTemporaryDir> FProfile;
  // Gives scripted answers to the window's questions. init clears it and sets the default to No,
  // so any question a test does not script is answered No.
  ui::ScriptedAsker FAsker;
  std::unique_ptr<ui::TfrmMain> FWindow;
  // Set only after the script in WithManager has finished. It is checked once the opening key
  // returns, which proves the dialog really appeared.
  bool FScriptRan = false;

  // Builds the main window over the test's profile and the shared sites, shows it, and returns
  // only once it can search.
  void OpenWindow() {
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = FProfile->path().toStdString();
    where.SitesDir = FSites.path().toStdString();
    options.Questions = &FAsker;
    options.LocalSites = true;
    // Ignores every URL it is given, so nothing is opened outside the test.
    options.OpenUrl = [](const std::string &, const std::string &) {};
    FWindow = std::make_unique<ui::TfrmMain>(testlib::WindowContext(where), options);
    FWindow->show();
    Activate();
    // aSearch becoming enabled is taken as the sign that the window has loaded its sites; QTRY
    // polls until then.
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  // Without a window manager nobody hands the activation back when a dialog closes.
  void Activate() {
    QApplication::setActiveWindow(FWindow.get());
    // A failed QVERIFY here returns only from Activate, and the calling test carries on with the
    // failure recorded.
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  }

  // qFatal stops the whole run when the named child is missing, instead of letting a null pointer
  // crash a later call.
  template <typename T>
  T *Child(QObject *parent, const char *name) {
    T *child = parent->findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }

  // Runs script once find() gives a visible widget: from inside the modal loop that is
  // running by then.
  void WhenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> script) {
    // The timer is parented to the test object and fires every 20 ms. A modal dialog runs a nested
    // event loop, so the timer still fires while the code that opened the dialog is blocked in it.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, find, script] {
      QWidget *widget = find();
      // Not created yet or not shown yet: keep polling on the next tick.
      if (!widget || !widget->isVisible()) return;
      // Stopping before the script runs matters. Scripts spin the event loop themselves (QTRY,
      // menus, editors), and a timer still running would start the script a second time from
      // inside itself.
      poll->stop();
      poll->deleteLater();
      script(widget);
    });
    poll->start(20);
  }

  // Opens the category manager with a key (Ctrl+U, or Ctrl+Enter in the category field for
  // the chooser) and runs script in it; the script must close it.
  void WithManager(bool choosing, std::function<void(ui::TfrmMCats &)> script) {
    // Reset first, so a dialog that never opens shows up as a failure of the QVERIFY below.
    FScriptRan = false;
    // CategoryManager() can be null until the key has created the dialog; WhenShown keeps polling
    // until then.
    WhenShown([this] { return static_cast<QWidget *>(FWindow->CategoryManager()); },
              [this, script](QWidget *dialog) {
                QApplication::setActiveWindow(dialog);
                script(*static_cast<ui::TfrmMCats *>(dialog));
                FScriptRan = true;
                // If the script left the dialog open, reject ends its modal loop. Without this the
                // key click below would never return.
                if (dialog->isVisible()) static_cast<QDialog *>(dialog)->reject();
              });
    // The chooser is opened from the category field, and that is the mode in which Select and
    // Return pick a category. Ctrl+U is sent to whatever has focus in the window.
    if (choosing) {
      auto *field = Child<QLineEdit>(FWindow.get(), "cedtCategory");
      field->setFocus();
      // The click returns only after the dialog's modal loop has ended, which is why WhenShown was
      // armed before it.
      QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    } else {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::ControlModifier);
    }
    QVERIFY(FScriptRan);
    // The dialog closing leaves no active window unless one is set here.
    Activate();
  }

  // Returns null when no list has that name; the helpers that take the result do not check it.
  static QTreeWidget *List(ui::TfrmMCats &dialog, const char *name) {
    return dialog.findChild<QTreeWidget *>(name);
  }
  // Only top-level rows in column 0 are searched, and the match must be exact. With duplicates the
  // first row wins; with none the result is null, which Click and ClickCheckBox turn into a failed
  // QVERIFY.
  static QTreeWidgetItem *Row(QTreeWidget *list, const QString &caption) {
    const QList<QTreeWidgetItem *> rows = list->findItems(caption, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.first();
  }
  // Reads the rows in their current display order, so sorting, filtering and drag reordering all
  // show up in the result.
  static QStringList Captions(QTreeWidget *list) {
    QStringList captions;
    for (int i = 0; i < list->topLevelItemCount(); ++i) captions << list->topLevelItem(i)->text(0);
    return captions;
  }
  // Focus goes to the list first, so later keys such as F2, Delete and Return reach it. The click
  // lands in the middle of the row's full rectangle; with Ctrl held it adds the row to the
  // selection.
  static void Click(QTreeWidget *list, QTreeWidgetItem *row,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QVERIFY(row);
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(row).center());
  }

  // A click on the check box of a row's first cell.
  static void ClickCheckBox(QTreeWidget *list, QTreeWidgetItem *row) {
    QVERIFY(row);
    // A click in the middle of the row would only select it. The style is asked where it draws the
    // check indicator for a cell with a check box and text, and the click goes there.
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(list->indexFromItem(row, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = row->text(0);
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
  }

  // Opens the list's context menu and clicks the item of that name; when inspect is given,
  // it sees the menu first and the menu is closed with Esc instead.
  void MenuItem(QTreeWidget *list, const char *name,
                std::function<void(QMenu &)> inspect = nullptr) {
    // shown is captured by reference. The popup's modal loop runs inside sendEvent, so the poll
    // fires and finishes before MenuItem returns and before shown is checked.
    bool shown = false;
    WhenShown([] { return QApplication::activePopupWidget(); },
              [&shown, name, inspect](QWidget *popup) {
                auto *menu = qobject_cast<QMenu *>(popup);
                shown = menu != nullptr;
                if (!menu) return;
                // With inspect given the name is not used; callers pass "".
                if (inspect) {
                  inspect(*menu);
                  QTest::keyClick(menu, Qt::Key_Escape);
                  return;
                }
                QAction *item = menu->findChild<QAction *>(name);
                // A failure here returns only from the lambda. The menu is then left open until
                // the test's own checks fail.
                QVERIFY2(item, name);
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
              });
    // The menu is asked for at the centre of the viewport. What it offers depends on the dialog's
    // state, which the test has set up by clicking rows beforehand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, list->viewport()->rect().center(),
                            list->viewport()->mapToGlobal(list->viewport()->rect().center()));
    QApplication::sendEvent(list->viewport(), &event);
    QVERIFY(shown);
  }

  // The selected sites dragged from their picked row and dropped on a row of target;
  // whether the list under the mouse accepted them.
  static bool Drop(ui::TfrmMCats &dialog, QTreeWidget *target, QTreeWidgetItem *onto) {
    // The payload is built by hand from the key column of the selected site rows: one key per
    // line, UTF-8, under the engine-keys MIME type.
    QStringList keys;
    for (QTreeWidgetItem *row : List(dialog, "lvSites")->selectedItems())
      keys << row->text(ui::kEngineKeyColumn);
    QMimeData data;
    data.setData(QString::fromLatin1(ui::kEngineKeysMime), keys.join('\n').toUtf8());
    const QPoint at = target->visualItemRect(onto).center();
    // Copy and move are both offered, so the list under the mouse is free to pick either.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The enter, move and drop events are sent in the same order a real drag delivers them. The
    // move event carries the row under the mouse, so it is where the target refuses a drop, for
    // example a site on its own category or on its own row.
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &move);
    // When the move is refused no drop is sent and the result is false.
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    return drop.isAccepted();
  }

  // Types a new caption into the open caption editor and ends it with Enter.
  static void TypeCaption(const QString &text) {
    // After Add or F2 the caption editor holds the focus, so the focus widget is taken to be that
    // editor.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selecting everything first makes the typed text replace the default caption.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

  static void TypeCaptionAfterF2(QTreeWidget *list, const QString &text) {
    QTest::keyClick(list, Qt::Key_F2);
    TypeCaption(text);
  }

  // Opens the New Search drop-down with a click on its arrow and walks the items named
  // (by text or object name), one menu level each; the last is clicked.
  void NewSearchMenu(QStringList path) {
    int level = 0;
    auto *poll = new QTimer(this);
    // Each tick handles the topmost visible popup. The "walked" property marks a menu that has
    // already been clicked in, so a parent menu still showing while its submenu opens is not
    // clicked a second time.
    connect(poll, &QTimer::timeout, this, [&level, path, poll] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible() || menu->property("walked").toBool()) return;
      menu->setProperty("walked", true);
      QAction *item = nullptr;
      // A path step can name an item's text, its object name or its submenu's object name. The
      // last form lets the path say "mQuickTemplates" for the item that opens that submenu. When
      // several items match, the last one wins.
      for (QAction *action : menu->actions())
        if (action->text() == path[level] || action->objectName() == path[level] ||
            (action->menu() && action->menu()->objectName() == path[level]))
          item = action;
      // The named item is not there: the menu is closed and level stays short, so the QCOMPARE at
      // the end fails.
      if (!item) {
        poll->stop();
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
      }
      // level counts the steps clicked. Polling stops once the last step is clicked, so nothing
      // that pops up afterwards is walked.
      if (++level == path.size()) poll->stop();
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    poll->start(20);
    auto *bar = Child<QToolBar>(FWindow.get(), "tbMain");
    QWidget *button = bar->widgetForAction(FWindow->Actions().aReset);
    // A point 4 px from the right edge hits the button's menu arrow, which opens the drop-down
    // instead of triggering aReset. The click returns only when the menu loop has ended.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 4, button->height() / 2));
    poll->stop();
    poll->deleteLater();
    // Setting an empty QVariant removes the "walked" marks from the window's menus, so the next
    // call can walk the same menus again.
    for (QMenu *menu : FWindow->findChildren<QMenu *>()) menu->setProperty("walked", QVariant());
    QCOMPARE(level, path.size());
  }

  // Keeps the whole target of every "/site/" request and sorts them, so two searches can be
  // compared whatever order their requests came in.
  std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const sitesim::RecordedRequest &request : FSim->requests())
      if (request.target.rfind("/site/", 0) == 0) targets.push_back(request.target);
    std::sort(targets.begin(), targets.end());
    return targets;
  }

  // The request log is cleared first, so AskedSites and Targets see only this search.
  void Search(const QString &query) {
    FSim->clearRequests();
    auto *box = Child<QComboBox>(FWindow.get(), "edtQuery");
    box->setFocus();
    box->lineEdit()->selectAll();
    // The query typed here replaces the whole text, because it was all selected first. F9 then
    // starts the search, and the wait lasts until the window is Idle again, for at most
    // kSearchTimeoutMs.
    QTest::keyClicks(box, query);
    QTest::keyClick(box, Qt::Key_F9);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
  }

  // The ids of the sites the last search asked, in the order they were first asked.
  std::set<std::string> AskedSites() {
    // The ids come back sorted and each one only once. A site asked several times counts once.
    std::set<std::string> ids;
    for (const sitesim::RecordedRequest &request : FSim->requests()) {
      if (request.target.rfind("/site/", 0) != 0) continue;
      // 6 is the length of "/site/". A target "/site/alpha/x" leaves "alpha/x", and the cut at the
      // next '/' gives "alpha". With no further '/', find gives npos and the whole rest is kept.
      const std::string rest = request.target.substr(6);
      ids.insert(rest.substr(0, rest.find('/')));
    }
    return ids;
  }

 private slots:
  void initTestCase() {
    // Category "0" holds alpha, bravo and delta, and the tests see it as "Common search". Category
    // "5" holds charlie, delta and echo, seen as "Search engines". delta is in both, and echo
    // alone is in region Mars.
    FSim = std::make_unique<sitesim::SiteSimulator>(std::vector<sitesim::SimSite>{
        Site("alpha", {"0"}), Site("bravo", {"0"}), Site("charlie", {"5"}),
        Site("delta", {"0", "5"}), Site("echo", {"5"}, "Mars")});
    // The simulator must start before the site files are written; a zero from start() fails the
    // whole run.
    QVERIFY(FSim->start() != 0);
    QVERIFY(FSim->writeSiteFiles(FSites.path().toStdString()));
  }

  void init() {
    FProfile = std::make_unique<QTemporaryDir>();
    FAsker.Answers.clear();
    FAsker.Asked.clear();
    // Any question the test does not answer in Answers gets No.
    FAsker.Default = QMessageBox::No;
  }

  void cleanup() {
    // The window is destroyed while its profile directory still exists, and only then is the
    // directory removed.
    FWindow.reset();
    FProfile.reset();
  }

  void cleanupTestCase() { FSim->stop(); }

  void userCategoryWithTwoSitesSearchesOnlyTheTickedOne() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      // Managing: no Select or Cancel.
      QVERIFY(!Child<QPushButton>(&dialog, "btnSelect")->isVisible());
      // The menu is only inspected here; the empty name is ignored.
      MenuItem(cats, "", [](QMenu &menu) {
        QVERIFY(!menu.findChild<QAction *>("miSelect")->isVisible());
        QVERIFY(!menu.findChild<QAction *>("miCancel")->isVisible());
      });
      MenuItem(cats, "miAddCategory");
      // The text after ';' becomes the category's tip: "Fish;Fresh fish" gives caption "Fish" with
      // tip "Fresh fish".
      TypeCaption(QStringLiteral("Fish;Fresh fish"));
      // The editor hands its text over once the key is handled.
      QTRY_VERIFY(Row(cats, QStringLiteral("Fish")));
      QTreeWidgetItem *fish = Row(cats, QStringLiteral("Fish"));
      QCOMPARE(fish->toolTip(0), QStringLiteral("Fresh fish"));
      // The new category is selected and has no sites yet.
      QVERIFY(fish->isSelected());
      QVERIFY(sites->topLevelItemCount() == 0);

      Click(cats, Row(cats, QStringLiteral("Common search")));
      QCOMPARE(Captions(sites), (QStringList{"alpha", "bravo", "delta"}));
      Click(sites, Row(sites, QStringLiteral("alpha")));
      // Ctrl adds bravo to alpha, so both sites are dragged together.
      Click(sites, Row(sites, QStringLiteral("bravo")), Qt::ControlModifier);
      // A site is not dropped on a category it serves already.
      QVERIFY(!Drop(dialog, cats, Row(cats, QStringLiteral("Common search"))));
      // Dropping on Fish adds both sites to it; they stay in Common search as well.
      QVERIFY(Drop(dialog, cats, Row(cats, QStringLiteral("Fish"))));

      Click(cats, Row(cats, QStringLiteral("Fish")));
      QCOMPARE(Captions(sites), (QStringList{"alpha", "bravo"}));
      // The "@" column names the category the site serves here; the key is its tip.
      QCOMPARE(Row(sites, QStringLiteral("bravo"))->text(3), QStringLiteral("Common search"));
      QCOMPARE(Row(sites, QStringLiteral("bravo"))->toolTip(3), QStringLiteral("0"));
      ClickCheckBox(sites, Row(sites, QStringLiteral("bravo")));  // untick
      QCOMPARE(Row(sites, QStringLiteral("bravo"))->checkState(0), Qt::Unchecked);
    });
    // The new category is in the Categories menu at once.
    bool listed = false;
    // The menu entry is the caption followed by something in parentheses, so only the "Fish ("
    // prefix is checked.
    for (QAction *item : FWindow->findChild<QMenu *>("mCategories")->actions())
      listed = listed || item->text().startsWith(QStringLiteral("Fish ("));
    QVERIFY(listed);

    WithManager(true, [this](ui::TfrmMCats &dialog) {
      QVERIFY(Child<QPushButton>(&dialog, "btnSelect")->isVisible());
      QTreeWidget *cats = List(dialog, "lvCats");
      // In chooser mode the category list has the focus as soon as the dialog opens.
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cats));
      Click(cats, Row(cats, QStringLiteral("Fish")));
      QTest::keyClick(cats, Qt::Key_Return);  // Select
      QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(Child<QLineEdit>(FWindow.get(), "cedtCategory")->text(), QStringLiteral("Fish"));
    QVERIFY(FWindow->windowTitle().contains(QStringLiteral("Fish")));
    Search(QStringLiteral("trout"));
    // bravo was unticked in Fish, so only alpha is asked.
    QCOMPARE(AskedSites(), (std::set<std::string>{"alpha"}));
  }

  void orderSetInTheDialogIsTheEnginesTabOrder() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      Click(cats, Row(cats, QStringLiteral("Common search")));
      QCOMPARE(Captions(sites), (QStringList{"alpha", "bravo", "delta"}));
      // delta dragged onto alpha's row: two places up.
      Click(sites, Row(sites, QStringLiteral("delta")));
      // Dropping a site on a row of the site list reorders it: delta takes alpha's place, and
      // alpha and bravo move down one each.
      QVERIFY(Drop(dialog, sites, Row(sites, QStringLiteral("alpha"))));
      QCOMPARE(Captions(sites), (QStringList{"delta", "alpha", "bravo"}));
      QVERIFY(Row(sites, QStringLiteral("delta"))->isSelected());
      // A site is not dropped on itself.
      Click(sites, Row(sites, QStringLiteral("bravo")));
      QVERIFY(!Drop(dialog, sites, Row(sites, QStringLiteral("bravo"))));
    });
    Search(QStringLiteral("pike"));
    QStringList order;
    // The Engines tab lists the sites of the last search in the order set in the dialog.
    for (const presenter::EngineRow &row : FWindow->EngineRowList())
      order << QString::fromStdString(row.Caption);
    QCOMPARE(order, (QStringList{"delta", "alpha", "bravo"}));
  }

  void builtInCategoriesKeepTheirNameAndPicture() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      // Checks that rename, delete and picture are all enabled or all disabled for the selected
      // category, through an inspected context menu.
      const auto commandsEnabled = [this, cats](bool expected) {
        MenuItem(cats, "", [expected](QMenu &menu) {
          for (const char *name : {"miRenameCategory", "miDeleteCategory", "miSelectPicture"})
            QVERIFY2(menu.findChild<QAction *>(name)->isEnabled() == expected, name);
        });
      };
      Click(cats, Row(cats, QStringLiteral("Common search")));
      commandsEnabled(false);
      // F2 on a built-in category opens no editor, so the focus stays on the list.
      QTest::keyClick(cats, Qt::Key_F2);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cats));  // no editor
      MenuItem(cats, "miAddCategory");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // keeps the caption
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cats));
      QVERIFY(dialog.isVisible());  // Esc closed the editor, not the dialog
      // A new category starts with the caption "New user category" and is selected at once.
      QVERIFY(Row(cats, QStringLiteral("New user category"))->isSelected());
      commandsEnabled(true);

      // Its picture comes from the picture chooser.
      bool chosen = false;
      // The chooser is found among the top-level widgets by its class name; it opens modally from
      // the menu item below.
      WhenShown(
          [] {
            for (QWidget *top : QApplication::topLevelWidgets())
              if (top->inherits("trawler::ui::TfrmSelectImage") && top->isVisible()) return top;
            return static_cast<QWidget *>(nullptr);
          },
          [&chosen](QWidget *chooser) {
            auto *pictures = chooser->findChild<QListWidget *>("lvImgs");
            // Picks the fourth picture, index 3, and confirms with OK; the check after the dialog
            // expects Image 3.
            QTest::mouseClick(pictures->viewport(), Qt::LeftButton, {},
                              pictures->visualItemRect(pictures->item(3)).center());
            QTest::mouseClick(chooser->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
            chosen = true;
          });
      MenuItem(cats, "miSelectPicture");
      QVERIFY(chosen);
    });
    // The category key is taken as the first two characters of the first user-category entry.
    const std::string key = FWindow->Engines().UserCategories.front().substr(0, 2);
    QCOMPARE(FWindow->Engines().CategoryInfo(key).Image, 3);
  }

  // Add to Category in the sites' menu does what a drop on the category does, without the
  // mouse's drag; the site's own category is not offered.
  void sitesJoinACategoryFromTheMenu() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      Click(cats, Row(cats, QStringLiteral("Common search")));
      Click(sites, Row(sites, QStringLiteral("alpha")));
      bool chose = false;
      WhenShown([] { return QApplication::activePopupWidget(); },
                [&chose](QWidget *popup) {
                  auto *menu = qobject_cast<QMenu *>(popup);
                  // A popup that is not a menu, or has no submenu of that name, fails at the
                  // QVERIFY below.
                  QMenu *add = menu ? menu->findChild<QMenu *>("mAddToCategory") : nullptr;
                  QVERIFY(add);
                  // Clicking the submenu's own action opens the submenu, and QTRY waits until it
                  // is visible.
                  QTest::mouseClick(menu, Qt::LeftButton, {},
                                    menu->actionGeometry(add->menuAction()).center());
                  QTRY_VERIFY(add->isVisible());
                  QAction *target = nullptr;
                  for (QAction *entry : add->actions()) {
                    if (entry->text() == QStringLiteral("Search engines")) target = entry;
                    // Common search is alpha's own category, so it is offered but disabled.
                    if (entry->text() == QStringLiteral("Common search"))
                      QVERIFY(!entry->isEnabled());
                  }
                  QVERIFY(target && target->isEnabled());
                  QTest::mouseClick(add, Qt::LeftButton, {}, add->actionGeometry(target).center());
                  chose = true;
                });
      // The menu is asked for on alpha's row, the site selected above.
      const QPoint at = sites->visualItemRect(Row(sites, QStringLiteral("alpha"))).center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, sites->viewport()->mapToGlobal(at));
      QApplication::sendEvent(sites->viewport(), &event);
      QVERIFY(chose);
      Click(cats, Row(cats, QStringLiteral("Search engines")));
      // alpha now appears in Search engines along with that category's own sites.
      QCOMPARE(Captions(sites), (QStringList{"alpha", "charlie", "delta", "echo"}));
    });
  }

  // The site list marks a resting site and a broken one over their pictures, and their tips
  // say why before the site's own description; a healthy site has neither.
  void siteListMarksRestingAndBrokenSites() {
    OpenWindow();
    core::TEngineList &engines = FWindow->Engines();
    // The caption must name an existing site, since the result is used without a check.
    auto keyOf = [&engines](const char *caption) {
      return core::TEngineList::EngineKey(*engines.FindEngineByCaption(caption));
    };
    // The states are saved before the manager opens, so the site list reads them when it fills.
    core::health::SiteHealthStore store(engines.Registry());
    core::health::SiteHealth resting, broken;
    // A pause 600 s in the future with RateLimited gives a tip like "paused until … (too many
    // requests)".
    resting.Standing.Pause = {core::health::UnixNow() + 600,
                              core::health::SiteOutcome::RateLimited};
    broken.Standing.Broken = true;
    QVERIFY(store.Save(keyOf("alpha"), resting));
    QVERIFY(store.Save(keyOf("bravo"), broken));

    WithManager(false, [](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      Click(cats, Row(cats, QStringLiteral("Common search")));
      QTreeWidgetItem *alpha = Row(sites, QStringLiteral("alpha"));
      QTreeWidgetItem *bravo = Row(sites, QStringLiteral("bravo"));
      QTreeWidgetItem *delta = Row(sites, QStringLiteral("delta"));
      QVERIFY(alpha && bravo && delta);
      QVERIFY2(alpha->toolTip(0).startsWith("paused until ") &&
                   alpha->toolTip(0).contains("(too many requests)"),
               qPrintable(alpha->toolTip(0)));
      QVERIFY(!alpha->icon(0).isNull());
      QVERIFY2(bravo->toolTip(0).startsWith("broken: "), qPrintable(bravo->toolTip(0)));
      QVERIFY(!bravo->icon(0).isNull());
      QVERIFY(!delta->toolTip(0).contains("paused") && !delta->toolTip(0).contains("broken"));
      // delta has no saved state, so it has no tip text about health and no icon.
      QVERIFY(delta->icon(0).isNull());
    });
  }

  void deleteRemovesOnlyAddedSitesAndRegionsFilterTheList() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      QTreeWidget *regions = List(dialog, "lvRegions");
      Click(cats, Row(cats, QStringLiteral("Common search")));
      Click(sites, Row(sites, QStringLiteral("alpha")));
      // alpha joins Search engines by a drop, on top of that category's own sites from the site
      // files.
      QVERIFY(Drop(dialog, cats, Row(cats, QStringLiteral("Search engines"))));
      Click(cats, Row(cats, QStringLiteral("Search engines")));
      QCOMPARE(Captions(sites), (QStringList{"alpha", "charlie", "delta", "echo"}));

      // Mars off: echo goes, the selected site stays selected.
      Click(sites, Row(sites, QStringLiteral("delta")));
      // The Regions list filters the site list: unticking Mars hides echo.
      ClickCheckBox(regions, Row(regions, QStringLiteral("Mars")));
      QCOMPARE(Captions(sites), (QStringList{"alpha", "charlie", "delta"}));
      QVERIFY(Row(sites, QStringLiteral("delta"))->isSelected());

      Click(sites, Row(sites, QStringLiteral("alpha")));
      Click(sites, Row(sites, QStringLiteral("charlie")), Qt::ControlModifier);
      // Delete acts on alpha and charlie. Only alpha was added by the drop, so only alpha goes,
      // and charlie stays in its own category.
      QTest::keyClick(sites, Qt::Key_Delete);
      QCOMPARE(Captions(sites), (QStringList{"charlie", "delta"}));
      QVERIFY(!Row(sites, QStringLiteral("charlie"))->isSelected());
    });
    // The Regions drop-down follows at once.
    for (QAction *region : FWindow->findChild<QMenu *>("pmRegions")->actions())
      QCOMPARE(region->isChecked(), region->text() != QStringLiteral("Mars"));
  }

  void fieldFollowsRenameAndDeletionFallsBackToTheRoot() {
    OpenWindow();
    auto *field = Child<QLineEdit>(FWindow.get(), "cedtCategory");
    WithManager(true, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      MenuItem(cats, "miAddCategory");
      TypeCaption(QStringLiteral("Carp"));
      QTRY_VERIFY(Row(cats, QStringLiteral("Carp")));
      // The editor has just closed, so the focus is put back on the list for Return to select
      // Carp.
      cats->setFocus();
      QTest::keyClick(cats, Qt::Key_Return);
    });
    QCOMPARE(field->text(), QStringLiteral("Carp"));
    // The chosen category's key is kept in Settings; a user category's key is never "0".
    const std::string carp = FWindow->Settings().Category;
    QVERIFY(carp != "0");

    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QVERIFY(Row(cats, QStringLiteral("Carp"))->isSelected());  // the current category
      QTest::keyClick(cats, Qt::Key_F2);
      TypeCaption(QStringLiteral("Bream"));
      QTRY_VERIFY(Row(cats, QStringLiteral("Bream")));
    });
    QCOMPARE(field->text(), QStringLiteral("Bream"));
    QVERIFY(FWindow->windowTitle().contains(QStringLiteral("Bream")));

    // The one Yes is used for the delete confirmation.
    FAsker.Answers.push_back(QMessageBox::Yes);
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      MenuItem(List(dialog, "lvCats"), "miDeleteCategory");
      QVERIFY(!Row(List(dialog, "lvCats"), QStringLiteral("Bream")));
    });
    // Exactly one question was asked, and it names the category in quotes.
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QVERIFY(FAsker.Asked.front().text.contains(QStringLiteral("\"Bream\"")));
    // After the current category is deleted, the window falls back to category "0".
    QCOMPARE(FWindow->Settings().Category, std::string("0"));
    QCOMPARE(field->text(), QStringLiteral("Common search"));
    Search(QStringLiteral("roach"));
    QCOMPARE(AskedSites(), (std::set<std::string>{"alpha", "bravo", "delta"}));
  }

  void templatesGetFreeTitlesAndKeepThemOnBadRenames() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *quick = List(dialog, "lvQuick");
      Click(cats, Row(cats, QStringLiteral("Common search")));
      quick->setFocus();
      // Insert adds a template for the selected category and opens its caption editor. Esc keeps
      // the default title.
      QTest::keyClick(quick, Qt::Key_Insert);
      QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(quick));
      // The second template gets the next free title: the same text with " 1" added.
      QTest::keyClick(quick, Qt::Key_Insert);
      QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(quick));
      QVERIFY(Row(quick, QStringLiteral("Common search: new template")));
      QTreeWidgetItem *second = Row(quick, QStringLiteral("Common search: new template 1"));
      QVERIFY(second);
      // Column 1 holds the category key of Common search.
      QCOMPARE(second->text(1), QStringLiteral("0"));

      // A rename to a title already in use and a rename to nothing both leave the old title in
      // place.
      for (const QString &bad : {QStringLiteral("Common search: new template"), QString()}) {
        QTest::keyClick(quick, Qt::Key_F2);
        if (bad.isEmpty()) {
          // TypeCaption with an empty string would type nothing and leave the old text selected,
          // so the text is deleted explicitly.
          auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
          QVERIFY(editor);
          editor->selectAll();
          QTest::keyClick(editor, Qt::Key_Delete);
          QTest::keyClick(editor, Qt::Key_Return);
        } else {
          TypeCaption(bad);
        }
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(quick));
        QCOMPARE(second->text(0), QStringLiteral("Common search: new template 1"));
      }
      TypeCaptionAfterF2(quick, QStringLiteral("Perch"));
      QTRY_COMPARE(second->text(0), QStringLiteral("Perch"));
      // Delete takes the selected template away.
      QTest::keyClick(quick, Qt::Key_Delete);
      QVERIFY(!Row(quick, QStringLiteral("Perch")));
    });
    // The first template is still in the window's menu, and Perch is not.
    QVERIFY(!FWindow->findChild<QMenu *>("mQuickTemplates")->actions().isEmpty());
    for (QAction *item : FWindow->findChild<QMenu *>("mQuickTemplates")->actions())
      QVERIFY(!item->text().startsWith(QStringLiteral("Perch")));
  }

  void numberColumnSortsByKeyAndTicksSortByCategory() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      MenuItem(cats, "miAddCategory");
      TypeCaption(QStringLiteral("Aardvark"));
      QTRY_VERIFY(Row(cats, QStringLiteral("Aardvark")));
      // The click lands 5 px inside section 1's header. Sorting by that column puts built-in keys
      // "0" and "5" ahead of the user category.
      QTest::mouseClick(
          cats->header()->viewport(), Qt::LeftButton, {},
          QPoint(cats->header()->sectionViewportPosition(1) + 5, cats->header()->height() / 2));
      QCOMPARE(Captions(cats), (QStringList{"Common search", "Search engines", "Aardvark"}));
      // Section 0 sorts by caption, which brings Aardvark first.
      QTest::mouseClick(
          cats->header()->viewport(), Qt::LeftButton, {},
          QPoint(cats->header()->sectionViewportPosition(0) + 5, cats->header()->height() / 2));
      QCOMPARE(Captions(cats), (QStringList{"Aardvark", "Common search", "Search engines"}));
      // The last sort chosen is by key, and that is what the window's miSortCategory shows after
      // the dialog closes.
      QTest::mouseClick(
          cats->header()->viewport(), Qt::LeftButton, {},
          QPoint(cats->header()->sectionViewportPosition(1) + 5, cats->header()->height() / 2));
    });
    QVERIFY(FWindow->findChild<QAction *>("miSortCategory")->isChecked());
  }

  void cancelledChooserKeepsTheCategory() {
    OpenWindow();
    WithManager(true, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      Click(cats, Row(cats, QStringLiteral("Search engines")));
      // Esc closes the chooser without taking the clicked category.
      QTest::keyClick(cats, Qt::Key_Escape);
      QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(FWindow->Settings().Category, std::string("0"));
    Search(QStringLiteral("tench"));
    QCOMPARE(AskedSites(), (std::set<std::string>{"alpha", "bravo", "delta"}));
  }

  void storedQuickSearchRunAgainAsksTheSame() {
    OpenWindow();
    // Category 5 with delta unticked, any word.
    WithManager(true, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      Click(cats, Row(cats, QStringLiteral("Search engines")));
      // Unticking delta inside Search engines applies only to that category.
      ClickCheckBox(sites, Row(sites, QStringLiteral("delta")));
      // The focus goes back to the category list so that Return selects instead of acting on the
      // sites.
      cats->setFocus();
      QTest::keyClick(cats, Qt::Key_Return);
    });
    auto *match = Child<QComboBox>(FWindow.get(), "cbxMatchMode");
    match->setFocus();
    // Down moves the match mode from index 0 to index 1.
    QTest::keyClick(match, Qt::Key_Down);
    QCOMPARE(match->currentIndex(), 1);
    Search(QStringLiteral("silver carp"));
    const std::vector<std::string> first = Targets();
    QVERIFY(!first.empty());
    QVERIFY(AskedSites().count("charlie") && !AskedSites().count("delta"));

    bool named = false;
    // Store Quick Search asks for a name in an input dialog. The name it proposes is the category
    // caption, a colon, and the query.
    WhenShown(
        [] {
          for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QInputDialog *>(top) && top->isVisible()) return top;
          return static_cast<QWidget *>(nullptr);
        },
        [&named](QWidget *prompt) {
          auto *input = prompt->findChild<QLineEdit *>();
          named = input->text() == QStringLiteral("Search engines: silver carp");
          input->selectAll();
          QTest::keyClicks(input, QStringLiteral("Carp hunt"));
          QTest::keyClick(input, Qt::Key_Return);
        });
    NewSearchMenu({QStringLiteral("mQuickTemplates"), QStringLiteral("miStoreQuickSearch")});
    QVERIFY(named);
    Activate();

    // Another search set-up, then the stored one from the drop-down.
    FWindow->ChooseCategory("0");
    match->setFocus();
    QTest::keyClick(match, Qt::Key_Up);
    Child<QComboBox>(FWindow.get(), "edtQuery")->setEditText(QStringLiteral("pike"));
    // The stored entry is listed as its name followed by the category key in parentheses.
    NewSearchMenu({QStringLiteral("mQuickTemplates"), QStringLiteral("Carp hunt (5)")});
    Activate();
    QCOMPARE(Child<QComboBox>(FWindow.get(), "edtQuery")->currentText(),
             QStringLiteral("silver carp"));
    QCOMPARE(match->currentIndex(), 1);
    QVERIFY(FWindow->windowTitle().contains(QStringLiteral("Carp hunt")));
    // F9 is pressed on the restored query directly; Search() would replace the query with its own
    // text.
    FSim->clearRequests();
    QTest::keyClick(Child<QComboBox>(FWindow.get(), "edtQuery"), Qt::Key_F9);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    // The same sorted targets show the same sites were asked, with delta still left out.
    QCOMPARE(Targets(), first);
  }

  void sitePropertiesOpenOverTheManagerForItsCategory() {
    OpenWindow();
    WithManager(false, [this](ui::TfrmMCats &dialog) {
      QTreeWidget *cats = List(dialog, "lvCats");
      QTreeWidget *sites = List(dialog, "lvSites");
      Click(cats, Row(cats, QStringLiteral("Search engines")));
      Click(sites, Row(sites, QStringLiteral("delta")));
      QString shownCategory;
      bool shown = false;
      WhenShown(
          [] {
            for (QWidget *top : QApplication::topLevelWidgets())
              if (top->inherits("trawler::ui::TfrmSiteProperties") && top->isVisible()) return top;
            return static_cast<QWidget *>(nullptr);
          },
          [&](QWidget *properties) {
            // Not blocked by the manager: it belongs to it.
            shown = properties->isEnabled() && properties->parentWidget() == &dialog;
            // The properties dialog opens with the site list's selected category shown in its
            // category box.
            shownCategory = properties->findChild<QComboBox *>("cbxCats")->currentText();
            static_cast<QDialog *>(properties)->reject();
          });
      // Alt+Return on the selected site opens its properties over the manager.
      QTest::keyClick(sites, Qt::Key_Return, Qt::AltModifier);
      QVERIFY(shown);
      QCOMPARE(shownCategory, QStringLiteral("Search engines"));
    });
  }

  void sizeAndListWidthsComeBackInTheNextRun() {
    OpenWindow();
    QSize size;
    int sitesWidth = 0;
    WithManager(false, [&](ui::TfrmMCats &dialog) {
      // Size and splitter are set while the dialog is open; the window saves them when the dialog
      // closes.
      dialog.resize(700, 460);
      auto *lists = Child<QSplitter>(&dialog, "splLists");
      lists->setSizes({150, 420, 130});
      // Lets the layout apply the splitter sizes before the widths are read.
      QApplication::processEvents();
      size = dialog.size();
      sitesWidth = List(dialog, "lvSites")->width();
    });
    // Only the window goes; the profile stays, so the second window reads what the first one
    // saved.
    FWindow.reset();
    OpenWindow();
    WithManager(false, [&](ui::TfrmMCats &dialog) {
      QCOMPARE(dialog.size(), size);
      QCOMPARE(List(dialog, "lvSites")->width(), sitesWidth);
    });
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(CategoryManagerTest)
#include "category_manager_test.moc"
