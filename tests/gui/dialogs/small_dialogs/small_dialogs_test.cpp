// The small dialogs as the main window opens them, against simulated sites on this machine:
// the about box and the e-mail dialog from the Help menu, the result properties window and
// the HTML page of the results from the result list, and the site properties from the
// Engines tab. Page and site texts that look like markup are shown as text.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>
#include <memory>
#include <sstream>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/main_window_fixture.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/email_dialog.h"
#include "ui/dialogs/html_view_window.h"
#include "ui/dialogs/property_window.h"
#include "ui/dialogs/scrolling_lines.h"
#include "ui/dialogs/site_properties.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui/result_view/result_view_actions.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;
// What a hostile page or site file might hold where a title or a name belongs. The
// simulated sites put the query into their titles and descriptions; the extraction drops
// whole tags from titles, so the markup here is one a browser would still start to read.
const QString kHostileQuery = QStringLiteral("<img onerror=x \"fox\" & y");
const char *const kHostileRegion = "<b>sea</b><img src=\"file:///etc/hostname\">";

// A language input that is never sent, so that the parameter list has values to show.
constexpr const char *kLanguageInput =
    "      input\n      {\n        name=hl\n        inputtype=language\n        type=3\n"
    "        default=de\n        {\n          English=en\n          =x\n          German=de\n"
    "        }\n      }\n";

}  // namespace

class SmallDialogsTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:
  std::vector<std::string> FOpened;  // "browser|address"

  void OpenWindow() {
    ui::MainWindowOptions options;
    options.OpenUrl = [this](const std::string &browser, const std::string &url) {
      FOpened.push_back(browser + "|" + url);
    };
    MainWindowFixture::OpenWindow(options, Shown::Active);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  void Search(const QString &query) {
    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(query);
    FWindow->Actions().aSearch->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
  }

  // The dialog of that class once it is shown and active, so that keys reach it.
  template <typename T>
  T *ActiveDialog() {
    T *dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = FWindow->findChild<T *>()) && dialog->isVisible()); }();
    if (!dialog) return nullptr;
    QApplication::setActiveWindow(dialog);
    [&] { QVERIFY(QTest::qWaitForWindowActive(dialog)); }();
    return dialog;
  }

  // Types text as key presses; a letter outside ASCII arrives as the text of its key event,
  // as a keyboard layout delivers it.
  static void Type(QWidget *widget, const QString &text) {
    for (const QChar ch : text) {
      if (ch.unicode() < 0x80)
        QTest::keyClick(widget, ch.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }

  void ClickRow(QAbstractItemView *view, int row) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
  }

 private slots:
  void initTestCase() {
    std::vector<sitesim::SimSite> sites = sitesim::DemoSites(3);
    sites[0].region = kHostileRegion;
    StartSites(sites);
    const std::string dir = FSitesDir.path().toStdString();
    // The first site gets a language parameter with a list of values.
    const std::string file = dir + "/sitesim.sdf";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string sdf = text.str();
    const std::string inputs = "    inputs\n    {\n";
    const std::size_t at = sdf.find(inputs);
    QVERIFY(at != std::string::npos);
    sdf.insert(at + inputs.size(), kLanguageInput);
    std::ofstream(file, std::ios::trunc) << sdf;
  }

  void init() {
    FreshProfile();
    FOpened.clear();
    WriteSettings([](settings::tDefaultsList &values) {
      values.EndSearchNotify = false;
      values.HomeUrls = {{"0", "https://home.example/"}};
      values.EmailUrls = {{"0", "maker@home.example"}};
    });
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  // About: the lines scroll while the box is shown; the home page link opens the home
  // page; the mail link opens the e-mail dialog with the program's name in the subject.
  void aboutBoxScrollsAndFollowsItsLinks() {
    OpenWindow();
    QVERIFY(FWindow->Actions().aAbout->isVisible());
    FWindow->Actions().aAbout->trigger();
    auto *about = ActiveDialog<ui::TAboutBox>();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Trawler"));
    QVERIFY(about->isModal());
    ui::ScrollingLines *lines = about->Lines();
    QCOMPARE(lines->Lines().front(), QStringLiteral("Trawler"));
    QVERIFY(lines->Lines().contains(QStringLiteral("maker@home.example")));
    QVERIFY(lines->Scrolling());
    const int before = lines->Offset();
    QTRY_VERIFY(lines->Offset() > before + 2);

    auto *home = about->findChild<QLabel *>("lblHomePage");
    QCOMPARE(home->text(), QStringLiteral("Trawler Home Page"));
    QTest::mouseClick(home, Qt::LeftButton);
    QCOMPARE(FOpened, (std::vector<std::string>{"|https://home.example/"}));

    QTest::mouseClick(about->findChild<QLabel *>("lblEMail"), Qt::LeftButton);
    auto *mail = ActiveDialog<ui::TfrmEmail>();
    QVERIFY(mail);
    QCOMPARE(mail->findChild<QLineEdit *>("edtTo")->text(), QStringLiteral("maker@home.example"));
    QCOMPARE(mail->findChild<QLineEdit *>("edtSubject")->text(),
             QString::fromStdString(FWindow->Engines().AgentVersion) + " question/proposition");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!mail->isVisible());
    QCOMPARE(FOpened.size(), std::size_t{1});  // cancelled: nothing sent

    QApplication::setActiveWindow(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Return);  // OK is the default button
    QVERIFY(!about->isVisible());
    QVERIFY(!lines->Scrolling());
  }

  // Without a contact address the about box offers no mail link.
  void aboutBoxWithoutAddressesOffersNoLinks() {
    WriteSettings([](settings::tDefaultsList &values) {
      values.EmailUrls.clear();
      values.HomeUrls.clear();
    });
    OpenWindow();
    FWindow->Actions().aAbout->trigger();
    auto *about = ActiveDialog<ui::TAboutBox>();
    QVERIFY(about);
    QVERIFY(!about->findChild<QLabel *>("lblEMail")->isVisible());
    QVERIFY(!about->findChild<QLabel *>("lblHomePage")->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(FOpened.empty());
  }

  // Send Mail: the user types the subject and a message of two lines; Send hands one
  // encoded mailto: address to the desktop's handler.
  void mailIsTypedAndSentAsOneEncodedAddress() {
    OpenWindow();
    FWindow->Actions().aSendMail->trigger();
    auto *mail = ActiveDialog<ui::TfrmEmail>();
    QVERIFY(mail);
    auto *subject = mail->findChild<QLineEdit *>("edtSubject");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(subject));
    Type(subject, QString::fromUtf8("Щука & fish?"));
    QTest::keyClick(subject, Qt::Key_Tab);
    auto *body = mail->findChild<QPlainTextEdit *>("mBody");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(body));
    QTest::keyClicks(body, QStringLiteral("one=1"));
    QTest::keyClick(body, Qt::Key_Return);
    QTest::keyClicks(body, QStringLiteral("two"));
    QTest::mouseClick(mail->findChild<QPushButton *>("btnSend"), Qt::LeftButton);
    QVERIFY(!mail->isVisible());
    QCOMPARE(FOpened,
             (std::vector<std::string>{
                 "System|mailto:maker@home.example?subject=%D0%A9%D1%83%D0%BA%D0%B0%20%26%20fish%3F"
                 "&body=one%3D1%0D%0Atwo"}));
  }

  // Send is offered only for an address that can be written to.
  void sendWaitsForAnAddress() {
    OpenWindow();
    FWindow->Actions().miProposeServer->trigger();
    auto *mail = ActiveDialog<ui::TfrmEmail>();
    QVERIFY(mail);
    QCOMPARE(mail->findChild<QLineEdit *>("edtSubject")->text(),
             QStringLiteral("Please add this server to your nice app"));
    auto *to = mail->findChild<QLineEdit *>("edtTo");
    auto *send = mail->findChild<QPushButton *>("btnSend");
    to->setFocus();
    to->selectAll();
    QTest::keyClick(to, Qt::Key_Delete);
    QVERIFY(!send->isEnabled());
    QTest::keyClicks(to, QStringLiteral("someone"));
    QVERIFY(!send->isEnabled());
    QTest::keyClick(to, Qt::Key_Return);  // the default button is disabled: nothing sent
    QVERIFY(FOpened.empty());
    QTest::keyClicks(to, QStringLiteral("@else.example"));
    QVERIFY(send->isEnabled());
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(FOpened, (std::vector<std::string>{
                          "System|mailto:someone@else.example?subject=Please%20add%20this%20"
                          "server%20to%20your%20nice%20app"}));
  }

  // Alt+Enter in the result list shows the properties of the selected result; a title and
  // a description that hold markup are shown as text, and nothing is fetched.
  void resultPropertiesShowHostileTextAsText() {
    OpenWindow();
    Search(kHostileQuery);
    auto *list = FWindow->findChild<QTableView *>("lvExt");
    QTRY_VERIFY(list->model()->rowCount() > 0);
    ClickRow(list, 0);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::AltModifier);
    auto *properties = ActiveDialog<ui::TfrmProperty>();
    QVERIFY(properties);
    QVERIFY(!properties->isModal());
    QCOMPARE(properties->windowTitle(), QStringLiteral("Properties"));
    QVERIFY(properties->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QString title = list->model()->index(0, 0).data().toString();
    QVERIFY2(title.contains(kHostileQuery), qPrintable(title));
    const QString shown = properties->View()->toPlainText();
    QVERIFY2(shown.contains(title), qPrintable(shown));
    QVERIFY2(shown.count(kHostileQuery) >= 2, qPrintable(shown));  // title and description
    QVERIFY(!properties->View()->toHtml().contains("<img"));
    // While the window is active the web-view commands act on its view.
    QCOMPARE(FWindow->View()->ActiveViewer(), properties->View());

    // Another row: the open window follows the selection.
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QCOMPARE(FWindow->View()->ActiveViewer(), FWindow->View()->Preview());
    ClickRow(list, 1);
    const QString second = list->model()->index(1, 0).data().toString();
    QTRY_VERIFY(properties->View()->toPlainText().contains(second));

    QApplication::setActiveWindow(properties);
    QVERIFY(QTest::qWaitForWindowActive(properties));
    QTest::keyClick(properties, Qt::Key_Escape);
    QVERIFY(!properties->isVisible());

    // Enter closes it too, wherever the focus is in it.
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    ClickRow(list, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(ActiveDialog<ui::TfrmProperty>(), properties);
    properties->View()->setFocus();
    QTest::keyClick(properties->View(), Qt::Key_Return);
    QVERIFY(!properties->isVisible());
  }

  // The properties window comes back at the size it had when the program ended.
  void propertiesWindowKeepsItsSizeBetweenRuns() {
    const auto openProperties = [this]() -> ui::TfrmProperty * {
      OpenWindow();
      Search(QStringLiteral("red fox"));
      auto *list = FWindow->findChild<QTableView *>("lvExt");
      ClickRow(list, 0);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::AltModifier);
      return ActiveDialog<ui::TfrmProperty>();
    };
    ui::TfrmProperty *first = openProperties();
    QVERIFY(first);
    first->resize(431, 517);
    QTRY_COMPARE(first->size(), QSize(431, 517));
    FWindow.reset();  // the program ends with the window open
    ui::TfrmProperty *second = openProperties();
    QVERIFY(second);
    QCOMPARE(second->size(), QSize(431, 517));
  }

  // The page of the whole result list: every row, markup shown as text.
  void resultsPageShowsHostileTitlesAsText() {
    OpenWindow();
    Search(kHostileQuery);
    auto *list = FWindow->findChild<QTableView *>("lvExt");
    QTRY_VERIFY(list->model()->rowCount() > 0);
    FWindow->View()->Actions().aViewResultsHTML->trigger();
    auto *page = ActiveDialog<ui::TfrmHTMLView>();
    QVERIFY(page);
    QCOMPARE(page->windowTitle(), QStringLiteral("HTML View"));
    const QString text = page->View()->toPlainText();
    QVERIFY(text.startsWith("Search results"));
    QCOMPARE(text.count("Link"), list->model()->rowCount());
    QVERIFY(text.contains(list->model()->index(0, 0).data().toString()));
    QVERIFY(!page->View()->toHtml().contains("<img"));
  }

  // Alt+Enter on a row of the Engines tab: the site, its parameters with their values, and
  // its part of the last search request by request.
  void sitePropertiesFromTheEnginesTab() {
    OpenWindow();
    Search(QStringLiteral("red fox"));
    FWindow->findChild<QTabWidget *>("pc")->setCurrentIndex(1);
    auto *engines = FWindow->findChild<QTableView *>("lvSearch");
    QTRY_VERIFY(engines->model()->rowCount() == 3);
    int row = -1;
    for (int i = 0; i < 3; ++i)
      if (engines->model()->index(i, 0).data().toString() == "Sim Alpha") row = i;
    QVERIFY(row >= 0);
    ClickRow(engines, row);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(engines));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::AltModifier);
    auto *site = ActiveDialog<ui::TfrmSiteProperties>();
    QVERIFY(site);
    QVERIFY(FOpened.empty());  // Alt+Enter is not Enter: the last request did not open
    QCOMPARE(site->windowTitle(), QStringLiteral("Sim Alpha"));
    auto text = [site](const char *name) { return site->findChild<QLabel *>(name)->text(); };
    const core::TEngine *alpha = FWindow->Engines().FindEngineByCaption("Sim Alpha");
    QVERIFY(alpha);
    QCOMPARE(text("lblURL"), QString::fromStdString(alpha->HomeUrl));
    QVERIFY(text("lblURL").startsWith(QString::fromStdString(FSites->baseUrl())));
    QCOMPARE(text("lblSDF"), QStringLiteral("sitesim.sdf"));
    QCOMPARE(text("lblKey"), QString::fromStdString("sitesim:" + alpha->Id));
    QCOMPARE(text("lblREGION"), QString::fromUtf8(kHostileRegion));
    QCOMPARE(site->findChild<QLabel *>("lblREGION")->textFormat(), Qt::PlainText);
    QCOMPARE(site->findChild<QComboBox *>("cbxCats")->currentText(),
             QStringLiteral("Common search"));
    QCOMPARE(text("lblBoolean"), QStringLiteral("AND, OR, Phrase, Boolean"));

    // The parameters in file order, the first selected: the language, whose values show
    // with the default chosen; the query has no list of values.
    auto *params = site->findChild<QListWidget *>("lvParams");
    auto *values = site->findChild<QListWidget *>("lvValues");
    QCOMPARE(params->count(), 2);
    QCOMPARE(params->currentRow(), 0);
    QCOMPARE(params->item(0)->text(), QStringLiteral("Language"));
    QCOMPARE(params->item(1)->text(), QStringLiteral("Keyword(s)"));
    QCOMPARE(values->count(), 2);
    QCOMPARE(values->item(0)->text(), QStringLiteral("English"));
    QCOMPARE(values->currentItem()->text(), QStringLiteral("German"));
    auto *pages = site->findChild<QTabWidget *>("pcPages");
    pages->setCurrentIndex(1);
    ClickRow(params, 1);
    QCOMPARE(values->count(), 0);
    ClickRow(params, 0);
    QCOMPARE(values->count(), 2);

    // The last search: three pages of ten hits, each request answered.
    QCOMPARE(text("lblPages"), QStringLiteral("3"));
    QCOMPARE(text("lblHits"), QStringLiteral("30"));
    QCOMPARE(text("lblStatus"), QStringLiteral("The search is finished"));
    QVERIFY(text("lblFirstByte").endsWith(" ms"));
    QVERIFY(text("lblBytes").toLongLong() > 0);
    auto *requests = site->findChild<QTreeWidget *>("lvRequests");
    QCOMPARE(requests->topLevelItemCount(), 3);
    QVERIFY(requests->topLevelItem(0)->text(0).startsWith(text("lblURL") + "search"));
    QCOMPARE(requests->topLevelItem(0)->text(1), QStringLiteral("GET"));
    QCOMPARE(requests->topLevelItem(2)->text(2), QStringLiteral("200"));
    QCOMPARE(requests->headerItem()->text(3), QStringLiteral("Time to first byte"));

    // The address is a link.
    pages->setCurrentIndex(0);
    QTest::mouseClick(site->findChild<QLabel *>("lblURL"), Qt::LeftButton);
    QCOMPARE(FOpened.size(), std::size_t{1});
    QCOMPARE(FOpened[0], "|" + alpha->HomeUrl);
    QTest::keyClick(site, Qt::Key_Escape);
    QVERIFY(!site->isVisible());
  }
};

QTEST_MAIN(SmallDialogsTest)
#include "small_dialogs_test.moc"
