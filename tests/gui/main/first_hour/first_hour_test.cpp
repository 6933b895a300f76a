// The first hour of a new user, through keys and clicks on a shown, active main window: the
// filter of Search in retrieved never becomes the web query, the filter buttons' counts agree
// with the rows, commands work while a search runs, a region switch keeps a loaded set's sites,
// Cancel keeps a quick template away, link checks tell what they do, a manual update check
// says why it found nothing, the black list tab and Alt+Enter, the category chooser for an
// empty category, the options at start only when asked, and the end of a search without a box.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <memory>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "results/url_result.h"
#include "sitesim/site_simulator.h"
#include "support/quickmenu/quick_menu.h"
#include "support/settings/defaults_list.h"
#include "testlib/scripted_http_server.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui/results_model/results_model.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;

testsupport::ScriptedHttpServer::Handler Answer(int status) {
  return [status](const testsupport::ScriptedHttpServer::Request &,
                  testsupport::ScriptedHttpServer::Connection &c) {
    c.SendResponse(status, status < 400 ? "OK" : "Not Found", {"Content-Type: text/html"}, "");
  };
}

}  // namespace

class FirstHourTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<sitesim::SiteSimulator> FQuick, FSlow;
  QTemporaryDir FQuickSites, FSlowSites, FBareSites;
  std::vector<QString> FNotices;
  std::string FUpdateList;

  void OpenWindow(const QTemporaryDir &sites) {
    ui::MainWindowOptions options;
    options.UpdateList = FUpdateList;
    options.Notify = [this](const QString &, const QString &text) { FNotices.push_back(text); };
    MainWindowFixture::OpenWindow(options, Shown::Exposed, &sites);
    // As wide as a common screen: every toolbar button shows.
    FWindow->setWindowState(Qt::WindowNoState);
    FWindow->resize(1280, 800);
    Activate();
  }

  QTableView *Results() { return Child<QTableView>("lvExt"); }
  QString Hint() { return Child<QLabel>("sbHint")->text(); }

  // Clicks into the query box, replaces its text with `text` and presses Enter.
  void TypeQuery(const QString &text, bool enter = true) {
    auto *query = Child<QComboBox>("edtQuery");
    QTest::mouseClick(query->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(QApplication::focusWidget() == query ||
                QApplication::focusWidget() == query->lineEdit());
    QWidget *typing = QApplication::focusWidget();
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, text);
    if (enter) QTest::keyClick(typing, Qt::Key_Return);
  }

  void SearchAndWait(const QString &text) {
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    TypeQuery(text);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    QTRY_VERIFY(Results()->model()->rowCount() > 0);
  }

  void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTableView *list = Results();
    const QModelIndex index = list->model()->index(row, ui::rcTitle);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualRect(index).center());
  }

  void ClickToolButton(const char *toolbar, QAction *action) {
    QWidget *button = Child<QToolBar>(toolbar)->widgetForAction(action);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Opens `menu` at the window's corner and clicks `entry` in it.
  void ClickMenuEntry(QMenu *menu, QAction *entry) {
    menu->popup(FWindow->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(entry->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
    QApplication::setActiveWindow(FWindow.get());
  }

  // Opens the result menu on the current row with the mouse and clicks `entry`.
  void ChooseFromItemMenu(QAction *entry) {
    QTableView *list = Results();
    const QPoint at = list->visualRect(list->currentIndex()).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QMenu *menu = FWindow->View()->ItemMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(entry->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(!menu->isVisible());
    Activate();
  }

  // A result set of `urls` in the profile, opened in the window.
  void OpenSet(const std::vector<std::string> &urls, const std::vector<std::string> &servers) {
    results::tResultsList saved;
    saved.Keywords = "whale";
    saved.Category = "0";
    saved.Servers = servers;
    for (const std::string &url : urls) {
      results::tUrlResult &r = saved.CreateResult();
      r.AddUrl(url);
      r.Title = "Page " + url;
    }
    const std::string file = FProfile->filePath("whale.twf").toStdString();
    results::SaveToFile(saved, file, "", true, false, false, "");
    FWindow->LoadResultSet(file);
    QTRY_COMPARE(Results()->model()->rowCount(), int(urls.size()));
  }

 private slots:
  void initTestCase() {
    testlib::StartSimulator(FQuick, FQuickSites, sitesim::DemoSites(6));
    testlib::StartSimulator(FSlow, FSlowSites, testlib::SlowSites(2, 400));
    // One site whose file names no category: there is no category to search.
    std::ofstream(FBareSites.filePath("bare.sdf").toStdString())
        << "general\n{\nid=bare\n}\nsites\n{\nsite\n{\ncaption=Bare site\n}\n}\n";
  }

  void init() {
    FreshProfile();
    FNotices.clear();
    FUpdateList.clear();
  }

  void cleanup() {
    if (FWindow && FWindow->State() != presenter::SearchState::Idle) {
      FWindow->Actions().aStop->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    }
    FAsker.OnDialogShown = nullptr;
    CloseWindow();
  }

  void cleanupTestCase() {
    FQuick->stop();
    FSlow->stop();
  }

  // The filter typed while Search in retrieved is on stays the filter: leaving the mode brings
  // the web query back, Save As is named after the searched words, and the store keeps them.
  void searchInRetrievedLeavesTheWebQueryAlone() {
    OpenWindow(FQuickSites);
    SearchAndWait(QStringLiteral("fish"));
    const ui::MainActions &a = FWindow->Actions();
    auto *query = Child<QComboBox>("edtQuery");

    ClickToolButton("tbSearch", a.s1);
    QVERIFY(a.s1->isChecked());
    TypeQuery(QStringLiteral("number 5[0-9]+"));
    QCOMPARE(QString::fromStdString(FWindow->Engines().ResultList->FilterText()),
             QStringLiteral("number 5[0-9]+"));
    ClickToolButton("tbSearch", a.s1);
    QVERIFY(!a.s1->isChecked());
    QCOMPARE(query->currentText(), QStringLiteral("fish"));
    QCOMPARE(QString::fromStdString(FWindow->Settings().query), QStringLiteral("fish"));

    // Save As while a filter is typed: the proposed file is named after the search.
    ClickToolButton("tbSearch", a.s1);
    TypeQuery(QStringLiteral("zander"), false);
    FAsker.OnDialogShown = [](QDialog &dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
      dialog.reject();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(FAsker.Proposed.endsWith(QStringLiteral("/fish.twf")), qPrintable(FAsker.Proposed));
    FAsker.OnDialogShown = nullptr;

    // Closing while the mode is on keeps the web query in the store.
    FWindow.reset();
    platform::RegistryStore store(FProfile->path().toStdString());
    settings::tDefaultsList stored;
    stored.Load(store);
    QCOMPARE(QString::fromStdString(stored.query), QStringLiteral("fish"));
  }

  // The filter buttons' tips count the rows their view shows: a deleted result leaves the
  // new links of the normal view and is the one row of the deleted view.
  void filterTipsAgreeWithTheRows() {
    OpenWindow(FQuickSites);
    SearchAndWait(QStringLiteral("perch"));
    const ui::ResultViewActions &v = FWindow->View()->Actions();
    const auto &list = *FWindow->Engines().ResultList;
    const int rows = Results()->model()->rowCount();
    QCOMPARE(v.tbFilter1->toolTip(), QStringLiteral("New links: %1").arg(rows));
    ClickRow(0);
    QTest::keyClick(Results(), Qt::Key_Delete);
    QTRY_COMPARE(Results()->model()->rowCount(), rows - 1);
    // Selecting a row may turn it old; the two tips add up to the rows of the view.
    QCOMPARE(v.tbFilter1->toolTip(), QStringLiteral("New links: %1").arg(list.NewCountIn(false)));
    QCOMPARE(v.tbFilter2->toolTip(), QStringLiteral("Old links: %1").arg(list.OldCountIn(false)));
    QCOMPARE(list.NewCountIn(false) + list.OldCountIn(false), rows - 1);
    QCOMPARE(v.tbFilter3->toolTip(), QStringLiteral("Deleted: 1"));
    ClickToolButton("tbFilter", v.tbFilter3);
    QTRY_COMPARE(Results()->model()->rowCount(), 1);
    QCOMPARE(list.NewCountIn(true) + list.OldCountIn(true), 1);
    ClickToolButton("tbFilter", v.tbFilter1);
    QCOMPARE(Results()->model()->rowCount(), list.NewCountIn(true));
  }

  // Manage results only shows or hides a list: Ctrl+M works while a search runs; opening a
  // set does not.
  void manageResultsWorksWhileASearchRuns() {
    OpenWindow(FSlowSites);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    TypeQuery(QStringLiteral("tench"));
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    const ui::MainActions &a = FWindow->Actions();
    QVERIFY(!a.aLoadResult->isEnabled());
    QVERIFY(a.aManageResults->isEnabled());
    const bool shown = a.aManageResults->isChecked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(a.aManageResults->isChecked(), !shown);
    QCOMPARE(FWindow->SavedResultsView()->isVisible(), !shown);
  }

  // Switching a region off and on again selects the opened set's own sites, not the whole
  // category.
  void regionSwitchKeepsAnOpenedSetsSites() {
    OpenWindow(FQuickSites);
    std::vector<std::string> two;
    for (int i = 0; i < 2; ++i) two.push_back(FWindow->Engines().Engines[i]->Id);
    OpenSet({"http://whale.lan/a"}, two);
    QCOMPARE(FWindow->Engines().SelectedEngines().size(), std::size_t(2));
    auto *regions = Child<QMenu>("pmRegions");
    QAction *world = regions->actions().front();
    ClickMenuEntry(regions, world);  // off
    QCOMPARE(FWindow->Engines().SelectedEngines().size(), std::size_t(0));
    ClickMenuEntry(regions, world);  // on again
    QCOMPARE(FWindow->Engines().SelectedEngines().size(), std::size_t(2));
  }

  // Cancel at "save the results first?" leaves a quick template unapplied: the title, the
  // category, the query and the results stay.
  void cancelAtTheSaveQuestionKeepsTheTemplateAway() {
    {
      platform::RegistryStore store(FProfile->path().toStdString());
      quickmenu::tQMList templates(store);
      templates.RegRootPath = quickmenu::tQMList::kMainRegRootPath;
      quickmenu::tQMItem *fishing = templates.AddTemplate("Fishing");
      QVERIFY(fishing);
      fishing->SetCategory("5");
    }
    WriteSettings([](settings::tDefaultsList &s) {
      s.ClearListBeforeSearch = true;
      s.SaveAtClose = true;
    });
    OpenWindow(FQuickSites);
    SearchAndWait(QStringLiteral("bream"));
    const QString title = FWindow->windowTitle();
    const std::string category = FWindow->Settings().Category;
    const int count = FWindow->Engines().ResultList->Count();
    auto *menu = Child<QMenu>("mQuickTemplates");
    QAction *entry = nullptr;
    for (QAction *item : menu->actions())
      if (item->text() == QStringLiteral("Fishing (5)")) entry = item;
    QVERIFY(entry);
    FAsker.Answers = {QMessageBox::Cancel};
    ClickMenuEntry(menu, entry);
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FWindow->windowTitle(), title);
    QCOMPARE(FWindow->Settings().Category, category);
    QCOMPARE(int(FWindow->Engines().SelectionMode), 0);
    QCOMPARE(FWindow->Engines().ResultList->Count(), count);
    QCOMPARE(Child<QComboBox>("edtQuery")->currentText(), QStringLiteral("bream"));
  }

  // Check Up The Links: the status bar counts the checks down and tells how they went, each
  // row shows its outcome, and a selection that gives nothing to check says why.
  void linkCheckShowsProgressAndEachOutcome() {
    testsupport::ScriptedHttpServer server;
    server.Handle("/good", Answer(200));
    server.Handle("/gone", Answer(404));
    // A bad link keeps its row, to show its picture.
    WriteSettings([](settings::tDefaultsList &s) { s.DeleteBadLinks = false; });
    OpenWindow(FQuickSites);
    OpenSet({server.Url("/good"), server.Url("/gone"), "http://far.example/page"}, {});
    const ui::ResultViewActions &v = FWindow->View()->Actions();
    ClickRow(0);
    ClickRow(1, Qt::ShiftModifier);
    ChooseFromItemMenu(v.aItemCheck);
    QVERIFY(FAsker.Asked.empty());
    QVERIFY2(Hint().startsWith(QStringLiteral("Checking links: ")), qPrintable(Hint()));
    QTRY_COMPARE_WITH_TIMEOUT(Hint(),
                              QStringLiteral("Link check finished: 1 good, 1 bad, 0 without an "
                                             "answer"),
                              kSearchTimeoutMs);
    const auto stateOf = [this](const std::string &url) {
      const auto &list = *FWindow->Engines().ResultList;
      for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->MainUrl() == url) return int(list.Items(i)->CheckState);
      return -1;
    };
    QCOMPARE(stateOf(server.Url("/good")), int(results::csGood));
    QCOMPARE(stateOf(server.Url("/gone")), int(results::csBad));

    // The checked rows again and the far one: nothing to check, and why.
    ClickRow(0);
    ClickRow(2, Qt::ShiftModifier);
    ChooseFromItemMenu(v.aItemCheck);
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked[0].kind, ui::Asker::Information);
    const QString why = FAsker.Asked[0].text;
    QVERIFY2(why.startsWith(QStringLiteral("No link was queued for checking:")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("2 checked already")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("1 not on this machine")), qPrintable(why));
  }

  // Check For New Version with a list address that does not answer says so, naming it.
  void manualUpdateCheckSaysWhyItFoundNothing() {
    FUpdateList = "http://127.0.0.1:1/twlver.xml";
    OpenWindow(FQuickSites);
    FAsker.Default = QMessageBox::Yes;  // to the offline question, when the machine has none
    auto *bar = Child<QMenuBar>("cbMain");
    QMenu *help = Child<QMenu>("mHelp");
    QMenu *support = Child<QMenu>("mSupport");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    QTRY_VERIFY(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton, {},
                      help->actionGeometry(support->menuAction()).center());
    QTRY_VERIFY(support->isVisible());
    QTest::mouseClick(support, Qt::LeftButton, {},
                      support->actionGeometry(FWindow->Actions().aUpdate).center());
    QTRY_VERIFY_WITH_TIMEOUT(!FAsker.Asked.empty() && FAsker.Asked.back().kind == ui::Asker::Error,
                             kSearchTimeoutMs);
    const QString text = FAsker.Asked.back().text;
    QVERIFY2(text.startsWith(QStringLiteral("The check for a new version found no update list")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("http://127.0.0.1:1/twlver.xml: ")), qPrintable(text));
    QVERIFY(FWindow->Actions().aUpdate->isEnabled());
  }

  // An address added to the black list from the result list shows in the Black List tab at
  // once.
  void blackListTabShowsAnEntryAddedFromTheResults() {
    OpenWindow(FQuickSites);
    OpenSet({"http://whale.lan/a", "http://perch.lan/b"}, {});
    auto *view = Child<QAbstractItemView>("elvBlackList");
    const int before = view->model()->rowCount();
    ClickRow(0);
    QTest::keyClick(Results(), Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view->model()->rowCount(), before + 1);
    bool listed = false;
    for (int row = 0; row < view->model()->rowCount(); ++row)
      listed |=
          view->model()->index(row, 0).data().toString() == QStringLiteral("http://whale.lan/a");
    QVERIFY(listed);
  }

  // Alt+Enter shows the selected result's properties wherever the focus is.
  void altEnterShowsPropertiesFromTheQueryBox() {
    OpenWindow(FQuickSites);
    OpenSet({"http://whale.lan/a"}, {});
    ClickRow(0);
    TypeQuery(QStringLiteral("carp"), false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::AltModifier);
    QTRY_VERIFY(FWindow->View()->PropertiesWindow() &&
                FWindow->View()->PropertiesWindow()->isVisible());
    QCOMPARE(FWindow->State(), presenter::SearchState::Idle);
  }

  // Searching with no category names what is missing and opens the chooser.
  void emptyCategoryOpensTheChooser() {
    OpenWindow(FBareSites);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    QCOMPARE(FWindow->Settings().Category, std::string());
    QString opened;
    FAsker.OnDialogShown = [&opened](QDialog &dialog) {
      opened = dialog.objectName();
      dialog.reject();
    };
    TypeQuery(QStringLiteral("roach"));
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked[0].kind, ui::Asker::Error);
    QCOMPARE(opened, QStringLiteral("frmMCats"));
    QCOMPARE(FWindow->State(), presenter::SearchState::Idle);
  }

  // The options dialog opens at start only for a profile that asks for it; a new one does not.
  void optionsAtStartOnlyWhenAsked() {
    QStringList opened;
    FAsker.OnDialogShown = [&opened](QDialog &dialog) {
      opened << dialog.objectName();
      dialog.reject();
    };
    OpenWindow(FQuickSites);
    QTest::qWait(300);
    QVERIFY(!FWindow->Settings().ShowAtStartup);
    QVERIFY2(opened.isEmpty(), qPrintable(opened.join(',')));
    FWindow.reset();

    WriteSettings([](settings::tDefaultsList &s) { s.ShowAtStartup = true; });
    OpenWindow(FQuickSites);
    QTRY_COMPARE(opened, QStringList{QStringLiteral("frmOptions")});
  }

  // The Language menu is in the menu bar's Services menu.
  void languageMenuIsInTheMenuBar() {
    OpenWindow(FQuickSites);
    auto *bar = Child<QMenuBar>("cbMain");
    QMenu *services = Child<QMenu>("mServices");
    QMenu *language = Child<QMenu>("mLanguage");
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(services->menuAction()).center());
    QTRY_VERIFY(services->isVisible());
    QVERIFY(services->actions().contains(language->menuAction()));
    QTest::mouseClick(services, Qt::LeftButton, {},
                      services->actionGeometry(language->menuAction()).center());
    QTRY_VERIFY(language->isVisible());
    QTest::keyClick(language, Qt::Key_Escape);
    QTest::keyClick(services, Qt::Key_Escape);
  }

  // The save dialog starts on the output type: the arrows choose among the types, a letter
  // with Alt picks one, and Enter begins (it asks where to save) rather than closing.
  void saveDialogWorksFromTheKeyboard() {
    OpenWindow(FQuickSites);
    SearchAndWait(QStringLiteral("ide"));
    QStringList steps;
    FAsker.OnDialogShown = [&steps](QDialog &dialog) {
      QApplication::setActiveWindow(&dialog);
      QTRY_VERIFY(QApplication::focusWidget() != nullptr);
      steps << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      steps << QApplication::focusWidget()->objectName();
      QTest::keyClick(&dialog, Qt::Key_I, Qt::AltModifier);
      steps << QApplication::focusWidget()->objectName();
      auto *internal = dialog.findChild<QAbstractButton *>("rbInternal");
      QTRY_VERIFY(internal->isChecked());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      if (dialog.isVisible()) dialog.reject();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(steps, (QStringList{"rbInternal", "rbHtml", "rbInternal"}));
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked[0].text, QStringLiteral("export file"));
    QVERIFY2(FAsker.ProposedFilter.contains(QStringLiteral("twf")),
             qPrintable(FAsker.ProposedFilter));
  }

  // Without a system tray the choice to minimise there is grey, with the reason as its tip,
  // in the Options drop-down and in the dialog.
  void trayChoiceIsGreyWithoutATray() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("this desktop has a system tray");
    OpenWindow(FQuickSites);
    const QString why = QStringLiteral("This desktop has no system tray");
    auto *entry = Child<QAction>("miMinimizeToSysTray");
    QVERIFY(!entry->isEnabled());
    QVERIFY2(entry->toolTip().startsWith(why), qPrintable(entry->toolTip()));
    bool checked = false;
    FAsker.OnDialogShown = [&](QDialog &dialog) {
      auto *box = dialog.findChild<QWidget *>("cbxSystray");
      checked = box && !box->isEnabled() && box->toolTip().startsWith(why);
      dialog.reject();
    };
    ClickToolButton("tbMain", FWindow->Actions().aOptions);
    QTRY_VERIFY(checked);
  }

  // A search ends without a box: the status bar tells, and the desktop too when the user is in
  // another window. The box is there for whoever switches it on.
  void searchEndIsToldWithoutABox() {
    OpenWindow(FQuickSites);
    QVERIFY(!FWindow->Settings().EndSearchNotify);
    SearchAndWait(QStringLiteral("pike"));
    QVERIFY2(FAsker.Asked.empty(), qPrintable(FAsker.Asked.empty() ? "" : FAsker.Asked[0].text));
    QVERIFY2(Hint().startsWith(QStringLiteral("The search is finished")), qPrintable(Hint()));
    QVERIFY(FNotices.empty());

    // Another window is active when the next search ends.
    QWidget other;
    other.show();
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    TypeQuery(QStringLiteral("chub"));
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    QCOMPARE(FNotices.size(), std::size_t(1));
    QVERIFY(FNotices[0].startsWith(QStringLiteral("The search is finished")));
    const auto boxes = [this] {
      return std::count_if(FAsker.Asked.begin(), FAsker.Asked.end(), [](const auto &asked) {
        return asked.kind == ui::Asker::Information;
      });
    };
    QCOMPARE(boxes(), 0);  // only the question whether to save the first results

    FWindow->Settings().EndSearchNotify = true;
    QApplication::setActiveWindow(FWindow.get());
    SearchAndWait(QStringLiteral("dace"));
    QCOMPARE(boxes(), 1);
  }
};

QTEST_MAIN(FirstHourTest)
#include "first_hour_test.moc"
