// Domain preferences in the window: Show Higher / Show Lower from the result menu, and the
// Domain Preferences tab (Insert, in-place editing, a refused factor, Delete). Every change
// is in the store at once and the list ordered by score takes the new order. Keys and clicks
// go through the real event path.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "ui/domain_preferences/domain_preferences_tab.h"
#include "ui/main/asker.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui/results_model/results_model.h"

using namespace trawler;

class DomainPreferencesTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:

  void OpenWindow() {
    MainWindowFixture::OpenWindow({}, Shown::Active);
    FWindow->resize(1100, 800);
  }

  QTableView *Results() const { return FWindow->findChild<QTableView *>("lvExt"); }
  QTreeView *Prefs() const { return FWindow->DomainPreferences()->View(); }

  QString UrlOfRow(int row) const {
    return Results()->model()->index(row, ui::rcUrl).data().toString();
  }
  int RowOfUrl(const QString &url) const {
    for (int row = 0; row < Results()->model()->rowCount(); ++row)
      if (UrlOfRow(row) == url) return row;
    return -1;
  }
  QStringList PrefRows() const {
    QStringList rows;
    for (int i = 0; i < Prefs()->model()->rowCount(); ++i)
      rows << Prefs()->model()->index(i, 0).data().toString() + "=" +
                  Prefs()->model()->index(i, 1).data().toString();
    return rows;
  }
  double Stored(const std::string &mask) const {
    platform::RegistryStore store(FProfile->path().toStdString());
    results::tDomainPreferences stored;
    if (!stored.Load(store)) return -1;
    return stored.FactorOfMask(mask);
  }

  // Three pages with the scores their sites gave them, held in the window.
  void HoldResults() {
    results::tResultsList list;
    list.Keywords = "fox";
    const std::pair<const char *, double> pages[] = {
        {"http://top.lan/a", 1.0}, {"http://w.b.lan/b", 0.6}, {"http://c.lan/c", 0.4}};
    for (const auto &[url, score] : pages) {
      results::tUrlResult &r = list.CreateResult();
      r.AddUrl(url);
      r.Title = url;
      r.Score = score;
    }
    const std::string file = FProfile->filePath("fox.twf").toStdString();
    results::SaveToFile(list, file, "", true, false, false, "");
    FWindow->AddResultSet(file);
    QTRY_COMPARE(Results()->model()->rowCount(), 3);
  }

  void ClickCell(QAbstractItemView *view, const QModelIndex &index) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }

  // Opens the result menu on a row with the mouse, opens a submenu and clicks its entry.
  void ChooseFromSubmenu(int row, const char *submenuName, const QString &entryText) {
    const QModelIndex index = Results()->model()->index(row, ui::rcTitle);
    ClickCell(Results(), index);
    const QPoint at = Results()->visualRect(index).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Results()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Results()->viewport(), &event);
    QMenu *menu = FWindow->View()->ItemMenu();
    QTRY_VERIFY(menu->isVisible());
    auto *submenu = menu->findChild<QMenu *>(submenuName);
    QVERIFY(submenu && submenu->menuAction()->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(submenu->menuAction()).center());
    QTRY_VERIFY(submenu->isVisible());
    QAction *entry = nullptr;
    for (QAction *action : submenu->actions())
      if (action->text() == entryText) entry = action;
    QVERIFY2(entry, qPrintable(entryText));
    QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
    Activate();  // no window manager gives the focus back
  }

  void TypeIntoEditor(const QString &text) {
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

 private slots:
  void initTestCase() { StartSites(sitesim::DemoSites(1)); }

  void init() {
    FreshProfile();
    FAsker.Default = QMessageBox::Ok;
    WriteSettings([](settings::tDefaultsList &values) {
      values.EndSearchNotify = false;
      values.AutoCheckLinks = false;
    });
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  void showHigherAndLowerReorderTheListAndReachTheTab() {
    OpenWindow();
    HoldResults();
    // The first click on Score puts the best first.
    QHeaderView *header = Results()->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(ui::rcScore) + header->sectionSize(ui::rcScore) / 2,
               header->height() / 2));
    QTRY_COMPARE(UrlOfRow(0), QString("http://top.lan/a"));

    ChooseFromSubmenu(RowOfUrl("http://w.b.lan/b"), "nShowHigher", "&1 *.b.lan");
    QCOMPARE(Stored("*.b.lan"), 2.0);
    QTRY_COMPARE(UrlOfRow(0), QString("http://w.b.lan/b"));  // 0.6 × 2 above 1
    QCOMPARE(Results()->model()->index(0, ui::rcScore).data().toString().left(3), QString("1.2"));
    QCOMPARE(PrefRows(), QStringList{"*.b.lan=2"});

    // The submenu shows the factor now; two steps lower leave it at 0.5, below the rest.
    const int row = RowOfUrl("http://w.b.lan/b");
    ChooseFromSubmenu(row, "nShowLower", QString::fromUtf8("&1 *.b.lan (\u00d72)"));
    QCOMPARE(Stored("*.b.lan"), 1.0);  // back to 1: no entry
    QCOMPARE(PrefRows(), QStringList{});
    ChooseFromSubmenu(RowOfUrl("http://w.b.lan/b"), "nShowLower", "&1 *.b.lan");
    QCOMPARE(Stored("*.b.lan"), 0.5);
    QTRY_COMPARE(UrlOfRow(2), QString("http://w.b.lan/b"));  // 0.4 beats 0.6 × 0.5
    QVERIFY(FAsker.Asked.empty());
  }

  void theTabAddsEditsRefusesAndDeletesWithKeys() {
    OpenWindow();
    HoldResults();
    auto *pc = FWindow->findChild<QTabWidget *>("pc");
    Results()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::AltModifier);
    QTRY_COMPARE(pc->currentWidget(), static_cast<QWidget *>(FWindow->DomainPreferences()));
    Prefs()->setFocus();
    QTRY_VERIFY(Prefs()->hasFocus());

    // Insert starts a row with a mask to overwrite and a factor that raises.
    QTest::keyClick(Prefs(), Qt::Key_Insert);
    TypeIntoEditor("*.C.lan");
    QTRY_COMPARE(PrefRows(), QStringList{"*.c.lan=2"});
    QCOMPARE(Stored("*.c.lan"), 2.0);
    QCOMPARE(Stored("*.example.org"), 1.0);  // renamed, not kept beside

    // A factor that is not a positive number is refused with a word, and nothing changes.
    const QModelIndex factor = Prefs()->model()->index(0, 1);
    ClickCell(Prefs(), factor);
    QTest::keyClick(Prefs(), Qt::Key_F2);
    TypeIntoEditor("-3");
    QTRY_COMPARE(FAsker.Asked.size(), std::size_t(1));
    QVERIFY(FAsker.Asked[0].text.contains("positive number"));
    QCOMPARE(Stored("*.c.lan"), 2.0);
    ClickCell(Prefs(), factor);
    QTest::keyClick(Prefs(), Qt::Key_F2);
    TypeIntoEditor("4");
    QTRY_COMPARE(PrefRows(), QStringList{"*.c.lan=4"});
    QCOMPARE(Stored("*.c.lan"), 4.0);
    const auto &list = *FWindow->Engines().ResultList;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Items(i)->MainUrl() == "http://c.lan/c") QCOMPARE(list.Items(i)->ShownScore(), 1.6);

    // Delete on the selected row takes the mask out of the list and the store.
    ClickCell(Prefs(), Prefs()->model()->index(0, 0));
    QTest::keyClick(Prefs(), Qt::Key_Delete);
    QTRY_COMPARE(PrefRows(), QStringList{});
    QCOMPARE(Stored("*.c.lan"), 1.0);
  }
};

QTEST_MAIN(DomainPreferencesTest)
#include "domain_preferences_test.moc"
