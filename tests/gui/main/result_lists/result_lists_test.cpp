// The two lists beside the result view: the Black List tab (check marks, in-place editing
// with its lowercase and duplicate rules, the clipboard, Delete, the temporary list, the
// header sort) and the saved-results list (filled from the catalogue, sorted by a header
// click, opened, added, renamed, deleted with Yes to All, shown and hidden with Ctrl+M).
// Keys and clicks go through the real event path.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "presenter/main/command_states.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/main_window_fixture.h"
#include "ui/black_list/black_list_tab.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"

using namespace trawler;

class ResultListsTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:

  results::tResultsList &List() const { return *FWindow->Engines().ResultList; }
  QTreeView *Black() const { return FWindow->BlackList()->View(); }
  QTreeView *Saved() const { return FWindow->SavedResultsView(); }

  QStringList BlackRows() const {
    QStringList rows;
    for (int i = 0; i < Black()->model()->rowCount(); ++i)
      rows << Black()->model()->index(i, 0).data().toString();
    return rows;
  }

  void ShowBlackTab() {
    auto *pc = FWindow->findChild<QTabWidget *>("pc");
    pc->setCurrentWidget(FWindow->BlackList());
    Black()->setFocus();
    QTRY_VERIFY(Black()->hasFocus());
  }

  void ClickRow(QTreeView *view, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(view->model()->index(row, 0)).center());
  }

  // Opens the view's menu with the right mouse button and clicks the entry.
  void ChooseFromMenu(QTreeView *view, QMenu *menu, QAction *entry) {
    const QPoint at = view->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(entry->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
    // Without a window manager the closed menu leaves no window active.
    Activate();
  }

  void EditRow(QTreeView *view, int row, const QString &text) {
    view->setFocus();
    ClickRow(view, row);
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
  }

  // A result-set file, and (with listed) its item in the catalogue.
  std::string WriteSet(const QString &name, const std::string &category, double date, int count,
                       bool listed = true) {
    results::tResultsList list;
    list.Keywords = name.toStdString();
    list.Category = category;
    list.SearchDate = date;
    for (int i = 0; i < count; ++i) {
      results::tUrlResult &r = list.CreateResult();
      r.AddUrl("http://" + name.toStdString() + ".lan/" + std::to_string(i));
      r.Title = name.toStdString() + " " + std::to_string(i);
    }
    const std::string file = FProfile->filePath(name + ".twf").toStdString();
    results::SaveToFile(list, file, "", true, false, false, "");
    if (!listed) return file;
    platform::RegistryStore store(FProfile->path().toStdString());
    results::tUPResultsList catalogue(store);
    catalogue.Load();
    results::tUPResult &item = catalogue.FindOrAddItem(file);
    item.Category = category;
    item.Keywords = list.Keywords;
    item.Date = date;
    item.Count = count;
    catalogue.SaveItem(item);
    return file;
  }

  QStringList SavedNames() const {
    QStringList names;
    for (int i = 0; i < Saved()->model()->rowCount(); ++i)
      names << QFileInfo(Saved()->model()->index(i, 0).data().toString()).baseName();
    return names;
  }

 private slots:
  void initTestCase() { StartSites(sitesim::DemoSites(2)); }

  void init() {
    FreshProfile();
    WriteSettings([](settings::tDefaultsList &values) {
      values.EndSearchNotify = false;
      values.AutoCheckLinks = false;
    });
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  void blackListTabShowsChecksAndEditsThePermanentList() {
    {
      platform::RegistryStore store(FProfile->path().toStdString());
      results::tResultsList list;
      list.LoadBlackList(store);
      list.AddBlack("h://a.lan/", true, true);
      list.AddBlack("h://old.lan/", false, true);
    }
    OpenWindow({}, Shown::Active);
    auto *pc = FWindow->findChild<QTabWidget *>("pc");
    QCOMPARE(pc->indexOf(FWindow->BlackList()),
             pc->indexOf(FWindow->findChild<QWidget *>("tbs4")) - 1);
    QCOMPARE(pc->tabText(pc->indexOf(FWindow->BlackList())), QStringLiteral("&3 Black List"));
    ShowBlackTab();
    QCOMPARE(BlackRows(), (QStringList{"h://a.lan/", "h://old.lan/"}));
    QCOMPARE(Black()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Space on the focused row checks its entry, which is written at once.
    ClickRow(Black(), 1);
    QTest::keyClick(Black(), Qt::Key_Space);
    QVERIFY(List().PermanentBlackList().Items(1)->Checked());

    // Editing to another entry's address in other letters keeps the old one; a new
    // address is stored lowercased.
    EditRow(Black(), 1, QStringLiteral("H://A.lan/"));
    QCOMPARE(BlackRows(), (QStringList{"h://a.lan/", "h://old.lan/"}));
    EditRow(Black(), 1, QStringLiteral("H://B.lan/"));
    QCOMPARE(BlackRows(), (QStringList{"h://a.lan/", "h://b.lan/"}));
    {
      platform::RegistryStore store(FProfile->path().toStdString());
      results::tResultsList stored;
      stored.LoadBlackList(store);
      QCOMPARE(stored.PermanentBlackList().Items(1)->Url(), std::string("h://b.lan/"));
    }

    // Load from clipboard: two lines differing in letter case give one entry, in force.
    QApplication::clipboard()->setText(QStringLiteral("H://C.lan/\nh://c.lan/\n"));
    ChooseFromMenu(Black(), FWindow->BlackList()->Menu(),
                   FWindow->BlackList()->Actions().miLoadFromClipboard);
    QCOMPARE(BlackRows(), (QStringList{"h://a.lan/", "h://b.lan/", "H://C.lan/"}));
    QVERIFY(List().IsBlack("h://c.lan/x"));

    // Header clicks sort, turning the direction over each time.
    QHeaderView *header = Black()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, header->height() / 2));
    QCOMPARE(BlackRows(), (QStringList{"h://a.lan/", "h://b.lan/", "H://C.lan/"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(20, header->height() / 2));
    QCOMPARE(BlackRows(), (QStringList{"H://C.lan/", "h://b.lan/", "h://a.lan/"}));

    // Delete frees the selected rows and selects the row now in the first one's place.
    ClickRow(Black(), 0);
    ClickRow(Black(), 1, Qt::ControlModifier);
    QTest::keyClick(Black(), Qt::Key_Delete);
    QCOMPARE(BlackRows(), QStringList{"h://a.lan/"});
    QCOMPARE(Black()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(List().PermanentCount(), 1);

    // Inside an edit the Delete key deletes text, not the entry.
    ClickRow(Black(), 0);
    QTest::keyClick(Black(), Qt::Key_F2);
    QLineEdit *editor = nullptr;
    QTRY_VERIFY((editor = qobject_cast<QLineEdit *>(QApplication::focusWidget())));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(BlackRows(), QStringList{"://a.lan/"});
  }

  void temporaryListMovesEntriesToThePermanentOne() {
    OpenWindow({}, Shown::Active);
    List().AddBlack("h://t1.lan/", true, false);
    List().AddBlack("h://t2.lan/", true, false);
    ShowBlackTab();
    const ui::BlackListActions &a = FWindow->BlackList()->Actions();
    ChooseFromMenu(Black(), FWindow->BlackList()->Menu(), a.N26);
    QCOMPARE(BlackRows(), (QStringList{"h://t1.lan/", "h://t2.lan/"}));
    QVERIFY(a.miMoveToPermanent->isVisible());
    QVERIFY(!a.miRefresh->isVisible());
    ClickRow(Black(), 1);
    ChooseFromMenu(Black(), FWindow->BlackList()->Menu(), a.miMoveToPermanent);
    QCOMPARE(BlackRows(), QStringList{"h://t1.lan/"});
    ChooseFromMenu(Black(), FWindow->BlackList()->Menu(), a.N15);
    QCOMPARE(BlackRows(), QStringList{"h://t2.lan/"});
    // Add puts "http://" in the list, open for editing.
    ChooseFromMenu(Black(), FWindow->BlackList()->Menu(), a.miAdd);
    QCOMPARE(BlackRows(), (QStringList{"h://t2.lan/", "http://"}));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
  }

  void savedResultsListSortsOpensRenamesAndDeletes() {
    const std::string older = WriteSet(QStringLiteral("older"), "10", 40000, 5);
    const std::string newer = WriteSet(QStringLiteral("newer"), "2", 45000, 2);
    const std::string news = WriteSet(QStringLiteral("news"), "news", 0, 9);
    OpenWindow({}, Shown::Active);
    QVERIFY(Saved()->isVisible());
    QCOMPARE(Saved()->model()->rowCount(), 3);
    QHeaderView *header = Saved()->header();
    auto clickColumn = [&](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickColumn(3);  // Date: the latest first, no date last
    QCOMPARE(SavedNames(), (QStringList{"newer", "older", "news"}));
    clickColumn(2);  // Category: 2 before 10, numbers before texts
    QCOMPARE(SavedNames(), (QStringList{"newer", "older", "news"}));
    clickColumn(4);  // Count: the largest first
    QCOMPARE(SavedNames(), (QStringList{"news", "older", "newer"}));

    // Ctrl+M hides the list and shows it again.
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!Saved()->isVisible());
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    QVERIFY(Saved()->isVisible());

    // Enter opens the selected set.
    Saved()->setFocus();
    ClickRow(Saved(), SavedNames().indexOf("older"));
    QTest::keyClick(Saved(), Qt::Key_Return);
    QCOMPARE(List().Count(), 5);
    QCOMPARE(FWindow->windowTitle(),
             QStringLiteral("Trawler [Saved results: %1]").arg(QString::fromStdString(older)));

    // Add to current results adds the set and leaves the title.
    ClickRow(Saved(), SavedNames().indexOf("newer"));
    ChooseFromMenu(Saved(), FWindow->SavesMenu(), FWindow->SavesMenu()->actions().at(3));
    QCOMPARE(List().Count(), 7);
    QCOMPARE(FWindow->windowTitle(),
             QStringLiteral("Trawler [Saved results: %1]").arg(QString::fromStdString(older)));

    // Renaming to a name the catalogue holds is refused with message 56.
    const int newerRow = SavedNames().indexOf("newer");
    EditRow(Saved(), newerRow, QString::fromStdString(news));
    QVERIFY(!FAsker.Asked.empty());
    QVERIFY(FAsker.Asked.back().kind == ui::Asker::Error);
    QCOMPARE(FAsker.Asked.back().text, QStringLiteral("File %1 already exists. Cancel renaming.")
                                           .arg(QString::fromStdString(news)));
    QVERIFY(QFileInfo::exists(QString::fromStdString(newer)));
    const QString renamed = FProfile->filePath(QStringLiteral("renamed.twf"));
    EditRow(Saved(), SavedNames().indexOf("newer"), renamed);
    QTRY_VERIFY(SavedNames().contains("renamed"));
    QVERIFY(QFileInfo::exists(renamed));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(newer)));

    // Delete with two rows asks once when the answer is Yes to All.
    FAsker.Answers = {QMessageBox::YesToAll};
    FAsker.Asked.clear();
    ClickRow(Saved(), SavedNames().indexOf("renamed"));
    ClickRow(Saved(), SavedNames().indexOf("news"), Qt::ControlModifier);
    QTest::keyClick(Saved(), Qt::Key_Delete);
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked.front().kind, ui::Asker::Warning);
    QVERIFY(!QFileInfo::exists(renamed));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(news)));
    QCOMPARE(SavedNames(), QStringList{"older"});
  }

  // Select All / Deselect All set every check mark, Apply deletes the results the checked
  // entries match; Add directory adds the result sets below a chosen folder.
  void blackListApplyAndAddDirectory() {
    OpenWindow({}, Shown::Active);
    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(QStringLiteral("trout"));
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    QTest::keyClick(FWindow.get(), Qt::Key_F9);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, 30000);
    QVERIFY(List().Count() > 0);
    const std::string url = List().Items(0)->MainUrl();

    ShowBlackTab();
    const ui::BlackListActions &a = FWindow->BlackList()->Actions();
    QMenu *menu = FWindow->BlackList()->Menu();
    QApplication::clipboard()->setText(QString::fromStdString(url));
    ChooseFromMenu(Black(), menu, a.miLoadFromClipboard);
    ChooseFromMenu(Black(), menu, a.miDeselectAll);
    QCOMPARE(Black()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    ChooseFromMenu(Black(), menu, a.miApply);
    QCOMPARE(List().DeletedCount(), 0);  // an unchecked entry is not in force
    ChooseFromMenu(Black(), menu, a.miSelectAll);
    QCOMPARE(Black()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    ChooseFromMenu(Black(), menu, a.miApply);
    QVERIFY(List().DeletedCount() >= 1);
    QVERIFY(List().Items(0)->Deleted());

    QVERIFY(QDir().mkpath(FProfile->filePath(QStringLiteral("found/deeper"))));
    WriteSet(QStringLiteral("found/deeper/owl"), "3", 44000, 4, false);
    QVERIFY(!SavedNames().contains(QStringLiteral("owl")));
    FAsker.Folder = FProfile->filePath(QStringLiteral("found"));
    ChooseFromMenu(Saved(), FWindow->SavesMenu(), FWindow->findChild<QAction *>("miSavesAddDir"));
    QVERIFY(SavedNames().contains(QStringLiteral("owl")));
  }

  void listHeightAndShownStateAreKept() {
    OpenWindow({}, Shown::Active);
    auto *split = FWindow->findChild<QSplitter *>("splView");
    QList<int> sizes = split->sizes();
    sizes[1] += sizes[0] - 90;
    sizes[0] = 90;
    split->setSizes(sizes);
    QTRY_COMPARE(Saved()->height(), 90);
    FWindow.reset();
    OpenWindow({}, Shown::Active);
    QTRY_COMPARE(Saved()->height(), 90);
    QTest::keyClick(FWindow.get(), Qt::Key_M, Qt::ControlModifier);
    FWindow.reset();
    OpenWindow({}, Shown::Active);
    QVERIFY(!Saved()->isVisible());
    QVERIFY(!FWindow->Actions().aManageResults->isChecked());
  }
};

QTEST_MAIN(ResultListsTest)
#include "result_lists_test.moc"
