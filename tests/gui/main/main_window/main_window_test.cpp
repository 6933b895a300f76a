// The main window against simulated sites on this machine: start-up, searches from the
// simple panel, pausing and stopping, New Search with the save question, the title, and
// a second copy of the program handing over to the first.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <QHeaderView>

#include <algorithm>
#include <memory>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "presenter/main/engine_rows.h"
#include "results/list_search_bot.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/quickmenu/quick_menu.h"
#include "support/settings/defaults_list.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/asker.h"
#include "ui/main/instance_name.h"
#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"
#include "ui/platform/single_instance.h"
#include "ui/result_view/result_view.h"
#include "ui/results_model/results_model.h"

using namespace trawler;

namespace {

// Upper bound for waiting on a search's end or on rows arriving, in milliseconds. The slow sites
// answer with a delay, so these waits pass this bound rather than relying on the default QTRY
// timeout of five seconds.
constexpr int kSearchTimeoutMs = 30000;

}  // namespace

// Qt Test runs each private slot below as one test. It calls init before each test and cleanup
// after it, and initTestCase and cleanupTestCase once around the whole run. The two simulators
// therefore serve every test, while each test gets a fresh profile, a new splash and its own
// window.
class MainWindowTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:
  // FQuick serves six demo sites, which is why a full search yields six engine rows. FSlow serves
  // the three sites built by testlib::SlowSites, whose delayed answers leave time to pause, stop
  // or sort while a search runs.
  std::unique_ptr<sitesim::SiteSimulator> FQuick, FSlow;
  // Directories holding each simulator's site descriptions. Their paths go to OpenWindow here and
  // to the --sites option when the program runs as its own process.
  QTemporaryDir FQuickSites, FSlowSites;
  // Handler the window calls to open an address. It stays null unless a test sets it. The test
  // object lives through every test, so a test that sets it must clear it again, or the next
  // window would get a stale handler.
  std::function<void(const std::string &, const std::string &)> FOpenUrl;

  // Shows the splash before the window is built, so start-up has a visible splash to report to and
  // close. The sites directory chooses which simulator the window searches.
  void OpenWindow(const QTemporaryDir &sites) {
    ui::MainWindowOptions options;
    options.Splash = FSplash.get();
    options.OpenUrl = FOpenUrl;
    FSplash->show();
    MainWindowFixture::OpenWindow(options, Shown::Exposed, &sites);
  }

  // Sets the query text directly rather than typing it. The QTRY waits until Search is enabled,
  // because start-up may still be loading sites. The state comparison shows that triggering Search
  // switches to Searching before the call returns.
  void StartSearch(const QString &query) {
    Child<QComboBox>("edtQuery")->setEditText(query);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    FWindow->Actions().aSearch->trigger();
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
  }

  // Waits for the end of the search; the end-of-search notice (on by default) is checked
  // and taken off the list of questions.
  void WaitIdle() {
    // The notice's text must equal the newest log line. It is popped off so that later size checks
    // on FAsker.Asked count only the questions a test provokes itself.
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    if (FWindow->Settings().EndSearchNotify) {
      QVERIFY(!FAsker.Asked.empty());
      QCOMPARE(FAsker.Asked.back().kind, ui::Asker::Information);
      QCOMPARE(FAsker.Asked.back().text, LastLogLine());
      FAsker.Asked.pop_back();
    }
  }

  // Both log helpers return an empty QString on an empty log instead of reading past the end.
  QString LastLogLine() {
    const auto &lines = FWindow->Log().Lines();
    return lines.empty() ? QString() : QString::fromStdString(lines.back());
  }
  QString FirstLogLine() {
    const auto &lines = FWindow->Log().Lines();
    return lines.empty() ? QString() : QString::fromStdString(lines.front());
  }

 private slots:
  // Started once for the whole run. Each test then picks either the quick or the slow site set
  // when it opens the window.
  void initTestCase() {
    testlib::StartSimulator(FQuick, FQuickSites, sitesim::DemoSites(6));
    testlib::StartSimulator(FSlow, FSlowSites, testlib::SlowSites(3, 300));
  }

  // A fresh profile per test keeps settings written by one test, through WriteSettings or by a
  // window saving on close, from leaking into the next. A new splash is needed because start-up
  // hides the previous one.
  void init() {
    FreshProfile();
    FSplash = std::make_unique<ui::TfrmSplash>();
  }

  // Runs after every test, including one that failed part way, so the next test never finds a
  // window left open.
  void cleanup() { CloseWindow(); }

  void cleanupTestCase() {
    FQuick->stop();
    FSlow->stop();
  }

  void startUpClosesSplashAndShowsCategory() {
    OpenWindow(FQuickSites);
    // The splash must disappear within five seconds of opening the window and report that start-up
    // finished.
    QTRY_VERIFY_WITH_TIMEOUT(!FSplash->isVisible(), 5000);
    QCOMPARE(FSplash->Status(), QStringLiteral("All done"));
    // The stored category is unknown to a fresh profile's sites: the root category.
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Category: Common search]"));
    QCOMPARE(Child<QLineEdit>("cedtCategory")->text(), QStringLiteral("Common search"));
    QVERIFY(FWindow->Actions().aSearch->isEnabled());
    QVERIFY(!FWindow->Actions().aStop->isEnabled());
    QVERIFY(!FWindow->Actions().aPause->isEnabled());
    QVERIFY(!FWindow->Actions().aRefresh->isEnabled());  // nothing to repeat yet
    QCOMPARE(Child<QTableView>("lvExt")->objectName(), QStringLiteral("lvExt"));
    QCOMPARE(FWindow->Actions().aSearch->property("tag").toInt(), 142);
    QCOMPARE(FWindow->Actions().aSearch->text(), QStringLiteral("Search"));
    // The program names itself to the sites with the descriptions' version.
    QVERIFY2(QString::fromStdString(FWindow->Engines().AgentVersion).endsWith(" (SDF 1.0)"),
             FWindow->Engines().AgentVersion.c_str());
    // Related Links: the fixed entries, then one submenu per region with its sites.
    auto *links = FWindow->findChild<QMenu *>("mLinks");
    QVERIFY(links);
    QMenu *world = nullptr;
    // Only entries carrying a submenu are looked at. The region submenu is found by its caption,
    // and the fixed link entries are skipped.
    for (QAction *item : links->actions())
      if (item->menu() && item->text() == QStringLiteral("World")) world = item->menu();
    QVERIFY(world);
    QStringList sites;
    for (QAction *item : world->actions()) sites << item->text();
    QCOMPARE(sites, (QStringList{"Sim Alpha", "Sim Bravo", "Sim Charlie", "Sim Delta", "Sim Echo",
                                 "Sim Foxtrot"}));
  }

  // Keys reach the focused widget as the user types them: Enter in the query box searches,
  // Enter in the result list opens the selected result.
  void enterSearchesFromTheQueryBoxAndOpensFromTheResultList() {
    // The lambda records each address the window asks to open, letting the test count what Enter
    // in the result list opens without starting a browser.
    std::vector<std::string> opened;
    FOpenUrl = [&opened](const std::string &, const std::string &url) { opened.push_back(url); };
    OpenWindow(FQuickSites);
    Activate();
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    auto *query = Child<QComboBox>("edtQuery");
    // Clicking the line edit gives it the focus. Keys then go to whatever widget holds the focus,
    // as a user's would, instead of being sent straight to the combo box.
    QTest::mouseClick(query->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QWidget *typing = QApplication::focusWidget();
    QTest::keyClicks(typing, QStringLiteral("red fox"));
    QCOMPARE(query->currentText(), QStringLiteral("red fox"));
    // Return in the query box starts the search at once, so the state is already Searching on the
    // next line.
    QTest::keyClick(typing, Qt::Key_Return);
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    WaitIdle();
    // The search itself must open nothing. Only the later Enter in the result list may call the
    // handler.
    QVERIFY(opened.empty());

    auto *list = Child<QTableView>("lvExt");
    // The first page of the tab widget is shown before the list is clicked, and the QTRY waits for
    // at least one row to exist.
    Child<QTabWidget>("pc")->setCurrentIndex(0);
    QTRY_VERIFY(list->model()->rowCount() > 0);
    // Clicks the centre of the first row's first cell, which selects that result and moves the
    // focus to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Exactly one address is opened, and the state stays Idle: opening a result does not start a
    // search.
    QCOMPARE(opened.size(), std::size_t(1));
    QCOMPARE(FWindow->State(), presenter::SearchState::Idle);
    // Cleared so that windows opened by later tests get no handler that points into this test's
    // local vector.
    FOpenUrl = nullptr;
  }

  // A new user's first keys: the query box has the focus, F9 with no words says why and asks
  // no site, the typed words and Enter search. A search that replaces an opened result set
  // no longer shows that file in the title.
  void firstKeysGoToTheQueryAndAnEmptyQueryIsRefused() {
    // With the end notice off, FAsker.Asked receives only the empty-query message, and WaitIdle
    // skips its notice check.
    WriteSettings([](settings::tDefaultsList &values) { values.EndSearchNotify = false; });
    OpenWindow(FQuickSites);
    Activate();
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    auto *query = Child<QComboBox>("edtQuery");
    // The focus may land on the combo box itself or on its inner line edit; both count as the
    // query box.
    QTRY_VERIFY(QApplication::focusWidget() == query ||
                QApplication::focusWidget() == query->lineEdit());
    QWidget *typing = QApplication::focusWidget();

    // F9 with no words leaves the state Idle and raises exactly one message. That message is
    // cleared so the later check for no questions starts from zero.
    QTest::keyClick(typing, Qt::Key_F9);
    QCOMPARE(FWindow->State(), presenter::SearchState::Idle);
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QVERIFY(FAsker.Asked[0].text.contains(QStringLiteral("The keywords of search are empty")));
    FAsker.Asked.clear();

    // An opened result set shows in the title until a new search replaces it.
    results::tResultsList saved;
    // Builds a result set with one result and every loaded engine's id as its servers. Category
    // "0" is the id that the category menu shows for Common search.
    saved.Keywords = "whale";
    saved.Category = "0";
    for (const core::TEngine *engine : FWindow->Engines().Engines)
      saved.Servers.push_back(engine->Id);
    results::tUrlResult &r = saved.CreateResult();
    r.AddUrl("http://whale.lan/");
    r.Title = "Whale";
    const std::string file = FProfile->filePath("whale.twf").toStdString();
    results::SaveToFile(saved, file, "", true, false, false, "");
    // Loading the saved file puts its name in the title and leaves Search enabled.
    FWindow->LoadResultSet(file);
    QVERIFY(FWindow->windowTitle().contains(QStringLiteral("whale.twf")));
    QVERIFY(FWindow->Actions().aSearch->isEnabled());

    query->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == query ||
                QApplication::focusWidget() == query->lineEdit());
    typing = QApplication::focusWidget();
    // Ctrl+A selects the existing text, so the typed words replace it rather than being appended.
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, QStringLiteral("red fox"));
    QTest::keyClick(typing, Qt::Key_Return);
    // On failure, the text of the first unexpected question is printed.
    QVERIFY2(FAsker.Asked.empty(), qPrintable(FAsker.Asked.empty() ? "" : FAsker.Asked[0].text));
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    QVERIFY(!FWindow->windowTitle().contains(QStringLiteral("whale.twf")));
    WaitIdle();
  }

  // A window 1280 pixels wide shows every button of the default toolbars, none behind a
  // chevron.
  void defaultToolbarsFitAWindow1280Wide() {
    OpenWindow(FQuickSites);
    // Leaves any maximized state first so that the resize takes effect. The QTRY waits because the
    // window manager may apply the new width later.
    FWindow->setWindowState(Qt::WindowNoState);
    FWindow->resize(1280, 800);
    QTRY_COMPARE(FWindow->width(), 1280);
    for (const char *name : {"tbMain", "tbSearch", "tbHelp", "tbFilter"}) {
      auto *bar = Child<QToolBar>(name);
      QTRY_VERIFY(bar->isVisible());
      for (QAction *action : bar->actions()) {
        // Separators and hidden actions have no button to check. A visible action whose button is
        // missing or hidden has been pushed behind the toolbar's extension chevron.
        if (action->isSeparator() || !action->isVisible()) continue;
        QWidget *button = bar->widgetForAction(action);
        QVERIFY2(button && button->isVisible(),
                 qPrintable(QString("%1: %2").arg(name, action->objectName())));
      }
    }
  }

  // No made-up addresses: a command whose address list is empty is not offered.
  void commandsWithoutAnAddressAreHidden() {
    // Help keeps one address while the home, e-mail and donation lists are emptied. Only Help may
    // therefore stay visible among these commands.
    WriteSettings([](settings::tDefaultsList &values) {
      values.HomeUrls.clear();
      values.HelpUrls = {{"0", "https://help.example/"}};
      values.EmailUrls.clear();
      values.DonationUrls.clear();
    });
    OpenWindow(FQuickSites);
    const ui::MainActions &a = FWindow->Actions();
    QVERIFY(a.aHelp->isVisible());
    // Each command in this list must be hidden. Its object name is printed if one is still shown.
    for (QAction *action :
         {a.aHome, a.miOxbowHome, a.miDonation, a.miOxbowPrograms, a.aSendMail, a.miProposeServer})
      QVERIFY2(!action->isVisible(), qPrintable(action->objectName()));
    // The simple panel's note points to the advanced search options, which exist.
    QVERIFY(Child<QLabel>("mSimple")->isVisible());
  }

  void regionSwitchedOffLeavesNoEngineToSearch() {
    OpenWindow(FQuickSites);
    auto *regions = FWindow->findChild<QMenu *>("pmRegions");
    QVERIFY(regions);
    // The demo sites form a single region, World, and it is switched on in a fresh profile.
    QCOMPARE(regions->actions().size(), 1);
    QAction *world = regions->actions().front();
    QCOMPARE(world->text(), QStringLiteral("World"));
    QVERIFY(world->isChecked());
    // Triggering the checkable region entry toggles it off, which removes every site from the
    // search.
    world->trigger();  // off
    QVERIFY(!world->isChecked());
    Child<QComboBox>("edtQuery")->setEditText(QStringLiteral("gudgeon"));
    FWindow->Actions().aSearch->trigger();  // ends at once: no engine takes part
    WaitIdle();
    // With no site taking part, no engine row appears. The last log line is the language's message
    // number 51.
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 0);
    QCOMPARE(LastLogLine(), QString::fromStdString(FWindow->Lang().MessageText(51)));
  }

  void toolbarsAndPageComeBackAsTheyWereLeft() {
    OpenWindow(FQuickSites);
    FWindow->Actions().aPanelHelp->trigger();  // hide the Help toolbar
    QVERIFY(FWindow->findChild<QWidget *>("tbHelp")->isHidden());
    Child<QTabWidget>("pc")->setCurrentWidget(Child<QWidget>("tbs4"));
    // The window is destroyed while the profile is kept, so the second window reads whatever the
    // first one stored. A new splash replaces the one the first start-up closed.
    FWindow.reset();
    FSplash = std::make_unique<ui::TfrmSplash>();
    OpenWindow(FQuickSites);
    QTRY_VERIFY(!FSplash->isVisible());
    // The Help toolbar comes back hidden with its panel command unchecked, while the Search
    // toolbar stays shown and the chosen tab page is restored.
    QVERIFY(!FWindow->Actions().aPanelHelp->isChecked());
    QVERIFY(FWindow->findChild<QWidget *>("tbHelp")->isHidden());
    QVERIFY(!FWindow->findChild<QWidget *>("tbSearch")->isHidden());
    QCOMPARE(Child<QTabWidget>("pc")->currentWidget()->objectName(), QStringLiteral("tbs4"));
  }

  void searchFillsResultViewAndEnginesTab() {
    OpenWindow(FQuickSites);
    StartSearch(QStringLiteral("fish"));
    // While a search runs, the status label carries a true busy property, Search is disabled, Stop
    // is enabled and the simple panel takes no input.
    QVERIFY(Child<QLabel>("sbSearch")->property("busy").toBool());
    QVERIFY(!FWindow->Actions().aSearch->isEnabled());
    QVERIFY(FWindow->Actions().aStop->isEnabled());
    QVERIFY(!Child<QWidget>("pnlSimpleSearch")->isEnabled());
    WaitIdle();

    const int rows = FWindow->View()->RowCount();
    QVERIFY2(rows > 0, "the result view has no rows");
    QVERIFY(!Child<QLabel>("sbSearch")->property("busy").toBool());
    QCOMPARE(Child<QLabel>("sbRows")->text(), QString::number(rows));
    // With no filter active, the view shows exactly the results list: every row is one result.
    QCOMPARE(rows, FWindow->Engines().ResultList->Count());
    const auto engineRows = FWindow->EngineRowList();
    // One engine row per demo site, six in all. Each ends done, with the finished state text and a
    // non-empty received count.
    QCOMPARE(static_cast<int>(engineRows.size()), 6);
    for (const presenter::EngineRow &row : engineRows) {
      QCOMPARE(row.Picture, static_cast<int>(presenter::epDone));
      QCOMPARE(QString::fromStdString(row.State), QStringLiteral("The search is finished"));
      QVERIFY(!row.Received.empty());
    }
    QVERIFY(Child<QTableView>("lvSearch")->model()->rowCount() == 6);
    QVERIFY2(FirstLogLine().startsWith(QStringLiteral("The search is started")),
             qPrintable(FirstLogLine()));
    QVERIFY2(LastLogLine().startsWith(QStringLiteral("The search is finished")),
             qPrintable(LastLogLine()));
    // The last log line ends with the engines' overall number of loaded links.
    QVERIFY(LastLogLine().endsWith(
        QStringLiteral("loaded %1 links").arg(FWindow->Engines().OverallResults)));
    // Idle again, with the query at the top of the history.
    QVERIFY(FWindow->Actions().aSearch->isEnabled());
    QVERIFY(FWindow->Actions().aRefresh->isEnabled());
    // New Search is a command in the File menu; its drop-down hangs on the toolbar button.
    QVERIFY(!FWindow->Actions().aReset->menu());
    QVERIFY(FWindow->Actions().s1->isEnabled());
    // The newest query sits at index 0 of the history.
    QCOMPARE(Child<QComboBox>("edtQuery")->itemText(0), QStringLiteral("fish"));

    // The same query again keeps one history entry; another one goes on top.
    StartSearch(QStringLiteral("fish"));
    WaitIdle();
    StartSearch(QStringLiteral("perch"));
    WaitIdle();
    auto *history = Child<QComboBox>("edtQuery");
    QCOMPARE(history->count(), 2);
    QCOMPARE(history->itemText(0), QStringLiteral("perch"));
    QCOMPARE(history->itemText(1), QStringLiteral("fish"));
  }

  // Rows come in as they arrive; when the search ends the pages that more sites placed higher
  // come first, unless the user chose another order while it ran.
  void finishedSearchListsTheBestScoredFirstUnlessTheUserChose() {
    OpenWindow(FQuickSites);
    auto *list = Child<QTableView>("lvExt");
    QHeaderView *header = list->horizontalHeader();
    // The score column must be visible, since the finished order is judged by score.
    QVERIFY(!list->isColumnHidden(ui::rcScore));
    StartSearch(QStringLiteral("fish"));
    // No sort indicator while the search runs: rows stay in arrival order until the end.
    QVERIFY(!header->isSortIndicatorShown());
    WaitIdle();
    const auto &results = *FWindow->Engines().ResultList;
    const ui::ResultsModel &model = FWindow->View()->Model();
    QVERIFY(model.rowCount() > 2);
    auto scoreOf = [&](int row) { return model.ResultAt(row)->Score; };
    double best = 0;
    // The best score is taken from the results list, not from the view, so the first row is
    // checked against an independent value. Each later row must then be no higher than the row
    // above it.
    for (int i = 0; i < results.Count(); ++i) best = std::max(best, results.Items(i)->Score);
    QCOMPARE(scoreOf(0), best);
    for (int row = 1; row < model.rowCount(); ++row) QVERIFY(scoreOf(row - 1) >= scoreOf(row));
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), int(ui::rcScore));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // The slow sites are still answering when the user sorts by title: that order holds.
    OpenWindow(FSlowSites);
    // The slow sites are still answering when the first rows arrive, which leaves time to click a
    // header before the search ends.
    StartSearch(QStringLiteral("perch"));
    auto *slowList = Child<QTableView>("lvExt");
    Child<QTabWidget>("pc")->setCurrentIndex(0);
    QTRY_VERIFY(slowList->model()->rowCount() > 0);
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    QHeaderView *slowHeader = slowList->horizontalHeader();
    // Clicks five pixels inside the left edge of the title header section, halfway down. A first
    // click on a section sorts by that column in ascending order.
    QTest::mouseClick(
        slowHeader->viewport(), Qt::LeftButton, {},
        QPoint(slowHeader->sectionViewportPosition(ui::rcTitle) + 5, slowHeader->height() / 2));
    // After the search ends, the title order the user chose is kept. The locale-aware comparison
    // checks that no title sorts after the one below it.
    WaitIdle();
    QCOMPARE(slowHeader->sortIndicatorSection(), int(ui::rcTitle));
    QCOMPARE(slowHeader->sortIndicatorOrder(), Qt::AscendingOrder);
    const ui::ResultsModel &slowModel = FWindow->View()->Model();
    QVERIFY(slowModel.rowCount() > 1);
    for (int row = 1; row < slowModel.rowCount(); ++row)
      QVERIFY(QString::localeAwareCompare(slowModel.index(row - 1, ui::rcTitle).data().toString(),
                                          slowModel.index(row, ui::rcTitle).data().toString()) <=
              0);
  }

  void searchInRetrievedFiltersAndRejectsBadExpressions() {
    OpenWindow(FQuickSites);
    StartSearch(QStringLiteral("fish"));
    WaitIdle();
    const int all = FWindow->View()->RowCount();
    // Turning on search in retrieved results disables Refresh. Search then filters the rows
    // already held instead of asking the sites.
    FWindow->Actions().s1->trigger();
    QVERIFY(FWindow->Actions().s1->isChecked());
    QVERIFY(!FWindow->Actions().aRefresh->isEnabled());
    Child<QComboBox>("edtQuery")->setEditText(QStringLiteral("Sim Alpha page 1 "));
    Child<QComboBox>("cbxMatchMode")->setCurrentIndex(2);  // exact phrase
    FWindow->Actions().aSearch->trigger();
    QVERIFY(FAsker.Asked.empty());
    // An exact phrase must keep some rows and drop others. On failure the row count is printed.
    QVERIFY2(FWindow->View()->RowCount() > 0 && FWindow->View()->RowCount() < all,
             qPrintable(QString::number(FWindow->View()->RowCount())));
    // Boolean mode is refused with messages 18 and 34.
    Child<QComboBox>("cbxMatchMode")->setCurrentIndex(3);
    FWindow->Actions().aSearch->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QVERIFY(FAsker.Asked[0].text.contains(QStringLiteral("Boolean search is not allowed here")));
    // A regular expression that does not compile is reported and the filter stays.
    Child<QComboBox>("cbxMatchMode")->setCurrentIndex(0);
    // The regular expression button shows only while search in retrieved results is on. Checking
    // it disables the match mode box and leaves the stored UseRegExp setting at 0.
    auto *regExp = Child<QToolButton>("sbRegExp");
    QVERIFY(!regExp->isHidden());
    regExp->setChecked(true);
    QCOMPARE(FWindow->Settings().UseRegExp, 0);
    QVERIFY(!Child<QComboBox>("cbxMatchMode")->isEnabled());
    const int filtered = FWindow->View()->RowCount();
    // An unbalanced parenthesis does not compile. It raises one Error message, and the rows
    // filtered before stay as they were.
    Child<QComboBox>("edtQuery")->setEditText(QStringLiteral("page (1"));
    FWindow->Actions().aSearch->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));
    QCOMPARE(FAsker.Asked[1].kind, ui::Asker::Error);
    QCOMPARE(FWindow->View()->RowCount(), filtered);
    // A good one filters by the expression.
    Child<QComboBox>("edtQuery")->setEditText(QStringLiteral("Sim (Alpha|Bravo) page 1 "));
    FWindow->Actions().aSearch->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));
    QCOMPARE(FWindow->View()->RowCount(), 2);
    // Switching off shows every result again.
    FWindow->Actions().s1->trigger();
    QCOMPARE(FWindow->View()->RowCount(), all);
    QVERIFY(regExp->isHidden());
  }

  void pauseResumeAndStopTheWholeSearch() {
    OpenWindow(FSlowSites);
    StartSearch(QStringLiteral("carp"));
    // Waits for the first rows so that the pause hits a search that is still receiving pages.
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->View()->RowCount() > 0, kSearchTimeoutMs);
    FWindow->Actions().aPause->trigger();
    // Down at once, and it stays down while the engines finish their pages.
    QVERIFY(FWindow->Actions().aPause->isChecked());
    // The state reaches Paused only after the engines finish the pages they are loading. The
    // button stays checked throughout that wait.
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Paused, kSearchTimeoutMs);
    QVERIFY(FWindow->Actions().aPause->isChecked());
    QVERIFY2(FirstLogLine().startsWith(QStringLiteral("The search is suspended")),
             qPrintable(FirstLogLine()));
    // Every engine is either already done or marked suspended, never still working.
    for (const presenter::EngineRow &row : FWindow->EngineRowList())
      if (row.Picture != presenter::epDone)
        QCOMPARE(row.Picture, static_cast<int>(presenter::epSuspended));
    const int pausedRows = FWindow->View()->RowCount();
    // Waits 800 ms to show that no row arrives while the search is paused.
    QTest::qWait(800);
    QCOMPARE(FWindow->View()->RowCount(), pausedRows);  // nothing arrives while paused

    // A second trigger resumes the search: the state is Searching at once and the button is no
    // longer checked.
    FWindow->Actions().aPause->trigger();  // resume
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    QVERIFY(!FWindow->Actions().aPause->isChecked());
    QVERIFY2(FirstLogLine().startsWith(QStringLiteral("The search is resumed")),
             qPrintable(FirstLogLine()));
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->View()->RowCount() > pausedRows, kSearchTimeoutMs);

    // Stop ends the search before the call returns. The log then holds the abort line and ends
    // with the finish line.
    FWindow->Actions().aStop->trigger();
    QCOMPARE(FWindow->State(), presenter::SearchState::Idle);
    const auto &lines = FWindow->Log().Lines();
    QVERIFY(std::find(lines.begin(), lines.end(), "Search aborted by request") != lines.end());
    QVERIFY(LastLogLine().startsWith(QStringLiteral("The search is finished")));
    QVERIFY(FWindow->Actions().aSearch->isEnabled());
    QVERIFY(!FWindow->Actions().aStop->isEnabled());
  }

  void pauseAndStopOneEngine() {
    OpenWindow(FSlowSites);
    StartSearch(QStringLiteral("pike"));
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->EngineRowList().size() == 3, kSearchTimeoutMs);
    auto *engines = Child<QTableView>("lvSearch");
    // The engine commands act on the current row of the engines table, so each call selects the
    // row before triggering the named action.
    auto command = [&](int row, const char *name) {
      engines->setCurrentIndex(engines->model()->index(row, 0));
      Child<QAction>(name)->trigger();
    };
    command(0, "miEnginePause");
    // Pausing one engine suspends only that row, while the search as a whole stays Searching.
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->EngineRowList()[0].Picture,
                              static_cast<int>(presenter::epSuspended), kSearchTimeoutMs);
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);  // the others go on
    // Stop marks its engine done at once, without a wait.
    command(1, "miEngineStop");
    QCOMPARE(FWindow->EngineRowList()[1].Picture, static_cast<int>(presenter::epDone));
    // Play brings the paused engine back to work.
    command(0, "miEnginePlay");
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->EngineRowList()[0].Picture,
                              static_cast<int>(presenter::epWorking), kSearchTimeoutMs);
    WaitIdle();
    // Index 1 is the engine stopped part way and index 2 one that ran to its end. The stopped
    // engine must have fewer hits.
    const core::TEngine *stopped = FWindow->EngineReportList().Items()[1].engine;
    const core::TEngine *finished = FWindow->EngineReportList().Items()[2].engine;
    QVERIFY(stopped->HitCount < finished->HitCount);
  }

  void automaticLinkChecksShareTheConnections() {
    // Five connections shared between the search engines and automatic link checks.
    WriteSettings([](settings::tDefaultsList &s) {
      s.AutoCheckLinks = true;
      s.ConnectionsLimit = 5;
    });
    OpenWindow(FSlowSites);
    StartSearch(QStringLiteral("chub"));
    // While the search runs, the engines get four connections and the link checker one. Once the
    // search ends, the checker may use all five.
    QCOMPARE(FWindow->Engines().MaxConnections, 4);
    QCOMPARE(FWindow->LinkChecker()->MaxBots, 1);
    WaitIdle();
    QCOMPARE(FWindow->LinkChecker()->MaxBots, 5);
    // The window runs on simulated sites here, as a demo does: their results name hosts that
    // do not exist, and no check of them may leave this machine. Every result stays unchecked.
    auto &results = *FWindow->Engines().ResultList;
    QVERIFY(results.Count() > 0);
    // Gives the checker 300 ms to act. It must still be idle, and every result keeps CheckState 1
    // with an empty Reason.
    QTest::qWait(300);
    QVERIFY(FWindow->LinkChecker()->Idle());
    for (int i = 0; i < results.Count(); ++i) {
      QCOMPARE(results.Items(i)->CheckState, 1);
      QVERIFY(results.Items(i)->Reason.empty());
    }
  }

  void closingDuringASearchEndsCleanly() {
    OpenWindow(FSlowSites);
    StartSearch(QStringLiteral("tench"));
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->View()->RowCount() > 0, kSearchTimeoutMs);
    // The window accepts a close during a search, and is then destroyed while its engines are
    // still working.
    QVERIFY(FWindow->close());
    FWindow.reset();
    // The settings were written on the way out, with the query in the history.
    platform::RegistryStore store(FProfile->path().toStdString());
    settings::tDefaultsList stored;
    stored.Load(store);
    QCOMPARE(stored.query, std::string("tench"));
  }

  void newSearchAsksToSaveUnsavedResults() {
    // Clearing the list before a search and saving at close are both on; with these settings New
    // Search asks about unsaved results.
    WriteSettings([](settings::tDefaultsList &s) {
      s.ClearListBeforeSearch = true;
      s.SaveAtClose = true;
    });
    OpenWindow(FQuickSites);
    StartSearch(QStringLiteral("trout"));
    WaitIdle();
    const int results = FWindow->Engines().ResultList->Count();
    QVERIFY(results > 0);

    // FAsker answers the next question from this scripted list. Cancel leaves the results and all
    // six engine rows as they were.
    FAsker.Answers = {QMessageBox::Cancel};
    FWindow->Actions().aReset->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked[0].text, QStringLiteral("Results are not saved. Save them now?"));
    QCOMPARE(FWindow->Engines().ResultList->Count(), results);  // Cancel leaves all as it was
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 6);

    // No discards the results, the view rows and the engine rows, and shows page tbs1. The query
    // text and the category title stay.
    FAsker.Answers = {QMessageBox::No};
    FWindow->Actions().aReset->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));
    QCOMPARE(FWindow->Engines().ResultList->Count(), 0);
    QCOMPARE(FWindow->View()->RowCount(), 0);
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 0);
    QCOMPARE(Child<QTabWidget>("pc")->currentWidget()->objectName(), QStringLiteral("tbs1"));
    // The query and the category stay.
    QCOMPARE(Child<QComboBox>("edtQuery")->currentText(), QStringLiteral("trout"));
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Category: Common search]"));

    // Nothing unsaved now: no question.
    FWindow->Actions().aReset->trigger();
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));

    // Yes saves into the file the user names, and the new search goes on.
    StartSearch(QStringLiteral("trout"));
    WaitIdle();
    FAsker.Asked.clear();
    FAsker.Answers = {QMessageBox::Yes};
    // The file is named without an extension. The check below finds it as kept.twf, so the export
    // supplies the extension.
    FAsker.ExportFile = FProfile->filePath(QStringLiteral("kept"));
    // The export dialog opens: Begin writes the program's own format, its first type.
    FAsker.OnDialogShown = [](QDialog &dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    };
    FWindow->Actions().aReset->trigger();
    // The question and the file choice are the only two asks. The file is written with content and
    // the list is then cleared.
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));  // the question and the file
    QVERIFY(QFileInfo(FProfile->filePath(QStringLiteral("kept.twf"))).size() > 0);
    QCOMPARE(FWindow->Engines().ResultList->Count(), 0);
  }

  void titleFollowsTheChosenCategory() {
    OpenWindow(FQuickSites);
    // Each category caption carries its id in parentheses; separators are skipped.
    auto *categories = FWindow->findChild<QMenu *>("mCategories");
    QVERIFY(categories);
    QStringList captions;
    for (QAction *item : categories->actions())
      if (!item->isSeparator()) captions << item->text();
    QCOMPARE(captions, (QStringList{"Common search (0)", "Search engines (5)"}));
    // Picks the category by the id stored in the action's data rather than by its caption.
    for (QAction *item : categories->actions())
      if (item->data().toString() == "5") item->trigger();
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Category: Search engines]"));
    QCOMPARE(Child<QLineEdit>("cedtCategory")->text(), QStringLiteral("Search engines"));
    QCOMPARE(QString::fromStdString(FWindow->Settings().Category), QStringLiteral("5"));
    // A search of that category asks only its sites (every fourth demo site).
    StartSearch(QStringLiteral("eel"));
    WaitIdle();
    // Of the six demo sites, a single one belongs to category 5.
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 1);
  }

  void quickTemplateSelectsItsSitesAndNamesTheTitle() {
    {
      platform::RegistryStore store(FProfile->path().toStdString());
      quickmenu::tQMList templates(store);
      templates.RegRootPath = quickmenu::tQMList::kMainRegRootPath;
      quickmenu::tQMItem *fishing = templates.AddTemplate("Fishing");
      QVERIFY(fishing);
      fishing->SetCategory("5");
    }
    OpenWindow(FQuickSites);
    auto *menu = FWindow->findChild<QMenu *>("mQuickTemplates");
    QVERIFY(menu);
    QAction *entry = nullptr;
    // QTRY_VERIFY re-evaluates its expression on every try, so the lambda is invoked again each
    // time and rescans the menu until the template entry appears.
    QTRY_VERIFY([&] {
      for (QAction *item : menu->actions())
        if (item->text() == QStringLiteral("Fishing (5)")) entry = item;
      return entry != nullptr;
    }());
    entry->trigger();
    // A chosen template names itself in the title instead of the category, but still sets category
    // 5, whose name shows in the category box.
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Search template: Fishing]"));
    QCOMPARE(QString::fromStdString(FWindow->Settings().Category), QStringLiteral("5"));
    QCOMPARE(Child<QLineEdit>("cedtCategory")->text(), QStringLiteral("Search engines"));
    StartSearch(QStringLiteral("bream"));
    WaitIdle();
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 1);
  }

  // Refresh repeats the last search into the existing list instead of starting a new one.
  void refreshAddsToTheCurrentResults() {
    OpenWindow(FQuickSites);
    StartSearch(QStringLiteral("roach"));
    WaitIdle();
    auto &results = *FWindow->Engines().ResultList;
    const int before = results.Count();
    // The panel shows another query: Refresh searches with the result set's own.
    Child<QComboBox>("edtQuery")->setEditText(QStringLiteral("something else"));
    FWindow->Actions().aRefresh->trigger();
    QVERIFY(FWindow->State() != presenter::SearchState::Idle);
    WaitIdle();
    QCOMPARE(results.Count(), before);  // the same pages again: merged, never cleared
    // The engines keep searching for the result set's word, roach, and all six sites are asked
    // again.
    QCOMPARE(QString::fromStdString(FWindow->Engines().SearchWord), QStringLiteral("roach"));
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 6);
  }

  void hintsFollowTheSetting() {
    // A bare widget outside the window that counts the tooltip events reaching its own event
    // handler.
    struct TipCounter : QWidget {
      int Tips = 0;
      bool event(QEvent *event) override {
        if (event->type() == QEvent::ToolTip) ++Tips;
        return QWidget::event(event);
      }
    };
    WriteSettings([](settings::tDefaultsList &s) { s.ShowHints = false; });
    OpenWindow(FQuickSites);
    TipCounter probe;
    // The help event is sent straight to the probe. With hints off the count stays 0, so the event
    // is stopped before the probe's handler runs, even though the probe is no part of the window.
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&probe, &ask);
    QCOMPARE(probe.Tips, 0);
    // The probe outlives both windows. With hints on, the same event reaches it and the count
    // becomes 1.
    FWindow.reset();
    WriteSettings([](settings::tDefaultsList &s) { s.ShowHints = true; });
    OpenWindow(FQuickSites);
    QApplication::sendEvent(&probe, &ask);
    QCOMPARE(probe.Tips, 1);
  }

  void secondCopyHandsOverToTheFirst() {
    WriteSettings([](settings::tDefaultsList &s) { s.OneInstance = true; });
    // Both copies get the same profile and sites. The single-instance name is derived from the
    // profile path.
    const QStringList args{"--profile", FProfile->path(), "--sites", FQuickSites.path()};
    QProcess first, second;
    first.start(TRAWLER_GUI_PATH, args);
    QVERIFY(first.waitForStarted());
    // A probe built from the same name, used only to learn the server path the first copy listens
    // on. The second copy starts only once that path exists, up to 15 seconds.
    ui::SingleInstance probe(ui::InstanceName(FProfile->path()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(probe.ServerPath()), 15000);
    second.start(TRAWLER_GUI_PATH, args);
    // The second copy must end by itself with exit code 0 while the first keeps running.
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // With OneInstance off every start runs its own copy.
    first.terminate();
    QVERIFY(first.waitForFinished(15000));
    WriteSettings([](settings::tDefaultsList &s) { s.OneInstance = false; });
    QProcess third;
    first.start(TRAWLER_GUI_PATH, args);
    QVERIFY(first.waitForStarted());
    third.start(TRAWLER_GUI_PATH, args);
    QVERIFY(third.waitForStarted());
    // With OneInstance off, the third copy is still running after three seconds, so it did not
    // hand over.
    QVERIFY(!third.waitForFinished(3000));
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    third.terminate();
    QVERIFY(first.waitForFinished(15000));
    QVERIFY(third.waitForFinished(15000));
  }

  // --startup-report: the program ends by itself once a first search is possible and leaves
  // the time of each start-up step, in the order the steps ran; a report it cannot write
  // ends the run as a failure.
  void startupReportListsThePhasesAndEnds() {
    // The program gets its own profile directory p under the test profile, so its run does not
    // share the test's settings.
    const QString report = FProfile->filePath(QStringLiteral("startup.txt"));
    const QStringList args{"--profile", FProfile->filePath("p"), "--sites", FQuickSites.path(),
                           "--startup-report"};
    QProcess program;
    program.start(TRAWLER_GUI_PATH, args + QStringList{report});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QMap<QString, double> values;
    QStringList phases;
    // A line of three words starting with "phase" records a step and its time, which must not be
    // negative. A two-word line not starting with # is a name and a value.
    for (const QByteArray &line : file.readAll().split('\n')) {
      const QStringList words = QString::fromUtf8(line).split(' ', Qt::SkipEmptyParts);
      if (words.size() == 3 && words[0] == "phase") {
        phases << words[1];
        QVERIFY(words[2].toDouble() >= 0);
      } else if (words.size() == 2 && !words[0].startsWith('#')) {
        values[words[0]] = words[1].toDouble();
      }
    }
    // Both flags must read 1. Ready time must not precede shown time, and the ready clock reading
    // must come after the main clock reading.
    QCOMPARE(values.value("search_enabled"), 1.0);
    QCOMPARE(values.value("loop_idle"), 1.0);
    QVERIFY(values.value("shown_ms") > 0);
    QVERIFY(values.value("ready_ms") >= values.value("shown_ms"));
    QVERIFY(values.value("ready_clock_ns") > values.value("main_clock_ns"));
    const QStringList steps{"settings_store", "language_packs", "window_building",
                            "settings",       "catalogue",      "site_loading",
                            "site_menus",     "shown_steps",    "event_loop_idle"};
    // Each step must appear after the previous one. A missing step gives index -1 and fails. For
    // example, if language_packs came at 0 and settings_store at 1, settings_store passes against
    // -1, but language_packs then fails, since 0 is not above 1.
    qsizetype at = -1;
    for (const QString &step : steps) {
      QVERIFY2(phases.indexOf(step) > at, qPrintable(step + " in " + phases.join(' ')));
      at = phases.indexOf(step);
    }

    // The report path lies inside a directory that does not exist. The run must fail with exit
    // code 1 and say on standard error that it cannot write.
    program.start(TRAWLER_GUI_PATH, args + QStringList{FProfile->filePath("missing/startup.txt")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(program.readAllStandardError().contains("cannot write"));
  }
};

// QTEST_MAIN supplies main, which creates the application object and runs every test slot. The moc
// include is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
