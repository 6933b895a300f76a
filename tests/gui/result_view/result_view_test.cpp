// The result view in a small window of its own, over a real engine list and
// result list (a scratch registry store, results added as search hits).

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/engine_list.h"
#include "results/list_search_bot.h"
#include "results/results_list.h"
#include "support/lang/default_texts.h"
#include "support/lang/lang_list.h"
#include "support/settings/defaults_list.h"
#include "testlib/scratch_store.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/result_view/result_view.h"
#include "ui/result_view/result_view_host.h"
#include "ui/result_view/safe_html_view.h"
#include "ui/result_view/url_mime.h"
#include "ui/results_model/results_model.h"

using namespace trawler;
using trawler::ui::ResultView;

namespace {

// The window side the result view talks to, recording what it is told.
class FakeHost : public ui::ResultViewHost {
 public:
  // engines is built from loop and store, which are declared above it and so are constructed
  // first; moving engines above them in the member list would hand it members that are not yet
  // built. LoadSites then reads the site definitions from the fixtures directory.
  FakeHost() : engines(loop, store.Store()) {
    engines.LoadSites(TRAWLER_TEST_DIR "/fixtures/sites/select");
  }

  core::TEngineList& Engines() override { return engines; }
  settings::tDefaultsList& Settings() override { return settings; }
  lang::tALanglist& Lang() override { return lang; }
  // Each call is recorded as "browser|url". When the view passes an empty browser name, the record
  // starts with "|", which is the form the link-click test expects.
  void OpenUrl(const std::string& browser, const std::string& url) override {
    opened.push_back(browser + "|" + url);
  }
  void ShowStatusText(const QString& text) override { status = text; }
  void ShowRowCount(int rows) override { rowCount = rows; }
  // progressShown is true only while a positive maximum has not yet been reached. For example, (3,
  // 10) gives true, while (10, 10) and (0, 0) both give false. The refill test relies on this to
  // see that no bar is left behind.
  void ShowProgress(int position, int maximum) override {
    progressShown = maximum > 0 && position < maximum;
  }
  void RepaintStatusBar() override {}
  bool SearchInRetrievedOn() const override { return false; }
  bool IsOnline() const override { return online; }
  results::tListSearchBot* LinkChecker() override { return checker.get(); }
  void ItemActionsUpdated() override {}
  // Every question text is kept in asked, in order. Answers are taken from the front of the queue.
  // Once the queue is empty, every further question is answered Yes. The second parameter is
  // ignored.
  bool AskYesNo(const QString& text, bool) override {
    asked.append(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  ui::QtEventLoop loop;
  ScratchStore store;
  core::TEngineList engines;
  settings::tDefaultsList settings;
  lang::tALanglist lang;
  // Stays null unless a test creates a checker, so LinkChecker hands the view nullptr by default.
  std::unique_ptr<results::tListSearchBot> checker;
  bool online = true;
  std::vector<std::string> opened;
  QString status;
  // -1 means the view has not reported a row count yet.
  int rowCount = -1;
  bool progressShown = false;
  // Answers for AskYesNo, used front first. A test queues one answer per question it expects.
  std::deque<bool> answers;
  QStringList asked;
};

// An aggregate, so a test can give only a title and a URL and let the other fields take the
// defaults shown.
struct HitSample {
  const char* title;
  const char* url;
  const char* engine = "s:alpha";
  double date = 0;
  int relevance = 0;
  int position = 0;  // in the engine's answer; 0 gives no score
};

}  // namespace

class ResultViewTest : public QObject {
  Q_OBJECT

 private:
  // The host must outlive the window, because the view keeps a reference to it. cleanup therefore
  // resets window before host.
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<QWidget> window;
  // lvExt, hl and view are children of window, so resetting window deletes them. These raw
  // pointers must not be used after cleanup.
  QTableView* lvExt = nullptr;
  QTextBrowser* hl = nullptr;
  ResultView* view = nullptr;

  // Reaches the result list through the host's engine list by dereferencing its ResultList
  // pointer.
  results::tResultsList& List() { return *host->engines.ResultList; }

  // Each sample is copied field by field into a tHit and handed to the list's AddHit. The view
  // learns of the new result from the list itself, not from this helper.
  void Add(const std::vector<HitSample>& hits) {
    for (const HitSample& sample : hits) {
      results::tHit hit;
      hit.Title = sample.title;
      hit.Url = sample.url;
      hit.Engine = sample.engine;
      hit.Date = sample.date;
      hit.Relevance = sample.relevance;
      hit.Position = sample.position;
      List().AddHit(hit, false);
    }
  }
  // All URL strings are built before any c_str() is taken. A push_back that reallocated urls after
  // that point would leave the HitSample pointers dangling. The rows are titled "Row" and get
  // addresses h0.lan up to h(count-1).lan.
  void AddNumbered(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) urls.push_back("http://h" + std::to_string(i) + ".lan/");
    std::vector<HitSample> hits;
    for (int i = 0; i < count; ++i)
      hits.push_back({"Row", urls[static_cast<std::size_t>(i)].c_str()});
    Add(hits);
  }
  // Both helpers read the display text through the view's model, so they reflect the current sort
  // and filter rather than the list's own order.
  QString Title(int row) { return lvExt->model()->index(row, ui::rcTitle).data().toString(); }
  QString Url(int row) { return lvExt->model()->index(row, ui::rcUrl).data().toString(); }
  // Sets the current index in column 0 and adds the Rows flag, so the whole row is selected. The
  // default ClearAndSelect replaces the selection, while Select adds to it.
  void Select(int row,
              QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect) {
    lvExt->selectionModel()->setCurrentIndex(lvExt->model()->index(row, 0),
                                             how | QItemSelectionModel::Rows);
  }
  // Sorted ascending so that comparisons do not depend on the order in which rows were selected.
  QList<int> SelectedRows() {
    QList<int> rows;
    for (const QModelIndex& index : lvExt->selectionModel()->selectedRows())
      rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Finds the submenu among the item menu's children by object name. Each separator is listed as
  // "-", so the result can be compared with an expected caption list.
  QStringList EntryTexts(const char* menuName) {
    QMenu* menu = view->ItemMenu()->findChild<QMenu*>(QString::fromLatin1(menuName));
    QStringList texts;
    for (QAction* action : menu->actions())
      texts.append(action->isSeparator() ? "-" : action->text());
    return texts;
  }
  // Matches the caption exactly, including the "&n " accelerator prefix. Returns nullptr if no
  // action has that caption.
  QAction* Entry(const char* menuName, const QString& text) {
    QMenu* menu = view->ItemMenu()->findChild<QMenu*>(QString::fromLatin1(menuName));
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
    return nullptr;
  }
  // Invoking aboutToShow through the meta-object lets the view rebuild its submenus for the
  // current selection without opening a popup.
  void OpenItemMenu() { QMetaObject::invokeMethod(view->ItemMenu(), "aboutToShow"); }

 private slots:
  // Runs before every test function, so each test gets a fresh host, store, list and window, and
  // no state carries over.
  void init() {
    host = std::make_unique<FakeHost>();
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    lvExt = new QTableView(window.get());
    lvExt->setObjectName("lvExt");
    hl = new QTextBrowser(window.get());
    hl->setObjectName("hl");
    layout->addWidget(lvExt);
    layout->addWidget(hl);
    // The view listens to the result list by itself.
    view = new ResultView(*host, lvExt, hl, window.get());
    window->resize(900, 600);
    window->show();
    // The window is activated and the test waits for it, so that QTest key clicks reach lvExt,
    // which gets focus last.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    lvExt->setFocus();
  }

  // Runs after every test. Host state such as settings and answers is discarded together with the
  // host.
  void cleanup() {
    window.reset();  // destroys the view, which unbinds its rows
    host.reset();
  }

  // Walkthrough: four new results, then row 1 is marked old, giving New 3 and Old 1. New-only
  // shows 3 rows. Old-only switches new-only off and shows 1 row. Pressing old-only again returns
  // to the full view of 4 rows. After that, one result is deleted and then undeleted.
  void filterButtonsShowNewOldAndDeletedWithCounts() {
    AddNumbered(4);
    QCOMPARE(view->RowCount(), 4);
    QCOMPARE(view->Actions().tbFilter1->toolTip(), QString("New links: 4"));

    // Marking a selected result old changes the Old only hint at once.
    Select(1);
    view->Actions().aItemMarkOld->trigger();
    QCOMPARE(view->Actions().tbFilter2->toolTip(), QString("Old links: 1"));
    QCOMPARE(view->Actions().tbFilter1->toolTip(), QString("New links: 3"));

    view->Actions().tbFilter1->trigger();  // new only
    QCOMPARE(List().ViewMode(), int(results::vmNewOnly));
    QCOMPARE(view->RowCount(), 3);
    // The view also reports the filtered count to the host's status bar, not only through
    // RowCount.
    QCOMPARE(host->rowCount, 3);
    view->Actions().tbFilter2->trigger();  // old only: new only goes up
    QVERIFY(!view->Actions().tbFilter1->isChecked());
    QCOMPARE(List().ViewMode(), int(results::vmOldOnly));
    QCOMPARE(view->RowCount(), 1);
    view->Actions().tbFilter2->trigger();  // both up: everything
    QCOMPARE(List().ViewMode(), int(results::vmAll));
    QCOMPARE(view->RowCount(), 4);

    // The Deleted button's picture property is expected to change once a deleted result exists.
    // The test checks both values.
    QCOMPARE(view->Actions().tbFilter3->property("picture").toInt(), 27);
    Select(0);
    view->Actions().aItemDelete->trigger();
    QCOMPARE(view->RowCount(), 3);
    QCOMPARE(view->Actions().tbFilter3->toolTip(), QString("Deleted: 1"));
    QCOMPARE(view->Actions().tbFilter3->property("picture").toInt(), 28);
    view->Actions().tbFilter3->trigger();  // the deleted view
    // The deleted view is the all mode plus vmDeleted. It shows only the single deleted result,
    // which is then undeleted, leaving the view empty.
    QCOMPARE(List().ViewMode(), int(results::vmAll + results::vmDeleted));
    QCOMPARE(view->RowCount(), 1);
    Select(0);
    QVERIFY(view->Actions().aItemUndelete->isEnabled());
    view->Actions().aItemUndelete->trigger();
    QCOMPARE(view->RowCount(), 0);
    QCOMPARE(List().DeletedCount(), 0);
  }

  void commandsShowDrawnPicturesAndNoMadeUpOnes() {
    for (QAction* action : {view->Actions().aItemProperties, view->Actions().tbFilter1,
                            view->Actions().tbFilter2, view->Actions().tbFilter3})
      QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    // A picture number nobody drew gives no picture rather than a numbered badge.
    QVERIFY(ui::pictures::ToolPicture(9999).isNull());
  }

  void columnHeadersFollowTheLanguagePack() {
    QCOMPARE(lvExt->model()->headerData(ui::rcTitle, Qt::Horizontal).toString(), QString("Title"));
    lang::tALanglist& texts = host->Lang();
    // rfind with position 0 acts as a starts-with test. It replaces the interface line for entry
    // 129, which holds the Title header text.
    std::vector<std::string> lines = texts.DefaultInterface.Lines();
    for (std::string& line : lines)
      if (line.rfind("129=", 0) == 0) line = "129=Titel";
    texts.DefaultInterface.Assign(lines);
    view->ApplyTexts();
    QCOMPARE(lvExt->model()->headerData(ui::rcTitle, Qt::Horizontal).toString(), QString("Titel"));
    // Puts the default lines back and reapplies them, so the headers read as before.
    texts.DefaultInterface.Assign(lang::DefaultInterfaceLines());
    view->ApplyTexts();
  }

  // With DeleteAfterBlack off, adding to a black list deletes the matching results without asking.
  // Later in this test it is switched on to check the question.
  void blackListSubmenusOfferParentsHostAndMasks() {
    host->settings.DeleteAfterBlack = false;
    Add({{"Page", "h://w.a.lan/d/p.html"}, {"Other", "h://b.lan/x"}, {"Sibling", "h://z.a.lan/q"}});
    Select(0);
    OpenItemMenu();
    // Entries run from the full address up through its parent paths to scheme and host. A
    // separator follows, then the bare host and wildcard masks for each shorter domain. The
    // accelerator numbers carry on across the separator.
    const QStringList expected = {"&0 h://w.a.lan/d/p.html",
                                  "&1 h://w.a.lan/d",
                                  "&2 h://w.a.lan",
                                  "-",
                                  "&3 w.a.lan",
                                  "&4 *.a.lan",
                                  "&5 *.lan"};
    QCOMPARE(EntryTexts("nAddBLT"), expected);
    QCOMPARE(EntryTexts("nAddBLP"), expected);
    QCOMPARE(EntryTexts("nMassDelete"), expected);

    // Choosing a mask adds it to the temporary list and, with
    // DeleteAfterBlack off, deletes the matching results unasked.
    Entry("nAddBLT", "&4 *.a.lan")->trigger();
    QVERIFY(List().FindBlackItem("*.a.lan", true) != nullptr);
    QVERIFY(host->asked.isEmpty());
    QCOMPARE(view->RowCount(), 1);
    QCOMPARE(Title(0), QString("Other"));

    // With DeleteAfterBlack on the question comes first; No keeps the results.
    host->settings.DeleteAfterBlack = true;
    host->answers = {false};
    Select(0);
    OpenItemMenu();
    Entry("nAddBLP", "&0 h://b.lan/x")->trigger();
    // The question quotes the chosen address. The single queued No means the address is listed but
    // no result is deleted.
    QCOMPARE(host->asked, QStringList{"Delete all links that starting with \"h://b.lan/x\"?"});
    QVERIFY(List().FindBlackItem("h://b.lan/x", false) != nullptr);
    QCOMPARE(view->RowCount(), 1);
    // The listed address is no longer offered for the black lists.
    OpenItemMenu();
    QVERIFY(!EntryTexts("nAddBLT").contains("&0 h://b.lan/x"));
    QVERIFY(EntryTexts("nMassDelete").contains("&0 h://b.lan/x"));
  }

  void patternEntriesLoseTheirNumberFromTheEleventhOn() {
    Add({{"Deep", "h://a.lan/1/2/3/4/5/6/7/8/9/10/p"}, {"Near", "h://a.lan/1/x"}});
    Select(0);
    OpenItemMenu();
    const QStringList texts = EntryTexts("nMassDelete");
    QCOMPARE(texts.at(9), QString("&9 h://a.lan/1/2"));
    QCOMPARE(texts.at(10), QString("h://a.lan/1"));
    // Choosing it uses the caption unchanged: both results lie below it.
    Entry("nMassDelete", "h://a.lan/1")->trigger();
    QCOMPARE(view->RowCount(), 0);
    QCOMPARE(List().DeletedCount(), 2);
  }

  // Each row gives the row deleted out of five (h0 to h4), the row expected to be selected
  // afterwards, and its address. Deleting the last row (4) moves the selection up to row 3 (h3).
  // Deleting row 2 selects row 2, now h3. Deleting row 0 selects row 0, now h1.
  void deleteSelectsTheRowThatTakesThePlace_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedUrl");
    QTest::newRow("last row") << 4 << 3 << "http://h3.lan/";
    QTest::newRow("middle row") << 2 << 2 << "http://h3.lan/";
    QTest::newRow("first row") << 0 << 0 << "http://h1.lan/";
  }
  void deleteSelectsTheRowThatTakesThePlace() {
    QFETCH(int, selected);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedUrl);
    AddNumbered(5);
    Select(selected);
    // A plain Delete marks the result deleted. It stays in the list, counted in DeletedCount, but
    // leaves the view.
    QTest::keyClick(lvExt, Qt::Key_Delete);
    QCOMPARE(view->RowCount(), 4);
    QCOMPARE(host->rowCount, 4);
    QCOMPARE(SelectedRows(), QList<int>{expectedRow});
    QCOMPARE(Url(expectedRow), expectedUrl);
    QCOMPARE(List().DeletedCount(), 1);
    // The newly selected row's result is marked selected too.
    QCOMPARE(List().FirstSelected()->MainUrl(), expectedUrl.toStdString());
  }

  void shiftDeleteAsksWhenPromptForLinkDeleteIsOn() {
    host->settings.PromptForLinkDelete = true;
    AddNumbered(3);
    Select(0);
    // In the normal view, Delete only marks the result deleted, so Count stays at 3 and no
    // question is asked even with the prompt setting on.
    QTest::keyClick(lvExt, Qt::Key_Delete);  // normal view: no question, marked deleted
    QVERIFY(host->asked.isEmpty());
    QCOMPARE(List().Count(), 3);
    QCOMPARE(List().DeletedCount(), 1);

    host->answers = {false};
    // After the first delete, the selection has moved to h1, and Shift+Delete asks to free it. The
    // No answer keeps it.
    QTest::keyClick(lvExt, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(host->asked, QStringList{"Do you wish to permanent delete selected item(s)?"});
    QCOMPARE(List().Count(), 3);  // No keeps it

    host->answers = {true};
    QTest::keyClick(lvExt, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(host->asked.size(), 2);
    // Yes frees h1. The list keeps the deleted h0 and h2, and only h2 is visible, so one row
    // remains.
    QCOMPARE(List().Count(), 2);  // freed
    QCOMPARE(view->RowCount(), 1);
  }

  void typeAheadSelectsTheRowByTitle() {
    Add({{"Alpha", "http://a.lan/"}, {"Bravo", "http://b.lan/"}, {"Charlie", "http://c.lan/"}});
    // Even with the URL column current, typing searches the titles.
    lvExt->selectionModel()->setCurrentIndex(
        lvExt->model()->index(0, ui::rcUrl),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Type-ahead matches titles even though the current column is the URL column. "ch" finds
    // Charlie in row 2.
    QTest::keyClicks(lvExt, "ch");
    QCOMPARE(SelectedRows(), QList<int>{2});
    // Waiting past the keyboard input interval starts a new search. Otherwise "br" would extend
    // "ch" to "chbr" and match nothing.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(lvExt, "br");
    QCOMPARE(SelectedRows(), QList<int>{1});
  }

  // Each row gives the column, the ascending order of the three titles and whether the first click
  // sorts ascending. For the URL column, gamma (a.lan) comes before alpha (b.lan) and beta
  // (c.lan). For the date column, beta 36000, gamma 37000 and alpha 38000 sort ascending, but the
  // first click gives the reverse.
  void headerClicksSortEachColumnBothWays_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascendingTitles");
    // The first click: texts from A to Z, numbers, dates and scores best first.
    QTest::addColumn<bool>("firstAscending");
    QTest::newRow("title") << int(ui::rcTitle) << QStringList{"alpha", "beta", "gamma"} << true;
    QTest::newRow("url") << int(ui::rcUrl) << QStringList{"gamma", "alpha", "beta"} << true;
    QTest::newRow("engine") << int(ui::rcEngine) << QStringList{"alpha", "beta", "gamma"} << true;
    QTest::newRow("date") << int(ui::rcDate) << QStringList{"beta", "gamma", "alpha"} << false;
    QTest::newRow("relevance") << int(ui::rcRelevance) << QStringList{"gamma", "beta", "alpha"}
                               << false;
    QTest::newRow("score") << int(ui::rcScore) << QStringList{"gamma", "beta", "alpha"} << false;
  }
  void headerClicksSortEachColumnBothWays() {
    QFETCH(int, column);
    QFETCH(QStringList, ascendingTitles);
    QFETCH(bool, firstAscending);
    // Engine texts "Alpha Gamma", "Alpha", "Gamma" order alike in every locale.
    Add({{"beta", "http://c.lan/", "s:alpha", 36000, 5, 2},
         {"alpha", "http://b.lan/", "s:alpha", 38000, 70, 1},
         {"gamma", "http://a.lan/", "s:gamma", 37000, 3, 4}});
    // Beta, item 0, is given a second engine so that its engine text becomes "Alpha Gamma" and
    // falls between alpha's "Alpha" and gamma's "Gamma". RefreshRow makes the row show the change.
    List().Items(0)->AddEngine("s:gamma");
    List().Items(0)->RefreshRow();
    // The score section must be visible to be clicked. The header menu is not opened here.
    lvExt->setColumnHidden(ui::rcScore, false);  // as the header menu does
    QHeaderView* header = lvExt->horizontalHeader();
    // The click lands 5 pixels into the section's visible start, at half the header's height.
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    auto titles = [this] { return QStringList{Title(0), Title(1), Title(2)}; };

    QStringList descendingTitles = ascendingTitles;
    std::reverse(descendingTitles.begin(), descendingTitles.end());
    // Checks the view's own flag, the row order and the header's sort indicator together, so that
    // they cannot drift apart.
    auto expect = [&](bool ascending) {
      QCOMPARE(view->SortAscending(), ascending);
      QCOMPARE(titles(), ascending ? ascendingTitles : descendingTitles);
      QCOMPARE(header->sortIndicatorSection(), column);
      QCOMPARE(header->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    };
    // Another column sorted before does not decide the first direction of this one.
    const int other = column == ui::rcTitle ? ui::rcUrl : ui::rcTitle;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(other) + 5, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    expect(firstAscending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    expect(!firstAscending);
  }

  // A refill (here the search-in-retrieved filter on and off) keeps the order the header
  // shows, and leaves no empty progress bar behind.
  void refillKeepsTheOrderTheHeaderShows() {
    Add({{"beta fox", "http://b.lan/"}, {"gamma", "http://c.lan/"}, {"alpha fox", "http://a.lan/"}});
    QHeaderView* header = lvExt->horizontalHeader();
    // One click on the Title header sorts ascending, which puts the titles in alphabetical order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ui::rcTitle) + 5, header->height() / 2));
    QCOMPARE((QStringList{Title(0), Title(1), Title(2)}),
             (QStringList{"alpha fox", "beta fox", "gamma"}));

    // Only the two titles containing "fox" pass. They must stay in the header's order, not return
    // to insertion order.
    List().SetFilter(results::fmAllWords, true, false, false, "fox", false);
    QCOMPARE(view->RowCount(), 2);
    QCOMPARE((QStringList{Title(0), Title(1)}), (QStringList{"alpha fox", "beta fox"}));
    // Clearing the filter refills the view. The header still shows Title with its indicator, so
    // the refill has to re-sort.
    List().ClearFilter();
    QCOMPARE((QStringList{Title(0), Title(1), Title(2)}),
             (QStringList{"alpha fox", "beta fox", "gamma"}));
    QCOMPARE(header->sortIndicatorSection(), int(ui::rcTitle));
    QVERIFY(header->isSortIndicatorShown());
    // Refills may report progress. After they finish, the host must not be left with an unfinished
    // bar.
    QVERIFY(!host->progressShown);
  }

  void ctrlBackspaceBlacklistsEverySelectedRow() {
    host->settings.DeleteAfterBlack = false;
    Add({{"One", "http://one.lan/a?q=1"},
         {"Two", "http://two.lan/b"},
         {"Three", "http://three.lan/c"},
         {"Kept", "http://kept.lan/"}});
    // Adds each row to the selection without clearing it, leaving rows 0 to 2 selected.
    for (int row : {0, 1, 2}) Select(row, QItemSelectionModel::Select);
    QCOMPARE(SelectedRows().size(), 3);
    // Ctrl+Backspace puts each selected address on the temporary list. With DeleteAfterBlack off,
    // the matching results go without a question.
    QTest::keyClick(lvExt, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(List().TemporaryCount(), 3);
    // The stored entry is the address without its query string: "?q=1" is gone.
    QVERIFY(List().FindBlackItem("http://one.lan/a", true) != nullptr);  // query dropped
    QVERIFY(SelectedRows().isEmpty());
    QVERIFY(host->asked.isEmpty());
    QCOMPARE(view->RowCount(), 1);
    QCOMPARE(Title(0), QString("Kept"));

    // With Shift the lowercased address goes to the permanent list.
    Add({{"Upper", "http://UP.lan/Page"}});
    // Upper is appended after Kept, so it is row 1.
    Select(1);
    // With Shift added, the address is stored in lowercase and found with false, and
    // PermanentCount counts it.
    QTest::keyClick(lvExt, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(List().FindBlackItem("http://up.lan/page", false) != nullptr);
    QCOMPARE(List().PermanentCount(), 1);
  }

  void describeMinimalResult() {
    Add({{"Plain", "http://a.lan/x", "s:alpha"}});
    const results::tUrlResult* result = List().Items(0);
    // The result has only a title, a link and one engine. The engine "s:alpha" is shown by its
    // site name "Alpha", inside a link with an empty href, after two spaces.
    QCOMPARE(QString::fromStdString(view->Describe(*result)),
             QString("<b>Title:</b> Plain<br><b>Link:</b> <a href=\"http://a.lan/x\" "
                     "target=\"_blank\">http://a.lan/x</a><br>"
                     "<b>Engine:</b>  <a href=\"\">Alpha</a>"));
  }

  void previewShowsAHostileTitleAsText() {
    const char* hostile = "<img src=\"file:///etc/hostname\"><b onmouseover=x()>Title</b>";
    Add({{"Plain", "http://a.lan/x"}});
    // The title is changed after the hit was added. RefreshRow makes the row and the preview pick
    // it up.
    List().Items(0)->SetTitle(hostile);
    List().Items(0)->RefreshRow();
    view->PropertiesTabActivated(true);
    Select(0);
    // The markup appears as literal text in the preview, and no image element reaches the
    // document.
    QVERIFY(hl->toPlainText().contains(QString::fromUtf8(hostile)));
    QVERIFY(!hl->toHtml().contains("<img"));
    // Turning the tab off, deselecting the row and turning the tab back on must leave an empty
    // preview, because nothing is selected.
    view->PropertiesTabActivated(false);
    Select(0, QItemSelectionModel::Deselect);
    view->PropertiesTabActivated(true);
    QVERIFY(hl->toPlainText().isEmpty());
  }

  void htmlViewsLoadNoResources() {
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / "trawler-rv-picture.png";
    { std::ofstream(picture) << "not really a picture"; }
    QTextBrowser browser;
    ui::MakeSafeHtmlView(browser);
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    ui::LoadHtml(browser,
                 QString("<img src=\"%1\"><link rel=stylesheet href=\"%1\">").arg(url.toString()));
    // After MakeSafeHtmlView, neither the image nor the stylesheet reference is loaded into the
    // document's resources.
    QVERIFY(!browser.document()->resource(QTextDocument::ImageResource, url).isValid());
    QVERIFY(!browser.document()->resource(QTextDocument::StyleSheetResource, url).isValid());
    std::filesystem::remove(picture);
  }

  void linkClicksOpenOnlyWebAndMailWithoutAsking() {
    // Web and mail links go straight to OpenUrl with an empty browser name, without a question.
    emit hl->anchorClicked(QUrl("https://a.lan/x"));
    emit hl->anchorClicked(QUrl("mailto:me@a.lan"));
    QCOMPARE(host->opened, (std::vector<std::string>{"|https://a.lan/x", "|mailto:me@a.lan"}));
    QVERIFY(host->asked.isEmpty());
    host->answers = {false, true};
    // A file link is asked about. The queued No means it is not opened, so opened stays at two.
    emit hl->anchorClicked(QUrl("file:///etc/passwd"));
    QCOMPARE(host->asked.size(), 1);
    QCOMPARE(host->opened.size(), std::size_t{2});
    // The javascript link reaches OpenUrl after the file link's question has used the first queued
    // answer.
    emit hl->anchorClicked(QUrl("javascript:x()"));
    QCOMPARE(host->opened.back(), std::string("|javascript:x()"));
  }

  void checkAsksWhileOfflineAndQueuesUncheckedRows() {
    // A real link checker on the host's loop. With the host offline, checking asks first.
    host->checker = std::make_unique<results::tListSearchBot>(host->loop);
    host->online = false;
    host->answers = {false};
    Add({{"A", "http://127.0.0.1:9/a"}, {"B", "http://127.0.0.1:9/b"}});
    // Result B is already marked good, so only A is expected in the queue.
    List().Items(1)->SetCheckState(results::csGood);
    Select(0);
    Select(1, QItemSelectionModel::Select);
    view->Actions().aItemCheck->trigger();
    // The question shown is message 23 of the host's language texts, unchanged.
    QCOMPARE(host->asked, QStringList{QString::fromUtf8(host->lang.MessageText(23))});
    QCOMPARE(host->checker->Queue().size(), std::size_t{1});
    QCOMPARE(host->checker->Queue().front(), std::string("http://127.0.0.1:9/a"));
    // The No answer leaves A queued but not dispatched, so nothing is busy.
    QCOMPARE(host->checker->BusyCount(), 0);  // No: nothing dispatched
  }

  // Each row gives the text typed into the title editor and the title expected afterwards. An
  // empty entry leaves "Original" in place.
  void titleEditEndsWithEnterAndRefusesAnEmptyTitle_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::newRow("new title") << "Renamed"
                               << "Renamed";
    QTest::newRow("empty keeps the old") << ""
                                         << "Original";
  }
  void titleEditEndsWithEnterAndRefusesAnEmptyTitle() {
    QFETCH(QString, typed);
    QFETCH(QString, title);
    Add({{"Original", "http://a.lan/"}});
    Select(0);
    // Opens the title cell's editor directly. selectAll and del then empty it before the new text
    // is typed.
    lvExt->edit(lvExt->model()->index(0, ui::rcTitle));
    auto* editor = lvExt->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    editor->del();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);  // ends the edit, opens nothing
    QCoreApplication::processEvents();        // the editor commits through a queued call
    QVERIFY(host->opened.empty());
    // The title is checked both in the row and in the result itself, so the edit must reach the
    // list.
    QCOMPARE(Title(0), title);
    QCOMPARE(QString::fromStdString(List().Items(0)->Title), title);
  }

  void propertiesWindowAndPreviewFollowTheDisplayOptions() {
    Add({{"Щука", "http://a.lan/"}});
    view->PropertiesTabActivated(true);
    Select(0);
    QVERIFY(hl->toPlainText().contains(QString::fromUtf8("Щука")));
    // miRL switches on the option that shows the title in Latin letters, and the open preview is
    // rebuilt straight away.
    view->Actions().miRL->trigger();  // Translit rebuilds the preview at once
    QVERIFY(hl->toPlainText().contains("Shchuka"));

    // Alt+Return opens the properties window for the selected row, and its text follows the same
    // option.
    QTest::keyClick(lvExt, Qt::Key_Return, Qt::AltModifier);
    QDialog* properties = view->PropertiesWindow();
    QVERIFY(properties && properties->isVisible());
    auto* shown = properties->findChild<QTextBrowser*>();
    QVERIFY(shown->toPlainText().contains("Shchuka"));
  }

  void newRowsAreBoldInTheListsOwnFont() {
    host->settings.UseExtList = true;
    host->settings.NewItemsBold = true;
    host->settings.FontSize = 17;
    // ApplySettings makes the view take the new settings before the row is added and Fill rebuilds
    // it.
    view->ApplySettings();
    Add({{"fresh", "http://fresh.lan/"}});
    view->Fill();
    const QFont font = lvExt->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
    QVERIFY(font.bold());
    QCOMPARE(font.pointSize(), 17);
    // The bold font is derived from the table's own font family, with the size taken from the
    // settings.
    QCOMPARE(font.family(), lvExt->font().family());
  }

  void resultsPageListsTheShownRowsEscaped() {
    Add({{"First", "http://a.lan/"}, {"Second", "http://b.lan/"}});
    List().Items(1)->SetTitle("<i>x</i>");
    List().Items(1)->RefreshRow();
    // The page lists the rows the view shows. The changed title appears as literal text, and
    // "Link" appears once per row.
    view->Actions().aViewResultsHTML->trigger();
    QDialog* page = view->ResultsPageWindow();
    QVERIFY(page && page->isVisible());
    const QString text = page->findChild<QTextBrowser*>()->toPlainText();
    QVERIFY(text.startsWith("Search results"));
    QVERIFY(text.contains("First"));
    QVERIFY(text.contains("<i>x</i>"));
    QCOMPARE(text.count("Link"), 2);

  }

  void aLongResultsPageOpensAtItsTop() {
    // Three hundred rows make the page taller than the window, so it has a scroll range.
    AddNumbered(300);
    for (int round = 0; round < 2; ++round) {
      view->Actions().aViewResultsHTML->trigger();
      QTextBrowser* browser = view->ResultsPageWindow()->findChild<QTextBrowser*>();
      QVERIFY(QTest::qWaitForWindowExposed(view->ResultsPageWindow()));
      // Waits until layout has given the page a scroll range, and only then checks the position.
      QTRY_VERIFY(browser->verticalScrollBar()->maximum() > 0);
      QCOMPARE(browser->verticalScrollBar()->value(), 0);
      // Scrolling halfway down in the first round means the second round checks that reopening the
      // page returns it to the top.
      browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum() / 2);
    }
  }

  void columnWidthsComeBackInTheNextView() {
    lvExt->setColumnWidth(ui::rcUrl, 123);
    // Saving stores the width where a newly built view reads it in its constructor.
    view->SaveColumnWidths();
    QTableView other;
    QTextBrowser otherPreview;
    QWidget otherWindow;
    // The locals are destroyed in reverse order, so second goes before the widgets it refers to.
    ResultView second(*host, &other, &otherPreview, &otherWindow);
    QCOMPARE(other.columnWidth(ui::rcUrl), 123);
  }

  // The Score column is hidden until the user ticks it in the header's menu,
  // opened with the right mouse button; the choice holds for the next view.
  void scoreColumnIsShownWhenChosenFromTheHeaderMenuAndStaysChosen() {
    // The second hit's www address joins the first result. Row 0's score is 1/2 from alpha's
    // position 2 plus 1/1 from gamma's position 1, shown as "1.50".
    Add({{"found by two", "http://a.lan/", "s:alpha", 0, 0, 2},
         {"found by two", "http://www.a.lan/", "s:gamma", 0, 0, 1}});
    QHeaderView* header = lvExt->horizontalHeader();
    // Shown in a new profile: agreement between sites is what a metasearch adds.
    QVERIFY(!lvExt->isColumnHidden(ui::rcScore));
    auto chooseScore = [&] {
      // The header point is mapped into window coordinates so the right click can go through the
      // window handle, which opens the view's column menu.
      const QPoint at = header->viewport()->mapTo(window.get(), QPoint(10, header->height() / 2));
      QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
      QMenu* menu = view->ColumnMenu();
      QTRY_VERIFY(menu->isVisible());
      QAction* score = view->Actions().aShowScore;
      QCOMPARE(score->text(), QString("Score"));
      // Clicks the Score entry at its own geometry and waits until the menu closes before anything
      // is checked.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(score).center());
      QTRY_VERIFY(!menu->isVisible());
    };
    // A second view built over the same host reads the stored column choice, which shows whether
    // the choice persists beyond this view.
    auto nextViewHidesScore = [this] {
      QTableView other;
      QTextBrowser otherPreview;
      QWidget otherWindow;
      ResultView second(*host, &other, &otherPreview, &otherWindow);
      return other.isColumnHidden(ui::rcScore);
    };

    // The first choice hides the column that a new profile shows, and the next view hides it too.
    // The second choice shows it again.
    chooseScore();
    QVERIFY(lvExt->isColumnHidden(ui::rcScore));
    QVERIFY(nextViewHidesScore());

    chooseScore();
    QVERIFY(!lvExt->isColumnHidden(ui::rcScore));
    QVERIFY(view->Actions().aShowScore->isChecked());
    QCOMPARE(lvExt->model()->headerData(ui::rcScore, Qt::Horizontal).toString(), QString("Score"));
    QCOMPARE(lvExt->model()->index(0, ui::rcScore).data().toString(), QString("1.50"));
    QVERIFY(!nextViewHidesScore());
  }

  void draggedOrCopiedResultCarriesUrlAndTitle() {
    const std::unique_ptr<QMimeData> data = ui::UrlMimeData("http://a.lan/p?q=1&r=2", "A & B");
    QCOMPARE(data->urls(), QList<QUrl>{QUrl("http://a.lan/p?q=1&r=2")});
    QCOMPARE(data->text(), QString("http://a.lan/p?q=1&r=2"));
    const QByteArray mozilla = data->data("text/x-moz-url");
    // The Mozilla format is UTF-16, so half the byte size is the number of characters. It holds
    // the address and the title on separate lines.
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(mozilla.constData()),
                                mozilla.size() / 2),
             QString("http://a.lan/p?q=1&r=2\nA & B"));
    // The HTML form escapes "&" in both the href and the title.
    QCOMPARE(data->html(), QString("<a href=\"http://a.lan/p?q=1&amp;r=2\">A &amp; B</a>"));
  }

  void webViewMenuCopiesTheAddressUnderTheMouse() {
    QMenu* menu = view->WebViewMenu();
    // Before any link has been under the mouse, there is nothing to copy, so both copy actions are
    // disabled.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!view->Actions().aWebViewCopyUrl->isEnabled());
    QVERIFY(!view->Actions().aWebViewCopyText->isEnabled());

    // Hovering a link shows its address in the host's status text.
    emit hl->highlighted(QUrl("http://a.lan/page"));
    QCOMPARE(host->status, QString("http://a.lan/page"));
    // The menu opening while the link is hovered captures the address. Leaving the link afterwards
    // does not clear it.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    emit hl->highlighted(QUrl());  // the mouse leaves the link; the copied address stays
    QVERIFY(view->Actions().aWebViewCopyUrl->isEnabled());
    view->Actions().aWebViewCopyUrl->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("http://a.lan/page"));

    // The charset actions are found in the window by object name. Only the chosen one is checked.
    view->SetFontCharset(7);
    QCOMPARE(view->FontCharset(), 7);
    QVERIFY(lvExt->window()->findChild<QAction*>("miCharset7")->isChecked());
    QVERIFY(!lvExt->window()->findChild<QAction*>("miCharset0")->isChecked());
  }

  void itemCommandsFollowTheSelection() {
    AddNumbered(3);
    // With no row selected, open is disabled but select all is enabled.
    QVERIFY(!view->Actions().aItemOpen->isEnabled());
    QVERIFY(view->Actions().aItemSelectAll->isEnabled());
    Select(0);
    QVERIFY(view->Actions().aItemCopy->isEnabled());
    QVERIFY(view->Actions().aItemProperties->isEnabled());
    QTest::keyClick(lvExt, Qt::Key_A, Qt::ControlModifier);  // select all
    QCOMPARE(SelectedRows().size(), 3);
    QVERIFY(view->Actions().aItemOpen->isEnabled());
    // Copy takes every selected row, one a line, in the list's order.
    QVERIFY(view->Actions().aItemCopy->isEnabled());
    QApplication::clipboard()->clear();
    QTest::keyClick(lvExt, Qt::Key_C, Qt::ControlModifier);
    // Each selected address goes on its own line, with no trailing newline. The clipboard also
    // carries all three as URLs.
    QCOMPARE(QApplication::clipboard()->text(),
             QString("http://h0.lan/\nhttp://h1.lan/\nhttp://h2.lan/"));
    QCOMPARE(QApplication::clipboard()->mimeData()->urls().size(), 3);
    auto submenuEnabled = [this](const char* name) {
      return view->ItemMenu()
          ->findChild<QMenu*>(QString::fromLatin1(name))
          ->menuAction()
          ->isEnabled();
    };
    // With several rows selected, mass delete stays available, while the black-list submenus and
    // miOpenWith are disabled.
    QVERIFY(submenuEnabled("nMassDelete"));
    QVERIFY(!submenuEnabled("nAddBLT"));
    QVERIFY(!submenuEnabled("nAddBLP"));
    QVERIFY(!submenuEnabled("miOpenWith"));
    int selectedResults = 0;
    // Each bool counts as 0 or 1, so the sum is the number of results the view has marked
    // selected.
    for (int i = 0; i < List().Count(); ++i) selectedResults += List().Items(i)->Selected();
    QCOMPARE(selectedResults, 3);
    // Return opens every selected result, so the host records three calls.
    QTest::keyClick(lvExt, Qt::Key_Return);
    QCOMPARE(host->opened.size(), std::size_t{3});
  }
};

// QTEST_MAIN supplies main, which creates the application that the widgets need. The moc include
// is needed because Q_OBJECT is declared in this file.
QTEST_MAIN(ResultViewTest)
#include "result_view_test.moc"
