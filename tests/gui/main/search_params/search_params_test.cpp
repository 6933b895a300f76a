// The advanced search parameters: the grid shown instead of the simple panel, its rows
// from the sites of the category, values set with the keyboard reaching each site's request
// as request building writes them, the simple panel sending none of them, and a loaded
// result set rebuilding the grid.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <fstream>
#include <memory>
#include <mutex>

#include "core/engine_list.h"
#include "results/result_set_file.h"
#include "results/results_list.h"
#include "support/text/dates.h"
#include "testlib/param_sites.h"
#include "testlib/scripted_http_server.h"
#include "testlib/window_context.h"
#include "ui/main/asker.h"
#include "ui/main/date_picker.h"
#include "ui/main/main_window.h"
#include "ui/propgrid/property_grid.h"

using namespace trawler;
using testsupport::ScriptedHttpServer;

namespace {

constexpr int kSearchTimeoutMs = 30000;

}  // namespace

class SearchParamsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedHttpServer> FServer;
  std::mutex FMutex;
  std::vector<std::string> FTargets;  // what the sites were asked, in order
  QTemporaryDir FSites;
  std::unique_ptr<QTemporaryDir> FProfile;
  ui::ScriptedAsker FAsker;
  std::unique_ptr<ui::TfrmMain> FWindow;

  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FTargets;
  }
  std::string TargetOf(const std::string &site) {
    for (const std::string &target : Targets())
      if (target.rfind("/" + site + "?", 0) == 0) return target;
    return {};
  }

  void OpenWindow() {
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = FProfile->path().toStdString();
    where.SitesDir = FSites.path().toStdString();
    options.Questions = &FAsker;
    options.LocalSites = true;
    FWindow = std::make_unique<ui::TfrmMain>(testlib::WindowContext(where), options);
    FWindow->show();
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  ui::TPropertyGrid *Grid() { return FWindow->ParameterGrid(); }

  int RowOf(int kind) {
    for (int row = 0; row < Grid()->RowCount(); ++row)
      if (Grid()->Row(row).Tag == kind) return row;
    return -1;
  }
  QList<int> Kinds() {
    QList<int> kinds;
    for (int row = 0; row < Grid()->RowCount(); ++row) kinds << Grid()->Row(row).Tag;
    return kinds;
  }

  void Key(Qt::Key key) {
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
  }

  // Moves to a row with the arrow keys, as a user would.
  void GoToRow(int row) {
    QVERIFY(row >= 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Grid()));
    while (Grid()->CurrentRow() > row) Key(Qt::Key_Up);
    while (Grid()->CurrentRow() < row) Key(Qt::Key_Down);
    QCOMPARE(Grid()->CurrentRow(), row);
  }

  void TypeInRow(int row, const QString &text) {
    GoToRow(row);
    Key(Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
    if (box && box->lineEdit()) box->lineEdit()->clear();
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget())) line->clear();
    QTest::keyClicks(QApplication::focusWidget(), text);
  }

  void ChooseInRow(int row, int downs) {
    GoToRow(row);
    Key(Qt::Key_F2);
    QVERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
    for (int i = 0; i < downs; ++i) Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    QTRY_VERIFY(!Grid()->Editing());
  }

  // The date row's Enter presses its button; the picker that opens is answered with OK.
  void PickDate(int row, QDate date) {
    GoToRow(row);
    bool answered = false;
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, date, &answered] {
      for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *picker = qobject_cast<ui::DatePicker *>(top);
        if (!picker || !picker->isVisible()) continue;
        poll->stop();
        poll->deleteLater();
        answered = picker->windowTitle() == QStringLiteral("Date Picker");
        picker->SetDate(date);
        auto *buttons = picker->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return;
      }
    });
    poll->start(20);
    Key(Qt::Key_Return);
    QVERIFY(answered);
    // Without a window manager nobody hands the activation back when the dialog closes.
    QApplication::setActiveWindow(FWindow.get());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Grid()));
  }

  void ClickAdvanced() {
    auto *bar = FWindow->findChild<QToolBar *>("tbSearch");
    QVERIFY(bar);
    QTest::mouseClick(bar->widgetForAction(FWindow->Actions().aAdvSearch), Qt::LeftButton);
  }

  void WaitIdle() {
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
  }

 private slots:
  void initTestCase() {
    FServer = std::make_unique<ScriptedHttpServer>();
    for (const char *path : {"/dated", "/translate"})
      FServer->Handle(path, [this](const ScriptedHttpServer::Request &request,
                                   ScriptedHttpServer::Connection &c) {
        {
          std::lock_guard<std::mutex> lock(FMutex);
          FTargets.push_back(request.target);
        }
        c.SendResponse(200, "OK", {"Content-Type: text/html"},
                       "<ul><li><a href=\"http://one.test/\">One</a></li></ul>");
      });
    std::ofstream(FSites.filePath("params.sdf").toStdString())
        << testsupport::ParamSitesFile(FServer->Url(""));
  }

  void init() {
    FProfile = std::make_unique<QTemporaryDir>();
    FAsker.Answers.clear();
    FAsker.Asked.clear();
    FAsker.Default = QMessageBox::No;
    std::lock_guard<std::mutex> lock(FMutex);
    FTargets.clear();
  }

  void cleanup() {
    FWindow.reset();
    FProfile.reset();
  }

  void gridValuesReachTheRequests() {
    OpenWindow();
    QVERIFY(!Grid()->isVisible());
    ClickAdvanced();
    QVERIFY(Grid()->isVisible());
    QVERIFY(FWindow->Actions().aAdvSearch->isChecked());
    // Category, keywords, match mode, sort, the two dates, the two languages, the street.
    QCOMPARE(Kinds(), (QList<int>{2, 3, 4, 5, 8, 9, 10, 11, 23}));
    // The keywords row takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Grid()));
    QCOMPARE(Grid()->CurrentRow(), RowOf(3));
    QCOMPARE(Grid()->Row(RowOf(5)).PickList, (QStringList{"best", "date", "newest", "rank"}));

    ChooseInRow(RowOf(5), 3);  // best -> rank
    PickDate(RowOf(8), QDate(2024, 1, 15));
    PickDate(RowOf(9), QDate(2024, 2, 20));
    ChooseInRow(RowOf(10), 1);  // english -> german
    ChooseInRow(RowOf(11), 1);  // english -> french
    TypeInRow(RowOf(23), "Elm Street");
    Key(Qt::Key_Return);
    TypeInRow(RowOf(3), "red fox");
    Key(Qt::Key_Return);  // Enter in the keywords row searches
    QTRY_COMPARE(FWindow->State(), presenter::SearchState::Searching);
    WaitIdle();
    QCOMPARE(FWindow->Settings().Sort, std::string("rank"));
    QCOMPARE(
        QString::fromStdString(TargetOf("dated")),
        QStringLiteral("/dated?q=red+fox&from=2024-01-15&to=2024-02-20&order=r&street=Elm+Street"));
    // "rank" is none of the translator's sort values: it sends an empty one.
    QCOMPARE(QString::fromStdString(TargetOf("translate")),
             QStringLiteral("/translate?q=red+fox&sl=de&tl=fr&sort="));

    // Delete on a date row empties it and the setting.
    Grid()->setFocus();
    GoToRow(RowOf(8));
    Key(Qt::Key_Delete);
    QCOMPARE(Grid()->Row(RowOf(8)).PropertyValue, QString());
    QCOMPARE(FWindow->Settings().Dateb, 0.0);

    // The simple panel searches without what only the grid offers; the languages stay.
    ClickAdvanced();
    QVERIFY(!Grid()->isVisible());
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FTargets.clear();
    }
    FWindow->Actions().aSearch->trigger();
    WaitIdle();
    QCOMPARE(QString::fromStdString(TargetOf("dated")),
             QStringLiteral("/dated?q=red+fox&from=&to=&order=&street="));
    QCOMPARE(QString::fromStdString(TargetOf("translate")),
             QStringLiteral("/translate?q=red+fox&sl=de&tl=fr&sort="));
  }

  void gridChoiceIsKeptBetweenRuns() {
    OpenWindow();
    ClickAdvanced();
    FWindow->close();
    FWindow.reset();
    OpenWindow();
    QVERIFY(FWindow->Actions().aAdvSearch->isChecked());
    QVERIFY(Grid()->isVisible());
  }

  // A result set found by the dated site alone: its keywords, and only that site's rows.
  void loadedResultSetRebuildsTheGrid() {
    const QString file = FProfile->filePath("kept.twf");
    {
      results::tResultsList list;
      list.Keywords = "grey wolf";
      list.Category = "0";
      list.MatchMode = 2;
      list.Servers = {"dated"};
      results::SaveToFile(list, file.toStdString(), "", true, false, false, "");
    }
    OpenWindow();
    ClickAdvanced();
    QCOMPARE(Kinds(), (QList<int>{2, 3, 4, 5, 8, 9, 10, 11, 23}));
    FWindow->LoadResultSet(file.toStdString());
    QCOMPARE(Kinds(), (QList<int>{2, 3, 4, 5, 8, 9, 23}));
    QCOMPARE(Grid()->Row(RowOf(3)).PropertyValue, QStringLiteral("grey wolf"));
    QCOMPARE(Grid()->Row(RowOf(4)).PropertyValue,
             QString::fromStdString(FWindow->Lang().ItemList(162).at(2)));
    QCOMPARE(Grid()->Row(RowOf(5)).PickList, (QStringList{"date", "rank"}));
  }

  void searchInRetrievedOffersTheFilterRows() {
    OpenWindow();
    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(QStringLiteral("wolf"));
    FWindow->Actions().aSearch->trigger();  // something to search in
    WaitIdle();
    ClickAdvanced();
    auto *pages = FWindow->findChild<QTabWidget *>("pc");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    QTRY_VERIFY(FWindow->Actions().s1->isEnabled());
    FWindow->Actions().s1->trigger();
    // Keywords, use regular expressions and the three "search in" rows; the match mode shows
    // only while regular expressions are off. The keywords editor opens at once.
    const QList<int> withRegExp{3, 28, 16, 17, 18};
    const QList<int> withoutRegExp{3, 28, 4, 16, 17, 18};
    QCOMPARE(Kinds(), FWindow->Settings().UseRegExp == 0 ? withRegExp : withoutRegExp);
    QTRY_VERIFY(Grid()->Editing());
    Key(Qt::Key_Escape);
    QTRY_VERIFY(!Grid()->Editing());
    ChooseInRow(1, FWindow->Settings().UseRegExp == 0 ? 1 : 0);  // No
    QTRY_COMPARE(Kinds(), withoutRegExp);
    QCOMPARE(FWindow->Settings().UseRegExp, 1);
    if (Grid()->Editing()) Key(Qt::Key_Escape);
    QTRY_VERIFY(!Grid()->Editing());
    GoToRow(1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Up);  // Yes
    QTRY_COMPARE(Kinds(), withRegExp);
    QCOMPARE(FWindow->Settings().UseRegExp, 0);
  }
};

QTEST_MAIN(SearchParamsTest)
#include "search_params_test.moc"
