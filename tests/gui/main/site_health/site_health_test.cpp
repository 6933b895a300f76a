// Site health in the window, through keys and clicks: the Engines tab shows a resting site as
// paused until when and why (and the search log says the same), flags a site whose answer is
// not its result page, and its menu searches a resting site anyway; the Health page of the
// site properties shows the kept searches and its button ends the pause.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include "core/engine_list.h"
#include "core/health/search_health.h"
#include "presenter/main/engine_rows.h"
#include "sitesim/site_simulator.h"
#include "testlib/main_window_fixture.h"
#include "ui/dialogs/site_properties.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;

// Three demo sites; the second answers every search with a page of real size that is not its
// result page (it names nothing of the query).
std::vector<sitesim::SimSite> Sites() {
  std::vector<sitesim::SimSite> sites = sitesim::DemoSites(3);
  sites[1].otherPage = "<html><body><h1>Welcome to our new portal</h1>" + std::string(2000, ' ') +
                       "<p>Nothing to see here.</p></body></html>";
  return sites;
}

}  // namespace

class SiteHealthTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:

  void OpenWindow() {
    ui::MainWindowOptions options;
    options.Splash = FSplash.get();
    MainWindowFixture::OpenWindow(options, Shown::Active);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  std::string KeyOf(const char *caption) {
    const core::TEngine *engine = FWindow->Engines().FindEngineByCaption(caption);
    if (!engine) qFatal("no site %s", caption);
    return core::TEngineList::EngineKey(*engine);
  }

  // Rests the site in the store, as an earlier search that met a 429 would have left it.
  void Rest(const char *caption, std::initializer_list<core::health::HealthRecord> kept = {}) {
    core::health::SiteHealthStore store(FWindow->Engines().Registry());
    core::health::SiteHealth health;
    health.Standing.Pause = {core::health::UnixNow() + 3600,
                             core::health::SiteOutcome::RateLimited};
    for (const auto &record : kept) health.History.Add(record);
    QVERIFY(store.Save(KeyOf(caption), health));
  }

  bool Resting(const char *caption) {
    return FWindow->Engines().Health().PauseOf(KeyOf(caption)).has_value();
  }

  // Types the query into the focused query box and presses Enter, then waits for the end.
  void SearchByKeys(const QString &query) {
    auto *box = Child<QComboBox>("edtQuery");
    box->setFocus();
    QTRY_VERIFY(box->hasFocus() || box->lineEdit()->hasFocus());
    QWidget *focused = QApplication::focusWidget();
    box->lineEdit()->selectAll();
    QTest::keyClicks(focused, query);
    QTest::keyClick(focused, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    FAsker.Asked.clear();  // the end-of-search notice
  }

  int RowOf(const char *caption) {
    const auto rows = FWindow->EngineRowList();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Caption == caption) return static_cast<int>(i);
    return -1;
  }

  // Selects a row of the Engines tab with the keys, the view focused.
  QTableView *FocusEngineRow(int row) {
    auto *view = Child<QTableView>("lvSearch");
    Child<QTabWidget>("pc")->setCurrentWidget(Child<QWidget>("tbs2"));
    view->setFocus();
    if (!view->hasFocus()) qFatal("the Engines tab's list takes no focus");
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
    return view;
  }

 private slots:
  void initTestCase() { StartSites(Sites()); }

  void init() {
    FreshProfile();
    FSplash = std::make_unique<ui::TfrmSplash>();
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  void enginesTabShowsARestingSiteAndSearchesItAnyway() {
    OpenWindow();
    Rest("Sim Alpha");
    SearchByKeys(QStringLiteral("fish"));

    // The resting site has its own state and picture; the log says the same.
    const int alpha = RowOf("Sim Alpha");
    QVERIFY(alpha >= 0);
    auto *view = Child<QTableView>("lvSearch");
    const QString state = view->model()->index(alpha, 1).data().toString();
    QVERIFY2(state.startsWith("paused until ") && state.endsWith(" (too many requests)"),
             qPrintable(state));
    QCOMPARE(FWindow->EngineRowList()[alpha].Picture, static_cast<int>(presenter::epPaused));
    QVERIFY(!view->model()->index(alpha, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    const auto &log = FWindow->Log().Lines();
    QVERIFY(std::find(log.begin(), log.end(), "Sim Alpha: " + state.toStdString()) != log.end());
    QCOMPARE(FWindow->Engines().FindEngineByCaption("Sim Alpha")->HitCount, 0);

    // The site whose answer is not its result page is flagged, with a tip that says so.
    const int bravo = RowOf("Sim Bravo");
    QVERIFY(FWindow->EngineRowList()[bravo].Broken);
    QVERIFY(view->model()->index(bravo, 0).data(Qt::ToolTipRole).toString().contains("broken: "));
    QVERIFY(!FWindow->EngineRowList()[RowOf("Sim Charlie")].Broken);

    // The menu key on the resting row: Search It Anyway, clicked.
    FocusEngineRow(alpha);
    QCOMPARE(view->currentIndex().row(), alpha);
    const QPoint at = view->visualRect(view->currentIndex()).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &menuKey);
    auto *menu = Child<QMenu>("pmEngines");
    QTRY_VERIFY(menu->isVisible());
    auto *resume = Child<QAction>("miEngineResume");
    QVERIFY(resume->isEnabled());
    QCOMPARE(resume->text(), QStringLiteral("Search It Anyway"));
    QVERIFY(!Child<QAction>("miEngineRepeat")->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(resume).center());
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(!Resting("Sim Alpha"));
    QCOMPARE(view->model()->index(alpha, 1).data().toString(),
             QStringLiteral("No longer paused: asked in the next search"));

    // The next search asks it.
    SearchByKeys(QStringLiteral("fish"));
    QCOMPARE(FWindow->EngineRowList()[RowOf("Sim Alpha")].Picture,
             static_cast<int>(presenter::epDone));
    QVERIFY(FWindow->Engines().FindEngineByCaption("Sim Alpha")->HitCount > 0);
  }

  void healthPageShowsTheKeptSearchesAndResumes() {
    OpenWindow();
    const std::int64_t now = core::health::UnixNow();
    Rest("Sim Alpha", {{now - 900, core::health::SiteOutcome::Hits, 120, 400, 10},
                       {now - 60, core::health::SiteOutcome::RateLimited, 80, 90, 0}});
    SearchByKeys(QStringLiteral("pike"));

    // Alt+Enter on the resting row opens its properties; a click shows the Health page.
    QTableView *view = FocusEngineRow(RowOf("Sim Alpha"));
    QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
    auto *dialog = FWindow->findChild<ui::TfrmSiteProperties *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *pages = dialog->findChild<QTabWidget *>("pcPages");
    auto *health = dialog->findChild<QWidget *>("tbsHealth");
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(health)).center());
    QCOMPARE(pages->currentWidget(), health);
    QCOMPARE(bar->tabText(pages->indexOf(health)), QStringLiteral("Health"));

    auto text = [&](const char *name) { return dialog->findChild<QLabel *>(name)->text(); };
    QVERIFY2(text("lblHealthState").startsWith("paused until "),
             qPrintable(text("lblHealthState")));
    QCOMPARE(text("lblOutcomes"),
             QStringLiteral("1 of the last 2 searches answered; too many requests"));
    QCOMPARE(text("lblHealthFirstByte"), QStringLiteral("median 80 ms, 95th percentile 120 ms"));
    QCOMPARE(text("lblHealthTotal"), QStringLiteral("median 90 ms, 95th percentile 400 ms"));
    QCOMPARE(text("lblHitsPerSearch"), QStringLiteral("5.0"));
    auto *kept = dialog->findChild<QTreeWidget *>("lvHealth");
    QCOMPARE(kept->topLevelItemCount(), 2);
    QCOMPARE(kept->topLevelItem(0)->text(1), QStringLiteral("too many requests"));
    QCOMPARE(kept->topLevelItem(1)->text(4), QStringLiteral("10"));
    QCOMPARE(kept->headerItem()->text(0), QStringLiteral("When"));
    // The resting site was not asked in this run: no answer of it is kept.
    QCOMPARE(dialog->findChild<QPlainTextEdit *>("mLastAnswer")->toPlainText(),
             QStringLiteral("No answer kept in this run"));

    auto *resume = dialog->findChild<QPushButton *>("btnResume");
    QVERIFY(resume->isVisible());
    QTest::mouseClick(resume, Qt::LeftButton);
    QVERIFY(!Resting("Sim Alpha"));
    QCOMPARE(text("lblHealthState"), QStringLiteral("answering"));
    QVERIFY(!resume->isVisible());
    QCOMPARE(view->model()->index(RowOf("Sim Alpha"), 1).data().toString(),
             QStringLiteral("No longer paused: asked in the next search"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());

    // A site that answered keeps its answer in this run and shows it.
    view = FocusEngineRow(RowOf("Sim Charlie"));
    QTest::keyClick(view, Qt::Key_Return, Qt::AltModifier);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(text("lblHealthState"), QStringLiteral("answering"));
    QVERIFY(
        !dialog->findChild<QPlainTextEdit *>("mLastAnswer")->toPlainText().startsWith("No answer"));
    QCOMPARE(dialog->findChild<QTreeWidget *>("lvHealth")->topLevelItemCount(), 1);
    QTest::keyClick(dialog, Qt::Key_Escape);
  }
};

QTEST_MAIN(SiteHealthTest)
#include "site_health_test.moc"
