// The expression extractor window over a small result set whose addresses are known: the
// default templates, templates kept in the store, a bad and a runaway expression, Stop, Export,
// and the window opened from the main window's command.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/expr_list.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "sitesim/site_simulator.h"
#include "support/lang/lang_list.h"
#include "testlib/window_context.h"
#include "ui/extractor/extractor_window.h"
#include "ui/extractor/string_prompt.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"

using namespace trawler;

namespace {

constexpr int kRunTimeoutMs = 60000;

const std::string kContacts = std::string(TRAWLER_TEST_DIR) + "/fixtures/extractor/contacts.twf";

void LoadContacts(results::tResultsList &list) {
  std::string serversLog, log;
  results::LoadFromFile(list, kContacts, false, serversLog, log);
}

void AddResults(results::tResultsList &list, int count, const std::string &description) {
  for (int i = 0; i < count; ++i) {
    results::tHit hit;
    hit.Url = "http://r" + std::to_string(i) + ".example/";
    hit.Engine = "e";
    hit.Title = "Result " + std::to_string(i);
    hit.Description = description;
    list.AddHit(hit, false);
  }
}

std::string ReadFile(const QString &file) {
  std::ifstream in(file.toStdString(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class ExtractorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> FProfile;
  std::unique_ptr<platform::RegistryStore> FStore;
  lang::tALanglist FLang;
  ui::ScriptedAsker FAsker;
  results::tResultsList FList;
  QString FSaveFile;
  std::unique_ptr<ui::TfrmExtractor> FWindow;

  void OpenWindow() {
    ui::ExtractorWindowOptions options;
    options.Questions = &FAsker;
    options.ChooseSaveFile = [this](QWidget *, const QString &, const QString &, const QString &) {
      return FSaveFile;
    };
    FWindow = std::make_unique<ui::TfrmExtractor>(*FStore, FLang, options);
    FWindow->ShowOn(&FList);
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  }

  void CloseWindow() {
    QTest::mouseClick(Child<QPushButton>("btnClose"), Qt::LeftButton);
    QVERIFY(!FWindow->isVisible());
    FWindow.reset();
  }

  template <typename T>
  T *Child(const char *name) {
    T *child = FWindow->findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }

  QWidget *Focus(QWidget *widget) {
    // Under the offscreen platform a closed prompt leaves no window active: the user would
    // click the window first.
    QWidget *window = widget->window();
    if (!window->isActiveWindow()) {
      window->activateWindow();
      if (!QTest::qWaitForWindowActive(window)) qWarning("the window did not become active");
    }
    widget->setFocus();
    if (!QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }))
      qWarning("%s did not take the focus", qPrintable(widget->objectName()));
    return widget;
  }

  // Chooses the template at `index` with the keyboard, as the user would.
  void ChooseTemplate(int index) {
    QWidget *box = Focus(Child<QComboBox>("cbxTemplates"));
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentIndex(), index);
  }

  // Replaces the expression by typing.
  void TypeExpression(const QString &text) {
    QWidget *box = Focus(Child<QComboBox>("edtExpression"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QCOMPARE(Child<QComboBox>("edtExpression")->currentText(), text);
  }

  void ClearLines() {
    QWidget *lines = Focus(Child<QPlainTextEdit>("mLines"));
    QTest::keyClick(lines, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lines, Qt::Key_Delete);
    QCOMPARE(Child<QPlainTextEdit>("mLines")->toPlainText(), QString());
  }

  void RunToEnd() {
    auto *start = Child<QPushButton>("btnGo");
    QVERIFY(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!FWindow->Running(), kRunTimeoutMs);
  }

  QStringList Lines() {
    const QString text = Child<QPlainTextEdit>("mLines")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
  }

  // Answers the name prompt that the next click opens: waits for it, checks the name it
  // proposes, types `name` over it and presses Enter (or Escape when `name` is empty).
  void AnswerPrompt(const QString &proposed, const QString &name) {
    auto answered = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, proposed, name, answered, poll] {
      auto *prompt = qobject_cast<ui::TfrmDString *>(QApplication::activeModalWidget());
      if (!prompt || !prompt->isVisible()) {
        QTimer::singleShot(20, *poll);
        return;
      }
      QWidget *edit = prompt->focusWidget();
      QCOMPARE(edit->objectName(), QStringLiteral("edtString"));
      QCOMPARE(qobject_cast<QLineEdit *>(edit)->text(), proposed);
      auto *ok = prompt->findChild<QPushButton *>("btnOK");
      if (name.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Escape);
      } else {
        QTest::keyClick(edit, Qt::Key_Delete);  // the proposal is selected: typing replaces it
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(edit, name);
        QVERIFY(ok->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return);
      }
      *answered = true;
      *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
    FPromptAnswered = answered;
  }
  std::shared_ptr<bool> FPromptAnswered;

  QStringList TemplateNames() {
    QStringList names;
    auto *box = Child<QComboBox>("cbxTemplates");
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    return names;
  }

 private slots:
  void init() {
    FProfile = std::make_unique<QTemporaryDir>();
    FStore = std::make_unique<platform::RegistryStore>(FProfile->path().toStdString());
    FAsker.Answers.clear();
    FAsker.Asked.clear();
    FList.Clear();
    FSaveFile.clear();
  }

  void cleanup() {
    FWindow.reset();
    FStore.reset();
    FProfile.reset();
  }

  void fiveDefaultTemplatesFindExactlyTheKnownAddresses() {
    LoadContacts(FList);
    QCOMPARE(FList.Count(), 3);
    OpenWindow();
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Extractor"));
    QCOMPARE(TemplateNames(),
             (QStringList{"Emails", "HTTP URLs", "FTP URLs", "Audio links", "Video links"}));
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentIndex(), -1);
    // Nothing to run yet: no expression.
    QVERIFY(!Child<QPushButton>("btnGo")->isEnabled());
    QVERIFY(!Child<QPushButton>("btnSave")->isEnabled());
    QVERIFY(!Child<QPushButton>("btnDelete")->isEnabled());

    const QStringList expected[] = {
        // The second copy of sales@ and the capitalised ANNA.BERG@ are not repeated; orders@
        // is found only in the description's plain-text form.
        {"anna.berg@example.org", "sales@example.com", "orders@shop.example.com"},
        // A result's main address is never searched, its other addresses are.
        {"http://mirror.example.net/contact.html", "http://media.example.com/clip.avi",
         "http://music.example.com/live/set.wav"},
        {"ftp://ftp.example.com/pub/song.mp3", "ftp://ftp.example.com/pub/readme.txt"},
        {"ftp://ftp.example.com/pub/song.mp3", "http://music.example.com/live/set.wav"},
        {"http://media.example.com/clip.avi"},
    };
    for (int i = 0; i < 5; ++i) {
      ChooseTemplate(i);
      QCOMPARE(Child<QComboBox>("edtExpression")->currentText().toStdString(),
               std::string(results::kExprDefaults[i].Expression));
      QVERIFY(Child<QPushButton>("btnDelete")->isEnabled());
      QVERIFY(Child<QPushButton>("btnRename")->isEnabled());
      ClearLines();
      RunToEnd();
      QCOMPARE(Lines(), expected[i]);
      QVERIFY(!FWindow->LastOutcome().Failed);
      QVERIFY(Child<QProgressBar>("pb")->isHidden());
      QCOMPARE(Child<QProgressBar>("pb")->value(), 3);
    }
    QCOMPARE(Child<QLabel>("lblRunOutcome")->text(),
             QStringLiteral("Results searched: 3. Lines added: 1."));
    // A run that finds nothing says so.
    TypeExpression(QStringLiteral("nowhere[0-9]+"));
    QTest::keyClick(Focus(Child<QComboBox>("edtExpression")), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!FWindow->Running(), kRunTimeoutMs);
    QVERIFY(Child<QLabel>("lblRunOutcome")->isVisible());
    QCOMPARE(Child<QLabel>("lblRunOutcome")->text(),
             QStringLiteral("Results searched: 3. Nothing found."));
    Child<QComboBox>("edtExpression")->removeItem(0);  // out of the history counted below
    // Every expression run is in the history, the last on top.
    auto *history = Child<QComboBox>("edtExpression");
    QCOMPARE(history->count(), 5);
    QCOMPARE(history->itemText(0).toStdString(), std::string(results::kExprDefaults[4].Expression));

    // A run adds to what the text area holds, and a line typed there counts in the unique
    // test; the empty line after the typed one takes the first match. Enter in the expression
    // box starts the run (Start is the default button). Without titles, the description's
    // ANNA.BERG@ is new.
    ChooseTemplate(0);
    ClearLines();
    QTest::keyClicks(Focus(Child<QPlainTextEdit>("mLines")), QStringLiteral("SALES@EXAMPLE.COM"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::mouseClick(Child<QCheckBox>("cbxTitle"), Qt::LeftButton);
    QVERIFY(!Child<QCheckBox>("cbxTitle")->isChecked());
    QTest::keyClick(Focus(Child<QComboBox>("edtExpression")), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!FWindow->Running(), kRunTimeoutMs);
    QCOMPARE(Lines(), (QStringList{"SALES@EXAMPLE.COM", "ANNA.BERG@example.org",
                                   "orders@shop.example.com"}));
    QCOMPARE(history->count(), 5);  // run again: still one entry

    // With none of Title, Link and Description checked there is nothing to run.
    QTest::mouseClick(Child<QCheckBox>("cbxUrls"), Qt::LeftButton);
    QVERIFY(Child<QPushButton>("btnGo")->isEnabled());
    QTest::mouseClick(Child<QCheckBox>("cbxDescription"), Qt::LeftButton);
    QVERIFY(!Child<QPushButton>("btnGo")->isEnabled());
  }

  void exportWritesTheLinesAndAFailedExportChangesNothing() {
    LoadContacts(FList);
    OpenWindow();
    ChooseTemplate(0);
    RunToEnd();
    const QString text = Child<QPlainTextEdit>("mLines")->toPlainText();
    FSaveFile = FProfile->filePath("emails.txt");
    QTest::mouseClick(Child<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(ReadFile(FSaveFile),
             std::string("anna.berg@example.org\r\nsales@example.com\r\norders@shop.example.com"));
    QVERIFY(FAsker.Asked.empty());
    FSaveFile = FProfile->filePath("no/such/folder/emails.txt");
    QTest::mouseClick(Child<QPushButton>("btnExport"), Qt::LeftButton);
    QCOMPARE(FAsker.Asked.size(), std::size_t(1));
    QCOMPARE(FAsker.Asked[0].kind, ui::Asker::Error);
    QVERIFY(FAsker.Asked[0].text.contains(QStringLiteral("no/such/folder")));
    QCOMPARE(Child<QPlainTextEdit>("mLines")->toPlainText(), text);
  }

  void newTemplateAndWindowStateAreFoundAgainAfterARestart() {
    LoadContacts(FList);
    OpenWindow();
    TypeExpression(QStringLiteral("[a-z]+@example\\.(org|com)"));
    QVERIFY(Child<QPushButton>("btnSave")->isEnabled());
    QVERIFY(!Child<QPushButton>("btnRename")->isEnabled());  // no template selected
    AnswerPrompt(QStringLiteral("New expression"), QStringLiteral("Example mail"));
    QTest::mouseClick(Child<QPushButton>("btnSave"), Qt::LeftButton);
    QTRY_VERIFY(*FPromptAnswered);
    QCOMPARE(TemplateNames().size(), 6);
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentText(), QStringLiteral("Example mail"));
    QVERIFY(Child<QPushButton>("btnDelete")->isEnabled());
    // A second one gets the next free proposal; cancelling the prompt saves nothing.
    AnswerPrompt(QStringLiteral("New expression"), QString());
    QTest::mouseClick(Child<QPushButton>("btnSave"), Qt::LeftButton);
    QTRY_VERIFY(*FPromptAnswered);
    QCOMPARE(TemplateNames().size(), 6);
    RunToEnd();
    QTest::mouseClick(Child<QCheckBox>("cbxUrls"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>("cbxVisible"), Qt::LeftButton);
    CloseWindow();

    OpenWindow();
    QCOMPARE(TemplateNames().last(), QStringLiteral("Example mail"));
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentIndex(), -1);  // the selection is not kept
    QCOMPARE(Child<QComboBox>("edtExpression")->currentText(),
             QStringLiteral("[a-z]+@example\\.(org|com)"));
    QCOMPARE(Child<QComboBox>("edtExpression")->count(), 1);
    QVERIFY(!Child<QCheckBox>("cbxUrls")->isChecked());
    QVERIFY(Child<QCheckBox>("cbxVisible")->isChecked());
    QVERIFY(Child<QCheckBox>("cbxTitle")->isChecked());
    ChooseTemplate(5);
    QCOMPARE(Child<QComboBox>("edtExpression")->currentText(),
             QStringLiteral("[a-z]+@example\\.(org|com)"));
    // The next proposal skips the name taken, ignoring case.
    TypeExpression(QStringLiteral("x"));
    AnswerPrompt(QStringLiteral("New expression"), QStringLiteral("new EXPRESSION"));
    QTest::mouseClick(Child<QPushButton>("btnSave"), Qt::LeftButton);
    QTRY_VERIFY(*FPromptAnswered);
    AnswerPrompt(QStringLiteral("New expression_1"), QStringLiteral("Other"));
    QTest::mouseClick(Child<QPushButton>("btnSave"), Qt::LeftButton);
    QTRY_VERIFY(*FPromptAnswered);
    QCOMPARE(TemplateNames().mid(5), (QStringList{"Example mail", "new EXPRESSION", "Other"}));
  }

  void rewriteAndDeleteFollowTheSelection() {
    OpenWindow();
    ChooseTemplate(1);  // HTTP URLs
    TypeExpression(QStringLiteral("(?i)https?://\\S+"));
    AnswerPrompt(QStringLiteral("HTTP URLs"), QStringLiteral("Web links"));
    QTest::mouseClick(Child<QPushButton>("btnRename"), Qt::LeftButton);
    QTRY_VERIFY(*FPromptAnswered);
    QCOMPARE(TemplateNames()[1], QStringLiteral("Web links"));
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentIndex(), 1);
    {
      results::tExprList stored(*FStore);
      stored.Load();
      QCOMPARE(stored.Items(1)->Name, std::string("Web links"));
      QCOMPARE(stored.Items(1)->Expression, std::string("(?i)https?://\\S+"));
    }

    // No keeps the template; Yes deletes it and the next one takes its place.
    FAsker.Answers = {QMessageBox::No, QMessageBox::Yes};
    QTest::mouseClick(Child<QPushButton>("btnDelete"), Qt::LeftButton);
    QCOMPARE(TemplateNames().size(), 5);
    QTest::mouseClick(Child<QPushButton>("btnDelete"), Qt::LeftButton);
    QCOMPARE(FAsker.Asked.size(), std::size_t(2));
    QCOMPARE(FAsker.Asked[0].text, QStringLiteral("Do you really want to delete this expression?"));
    QCOMPARE(TemplateNames(), (QStringList{"Emails", "FTP URLs", "Audio links", "Video links"}));
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentText(), QStringLiteral("FTP URLs"));
    QCOMPARE(Child<QComboBox>("edtExpression")->currentText().toStdString(),
             std::string(results::kExprDefaults[2].Expression));
    // Deleting the last one selects the new last one; deleting all leaves nothing selected.
    FAsker.Default = QMessageBox::Yes;
    ChooseTemplate(3);
    QTest::mouseClick(Child<QPushButton>("btnDelete"), Qt::LeftButton);
    QCOMPARE(Child<QComboBox>("cbxTemplates")->currentText(), QStringLiteral("Audio links"));
    for (int left = 3; left > 0; --left)
      QTest::mouseClick(Child<QPushButton>("btnDelete"), Qt::LeftButton);
    QCOMPARE(Child<QComboBox>("cbxTemplates")->count(), 0);
    QVERIFY(!Child<QPushButton>("btnDelete")->isEnabled());
    QVERIFY(!Child<QPushButton>("btnRename")->isEnabled());
    FAsker.Default = QMessageBox::NoButton;
    CloseWindow();
    // The store key stays, so the defaults do not come back.
    OpenWindow();
    QCOMPARE(Child<QComboBox>("cbxTemplates")->count(), 0);
  }

  void badExpressionIsShownBesideTheBoxAndNothingRuns() {
    LoadContacts(FList);
    OpenWindow();
    auto *error = Child<QLabel>("lblExpressionError");
    QVERIFY(error->isHidden());
    TypeExpression(QStringLiteral("ab(c"));
    QTest::mouseClick(Child<QPushButton>("btnGo"), Qt::LeftButton);
    QVERIFY(!FWindow->Running());
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("missing closing parenthesis at position 4"));
    QCOMPARE(Child<QComboBox>("edtExpression")->lineEdit()->cursorPosition(), 4);
    QVERIFY(Child<QProgressBar>("pb")->isHidden());
    QCOMPARE(Child<QComboBox>("edtExpression")->count(), 0);  // not in the history
    QVERIFY(Lines().isEmpty());
    QVERIFY(FAsker.Asked.empty());
    // Mending the expression takes the message away, and the run goes.
    QTest::keyClick(Focus(Child<QComboBox>("edtExpression")), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(")"));
    QVERIFY(error->isHidden());
    TypeExpression(QStringLiteral("[a-z]+@"));
    RunToEnd();
    QCOMPARE(Lines(), (QStringList{"berg@", "sales@", "orders@"}));
  }

  void runawayExpressionEndsWithTheLimitErrorAndTheWindowStaysUsable() {
    LoadContacts(FList);
    AddResults(FList, 1, std::string(40, 'a') + "cb");
    OpenWindow();
    TypeExpression(QStringLiteral("(a|a)+b|sales@"));
    RunToEnd();
    QVERIFY(FWindow->LastOutcome().Failed);
    auto *error = Child<QLabel>("lblExpressionError");
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().contains(QStringLiteral("limit")), qPrintable(error->text()));
    // What was found before the fourth result stays; the history is not changed.
    QCOMPARE(Lines(), QStringList{"sales@"});
    QCOMPARE(Child<QComboBox>("edtExpression")->count(), 0);
    for (const char *name :
         {"btnGo", "btnSave", "btnExport", "btnClose", "edtExpression", "cbxTemplates"})
      QVERIFY2(Child<QWidget>(name)->isEnabled(), name);
    QVERIFY(Child<QPushButton>("btnGo")->isVisible());
    QVERIFY(Child<QProgressBar>("pb")->isHidden());
    TypeExpression(QStringLiteral("a{3}cb"));
    QVERIFY(error->isHidden());
    RunToEnd();
    QVERIFY(!FWindow->LastOutcome().Failed);
    QCOMPARE(Lines(), (QStringList{"sales@", "aaacb"}));
  }

  void stopEndsALongRun() {
    AddResults(FList, 200000, "Nothing to find here but words and more words.");
    OpenWindow();
    TypeExpression(QStringLiteral("zebra"));
    QTest::mouseClick(Child<QPushButton>("btnGo"), Qt::LeftButton);
    QVERIFY(FWindow->Running());
    auto *stop = Child<QPushButton>("btnStop");
    QVERIFY(stop->isVisible() && stop->isEnabled());
    QVERIFY(!Child<QPushButton>("btnGo")->isVisible());
    for (const char *name : {"btnSave", "btnExport", "btnClose", "edtExpression", "cbxTemplates"})
      QVERIFY2(!Child<QWidget>(name)->isEnabled(), name);
    QVERIFY(Child<QPlainTextEdit>("mLines")->isReadOnly());
    // The check boxes stay usable, and do not let a second run start.
    QTest::mouseClick(Child<QCheckBox>("cbxTitle"), Qt::LeftButton);
    QVERIFY(!Child<QPushButton>("btnGo")->isEnabled());
    auto *progress = Child<QProgressBar>("pb");
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), 200000);
    QTRY_VERIFY(progress->value() > 100);
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(!FWindow->Running());
    QVERIFY(FWindow->LastRunStopped());
    QVERIFY(FWindow->LastOutcome().Searched < 200000);
    QVERIFY(progress->isHidden());
    QVERIFY(Child<QPushButton>("btnGo")->isVisible() && Child<QPushButton>("btnGo")->isEnabled());
    QVERIFY(!stop->isVisible());
    QVERIFY(!Child<QPlainTextEdit>("mLines")->isReadOnly());
    // The run did no harm: the expression is kept in the history.
    QCOMPARE(Child<QComboBox>("edtExpression")->itemText(0), QStringLiteral("zebra"));
  }

  // The main window's command opens the window on the current results, keeps one window,
  // and closing the program with the window open and a run under way is safe.
  void extractorCommandOpensTheWindowOnTheCurrentResults() {
    sitesim::SiteSimulator sim(sitesim::DemoSites(1));
    QVERIFY(sim.start() != 0);
    QTemporaryDir sites;
    QVERIFY(sim.writeSiteFiles(sites.path().toStdString()));
    ui::TfrmSplash splash;
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = FProfile->path().toStdString();
    where.SitesDir = sites.path().toStdString();
    options.Questions = &FAsker;
    options.Splash = &splash;
    options.LocalSites = true;
    FStore.reset();  // the window opens the profile itself
    auto main = std::make_unique<ui::TfrmMain>(testlib::WindowContext(where), options);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    main->LoadResultSet(kContacts);
    QCOMPARE(main->Engines().ResultList->Count(), 3);
    QVERIFY(!main->Extractor());

    QAction *command = main->Actions().aExtractor;
    QCOMPARE(command->text(), QStringLiteral("Extractor"));
    auto *bar = main->findChild<QToolBar *>("tbMain");
    QWidget *button = bar->widgetForAction(command);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    ui::TfrmExtractor *extractor = main->Extractor();
    QVERIFY(extractor);
    QVERIFY(QTest::qWaitForWindowExposed(extractor));
    QCOMPARE(extractor->SourceList(), main->Engines().ResultList.get());
    QVERIFY(!extractor->isModal());

    auto *templates = extractor->findChild<QComboBox *>("cbxTemplates");
    templates->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(templates));
    QTest::keyClick(templates, Qt::Key_Home);
    QTest::mouseClick(extractor->findChild<QPushButton *>("btnGo"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!extractor->Running(), kRunTimeoutMs);
    QCOMPARE(extractor->findChild<QPlainTextEdit *>("mLines")->toPlainText(),
             QStringLiteral("anna.berg@example.org\nsales@example.com\norders@shop.example.com"));

    // Minimised, the command brings the same window back.
    extractor->showMinimized();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(main->Extractor(), extractor);
    QVERIFY(!extractor->isMinimized());
    QVERIFY(extractor->isVisible());

    // Closing the program in the middle of a run.
    AddResults(*main->Engines().ResultList, 50000, "words");
    QTest::mouseClick(extractor->findChild<QPushButton *>("btnGo"), Qt::LeftButton);
    QVERIFY(extractor->Running());
    FAsker.Default = QMessageBox::No;  // do not save the result set
    main->close();
    main.reset();
    sim.stop();
    // The extractor kept its state in the profile on the way out.
    platform::RegistryStore store(FProfile->path().toStdString());
    platform::RegKey key(store);
    QVERIFY(key.OpenKey("\\Software\\Oxbow\\Trawler\\Main\\Extractor", false));
    QCOMPARE(key.ReadString("edtExpression.Text").value_or(""),
             std::string(results::kExprDefaults[0].Expression));
    FAsker.Default = QMessageBox::NoButton;
  }
};

QTEST_MAIN(ExtractorWindowTest)
#include "extractor_window_test.moc"
