// The main window in each shipped language pack: chosen by the user's locale at the first
// start, shown on menus, toolbars, tabs, columns, the status bar, messages and a dialog,
// and switched while the window runs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/menu_path.h"
#include "testlib/window_context.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/result_view/result_view.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;

const std::filesystem::path kShippedPacks =
    std::filesystem::path(TRAWLER_TEST_DIR).parent_path() / "languages";

// What the user reads of the window, one text per place.
struct WindowTexts {
  QString FileMenu, SearchMenu, ServicesMenu, HelpMenu;  // the menu bar
  QString SearchTab, EnginesTab;                         // the pages
  QString SearchButton;                                  // on the Search toolbar
  QString CommonToolbar;                                 // the toolbar's title
  QString TitleColumn, EngineColumn;                     // result list and Engines page
  QString FirstMatchMode;                                // the match-mode list
  QString Title;                                         // the window's title
};

}  // namespace

Q_DECLARE_METATYPE(WindowTexts)

class LanguagesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<sitesim::SiteSimulator> FSites;
  QTemporaryDir FSitesDir;
  std::unique_ptr<QTemporaryDir> FProfile, FPacks, FUserData;
  ui::ScriptedAsker FAsker;
  std::unique_ptr<ui::TfrmMain> FWindow;

  static void SetLocale(const char *locale) {
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    qunsetenv("LC_MESSAGES");
  }

  void OpenWindow() {
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = FProfile->path().toStdString();
    where.SitesDir = FSitesDir.path().toStdString();
    where.LanguagesDir = FPacks->filePath("languages").toStdString();
    options.Questions = &FAsker;
    options.LocalSites = true;
    FWindow = std::make_unique<ui::TfrmMain>(testlib::WindowContext(where), options);
    FWindow->resize(1280, 800);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
  }

  template <typename T>
  T *Child(const char *name) {
    T *child = FWindow->findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }

  QString MenuTitle(const char *name) { return Child<QMenu>(name)->title(); }

  WindowTexts Shown() {
    auto *pages = Child<QTabWidget>("pc");
    auto *search = qobject_cast<QToolButton *>(
        Child<QToolBar>("tbSearch")->widgetForAction(FWindow->Actions().aSearch));
    return {MenuTitle("mFile"),
            MenuTitle("mSearch"),
            MenuTitle("mServices"),
            MenuTitle("mHelp"),
            pages->tabText(0),
            pages->tabText(1),
            search ? search->text() : QString(),
            Child<QToolBar>("tbMain")->windowTitle(),
            Child<QTableView>("lvExt")->model()->headerData(0, Qt::Horizontal).toString(),
            Child<QTableView>("lvSearch")->model()->headerData(0, Qt::Horizontal).toString(),
            Child<QComboBox>("cbxMatchMode")->itemText(0),
            FWindow->windowTitle()};
  }

  static void CompareTexts(const WindowTexts &shown, const WindowTexts &expected) {
    QCOMPARE(shown.FileMenu, expected.FileMenu);
    QCOMPARE(shown.SearchMenu, expected.SearchMenu);
    QCOMPARE(shown.ServicesMenu, expected.ServicesMenu);
    QCOMPARE(shown.HelpMenu, expected.HelpMenu);
    QCOMPARE(shown.SearchTab, expected.SearchTab);
    QCOMPARE(shown.EnginesTab, expected.EnginesTab);
    QCOMPARE(shown.SearchButton, expected.SearchButton);
    QCOMPARE(shown.CommonToolbar, expected.CommonToolbar);
    QCOMPARE(shown.TitleColumn, expected.TitleColumn);
    QCOMPARE(shown.EngineColumn, expected.EngineColumn);
    QCOMPARE(shown.FirstMatchMode, expected.FirstMatchMode);
    QCOMPARE(shown.Title, expected.Title);
  }

  // Opens the File menu with the mouse and walks onto its first entry with the keyboard:
  // the status bar shows that entry's hint. Escape closes the menu again.
  QString HintOfFirstFileEntry() {
    auto *bar = Child<QMenuBar>("cbMain");
    QMenu *file = Child<QMenu>("mFile");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    if (!QTest::qWaitFor([file] { return file->isVisible(); })) return "(File menu not open)";
    QTest::keyClick(file, Qt::Key_Down);
    QTest::qWait(50);
    const QString hint = FWindow->statusBar()->currentMessage();
    QTest::keyClick(file, Qt::Key_Escape);
    (void)QTest::qWaitFor([file] { return !file->isVisible(); });
    return hint;
  }

  void ClickMenuPath(QMenu *root, const QList<QAction *> &path) {
    testlib::ClickMenuPath(FWindow.get(), root, path);
  }

  // A search from the keyboard, to its end.
  void SearchFromTheKeyboard() {
    auto *query = Child<QComboBox>("edtQuery");
    QTest::mouseClick(query->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("red fox"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
  }

  // How the window told the end of the last search: in the status bar, with no box to dismiss.
  QString SearchEndTold() { return Child<QLabel>("sbHint")->text(); }

  // The buttons of the default toolbars that the bars cannot show (hidden behind a bar's
  // extension arrow, or cut by the window's edge), by their texts.
  QStringList HiddenToolbarButtons(const char *const *bars, int count) {
    QStringList hidden;
    for (int b = 0; b < count; ++b) {
      auto *bar = Child<QToolBar>(bars[b]);
      for (QAction *action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        QWidget *button = bar->widgetForAction(action);
        const QRect inWindow(button ? button->mapTo(FWindow.get(), QPoint(0, 0)) : QPoint(),
                             button ? button->size() : QSize());
        if (!button || !button->isVisible() || !FWindow->rect().contains(inWindow))
          hidden << QStringLiteral("%1/%2").arg(bars[b], action->text());
      }
    }
    return hidden;
  }

  static WindowTexts English() {
    return {"&File",     "&Search",    "Servi&ces",    "&Help",
            "&1 Search", "&2 Engines", "Search",       "Common",
            "Title",     "Engine",     "all keywords", "Trawler [Category: Common search]"};
  }
  static WindowTexts Russian() {
    return {"&Файл",     "&Поиск",        "С&ервис",   "&Справка",
            "&1 Поиск",  "&2 Поисковики", "Искать",    "Общая",
            "Заголовок", "Поисковик",     "все слова", "Trawler [Категория: Общий поиск]"};
  }

 private slots:
  void initTestCase() {
    FSites = std::make_unique<sitesim::SiteSimulator>(sitesim::DemoSites(4));
    QVERIFY(FSites->start() != 0);
    QVERIFY(FSites->writeSiteFiles(FSitesDir.path().toStdString()));
  }

  void init() {
    FProfile = std::make_unique<QTemporaryDir>();
    // The packs as shipped, in a folder of the test's own: selecting a pack may complete
    // its files, which must never touch the source tree.
    FPacks = std::make_unique<QTemporaryDir>();
    std::filesystem::copy(kShippedPacks, FPacks->filePath("languages").toStdString(),
                          std::filesystem::copy_options::recursive);
    FUserData = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", FUserData->path().toUtf8());
    FAsker.Answers.clear();
    FAsker.Asked.clear();
    FAsker.Default = QMessageBox::No;
    FAsker.OnDialogShown = nullptr;
  }

  void cleanup() {
    FWindow.reset();
    FProfile.reset();
    FPacks.reset();
    FUserData.reset();
    SetLocale("C.UTF-8");
  }

  void cleanupTestCase() { FSites->stop(); }

  void firstStartShowsThePackOfTheLocale_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("pack");
    QTest::addColumn<WindowTexts>("texts");
    QTest::addColumn<QString>("fileHint");
    QTest::addColumn<QString>("searchEnd");   // the start of the end-of-search notice
    QTest::addColumn<QString>("properties");  // the result properties window's title

    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << "Deutsch"
                           << WindowTexts{"&Datei",        "&Suche",
                                          "E&xtras",       "&Hilfe",
                                          "&1 Suche",      "&2 Suchmaschinen",
                                          "Suchen",        "Allgemein",
                                          "Titel",         "Suchmaschine",
                                          "alle Begriffe", "Trawler [Kategorie: Allgemeine Suche]"}
                           << "Suchparameter zurücksetzen"
                           << "Suche am "
                           << "Eigenschaften";
    QTest::newRow("ru_RU") << QByteArray("ru_RU.UTF-8") << "Русский" << Russian()
                           << "Сбросить параметры поиска"
                           << "Поиск завершён "
                           << "Свойства";
    QTest::newRow("fr_CA")
        << QByteArray("fr_CA.UTF-8") << "Français"
        << WindowTexts{"&Fichier",   "&Recherche",    "&Outils",
                       "&Aide",      "&1 Recherche",  "&2 Moteurs",
                       "Rechercher", "Général",       "Titre",
                       "Moteur",     "tous les mots", "Trawler [Catégorie: Recherche générale]"}
        << "Réinitialiser les paramètres de recherche"
        << "Recherche terminée le "
        << "Propriétés";
    QTest::newRow("C") << QByteArray("C.UTF-8") << "" << English() << "Reset search parameters"
                       << "The search is finished "
                       << "Properties";
  }

  void firstStartShowsThePackOfTheLocale() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, pack);
    QFETCH(WindowTexts, texts);
    QFETCH(QString, fileHint);
    QFETCH(QString, searchEnd);
    QFETCH(QString, properties);
    SetLocale(locale.constData());
    OpenWindow();
    // The choice is stored: the next start takes the pack by its name.
    QCOMPARE(QString::fromStdString(FWindow->Settings().Language), pack);
    CompareTexts(Shown(), texts);
    QCOMPARE(HintOfFirstFileEntry(), fileHint);

    // A search from the keyboard: its end is told in the pack's words.
    // In the status bar: the box after every search is an option, off in a new profile.
    SearchFromTheKeyboard();
    const QString told = SearchEndTold();
    QVERIFY2(told.startsWith(searchEnd), qPrintable(told));

    // The result's properties window, from the result list's menu.
    auto *list = Child<QTableView>("lvExt");
    Child<QTabWidget>("pc")->setCurrentIndex(0);
    QTRY_VERIFY(list->model()->rowCount() > 0);
    const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseClick(FWindow->windowHandle(), Qt::RightButton, {},
                      list->viewport()->mapTo(FWindow.get(), row));
    QMenu *menu = FWindow->View()->ItemMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction *entry = FWindow->View()->Actions().aItemProperties;
    QCOMPARE(entry->text().mid(3), properties);  // "&4 " and the page's name
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    QTRY_VERIFY(FWindow->View()->PropertiesWindow() &&
                FWindow->View()->PropertiesWindow()->isVisible());
    QCOMPARE(FWindow->View()->PropertiesWindow()->windowTitle(), properties);
  }

  // The Language setting names the pack; the language change shows it in the running
  // window at once, keeps the match mode chosen, and an empty name brings English back.
  void switchingPacksWhileRunningChangesTheTextsAtOnce() {
    SetLocale("C.UTF-8");
    OpenWindow();
    CompareTexts(Shown(), English());
    auto *match = Child<QComboBox>("cbxMatchMode");
    match->setCurrentIndex(2);

    FWindow->Settings().Language = "Русский";
    FWindow->Actions().aChangeLanguage->trigger();
    CompareTexts(Shown(), Russian());
    QCOMPARE(match->currentIndex(), 2);
    QCOMPARE(match->currentText(), QStringLiteral("точная фраза"));
    QCOMPARE(HintOfFirstFileEntry(), QStringLiteral("Сбросить параметры поиска"));

    // The pack's format applies to every text: Latin letters for Cyrillic ones.
    FWindow->Settings().LanguageEncoding = "TRANSLIT";
    FWindow->Actions().aChangeLanguage->trigger();
    QCOMPARE(MenuTitle("mFile"), QStringLiteral("&Fajl"));
    QCOMPARE(Child<QTabWidget>("pc")->tabText(1), QStringLiteral("&2 Poiskoviki"));

    FWindow->Settings().Language.clear();
    FWindow->Settings().LanguageEncoding.clear();
    FWindow->Actions().aChangeLanguage->trigger();
    CompareTexts(Shown(), English());
    QCOMPARE(match->currentIndex(), 2);
  }

  // English, built in, is offered beside the packs; chosen from the Language menu it shows
  // at once and is what the next start shows, whatever pack the locale has.
  void englishChosenBackIsKeptAfterARestart() {
    SetLocale("ru_RU.UTF-8");
    OpenWindow();
    CompareTexts(Shown(), Russian());
    QMenu *languages = FWindow->LanguageMenu();
    QAction *english = languages->findChild<QAction *>("miBuiltInLanguage");
    QVERIFY(english);
    QCOMPARE(english->text(), QStringLiteral("English"));
    QVERIFY(!english->isChecked());
    ClickMenuPath(Child<QMenu>("pmOptions"), {languages->menuAction(), english});
    CompareTexts(Shown(), English());
    QVERIFY(english->isChecked());
    QCOMPARE(QString::fromStdString(FWindow->Settings().Language), QStringLiteral("English"));

    // The next start in the same profile.
    FWindow.reset();
    OpenWindow();
    CompareTexts(Shown(), English());
    QVERIFY(FWindow->LanguageMenu()->findChild<QAction *>("miBuiltInLanguage")->isChecked());
    QCOMPARE(QString::fromStdString(FWindow->Settings().Language), QStringLiteral("English"));

    // And back to Russian the same way.
    QAction *russian = nullptr;
    for (QAction *entry : FWindow->LanguageMenu()->actions())
      if (entry->text() == QStringLiteral("Русский")) russian = entry;
    QVERIFY(russian && russian->menu());
    ClickMenuPath(Child<QMenu>("pmOptions"), {FWindow->LanguageMenu()->menuAction(), russian,
                                              russian->menu()->actions().value(0)});
    CompareTexts(Shown(), Russian());
  }

  // The export dialog in German: its title, groups, radio buttons and buttons from the pack,
  // opened from the File menu after a search; and the end of that search dated in German.
  void exportDialogAndDatesInGerman() {
    SetLocale("de_DE.UTF-8");
    OpenWindow();
    SearchFromTheKeyboard();
    const QStringList months = {"Januar",    "Februar", "März",     "April",
                                "Mai",       "Juni",    "Juli",     "August",
                                "September", "Oktober", "November", "Dezember"};
    const QDate today = QDate::currentDate();
    const QString date = QStringLiteral("%1. %2 %3")
                             .arg(today.day())
                             .arg(months[today.month() - 1], QString::number(today.year()));
    const QString told = SearchEndTold();
    QVERIFY2(told.startsWith(QStringLiteral("Suche am ") + date + " "), qPrintable(told));

    auto *bar = Child<QMenuBar>("cbMain");
    QMenu *file = Child<QMenu>("mFile");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QAction *saveAs = FWindow->Actions().aSaveAsResults;
    QVERIFY(saveAs->isEnabled());
    struct Seen {
      QString Title, Output, Selection, Overwrite, Plain, Begin, Close;
      QStringList Outputs, Selections, Overwrites;
    } seen;
    bool shown = false;
    // The dialog runs modally: it is read once it shows, and closed with its Close button.
    FAsker.OnDialogShown = [&](QDialog &dialog) {
      shown = true;
      const auto radios = [&dialog](const char *group) {
        QStringList texts;
        for (auto *b : dialog.findChild<QGroupBox *>(group)->findChildren<QRadioButton *>())
          texts << b->text();
        return texts;
      };
      seen = {dialog.windowTitle(),
              dialog.findChild<QGroupBox *>("rg")->title(),
              dialog.findChild<QGroupBox *>("rgSelection")->title(),
              dialog.findChild<QGroupBox *>("rgOverwrite")->title(),
              dialog.findChild<QCheckBox *>("cbxPlainText")->text(),
              dialog.findChild<QPushButton *>("btnOK")->text(),
              dialog.findChild<QPushButton *>("btnClose")->text(),
              radios("rg"),
              radios("rgSelection"),
              radios("rgOverwrite")};
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    };
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(saveAs).center());
    QTRY_VERIFY(shown);
    QCOMPARE(seen.Title, QStringLiteral("Suchergebnisse speichern"));
    QCOMPARE(seen.Output, QStringLiteral("Ausgabeformat"));
    QCOMPARE(seen.Outputs, (QStringList{"&Eigenes Format (.twf)", "&HTML (.htm, *.html)",
                                        "&CSV, durch Kommas getrennt (.csv)",
                                        "Internet-Explorer-&Favoriten (.url)", "&JSON (.json)"}));
    QCOMPARE(seen.Selection, QStringLiteral("Auswahl"));
    QCOMPARE(seen.Selections, (QStringList{"&Alle Einträge", "&Nur markierte"}));
    QCOMPARE(seen.Overwrite, QStringLiteral("Schreibmodus"));
    QCOMPARE(seen.Overwrites, (QStringList{"Alte Datei über&schreiben", "An alte Datei anhän&gen"}));
    QCOMPARE(seen.Plain, QStringLiteral("Nur &Text"));
    QCOMPARE(seen.Begin, QStringLiteral("Sta&rten"));
    QCOMPARE(seen.Close, QStringLiteral("Schließen"));
  }

  // Qt's own texts follow the pack: the context menu of the query box and the buttons of a
  // question in Russian.
  void qtOwnTextsInRussian() {
    SetLocale("ru_RU.UTF-8");
    OpenWindow();
    auto *query = Child<QComboBox>("edtQuery")->lineEdit();
    QStringList entries;
    // The menu runs its own loop: it is read once it shows, and closed with Escape.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&entries, poll] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      for (QAction *action : menu->actions()) entries << action->text();
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll->start(20);
    const QPoint at = query->mapTo(FWindow.get(), query->rect().center());
    QTest::mouseClick(FWindow->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(!entries.isEmpty());
    QVERIFY2(entries.join('|').contains(QStringLiteral("Копировать")),
             qPrintable(entries.join('|')));
    QVERIFY2(!entries.join('|').contains(QStringLiteral("&Copy")), qPrintable(entries.join('|')));

    // A question of the program's own asker, answered with a click on its No button.
    QStringList buttons;
    auto *dialogPoll = new QTimer(this);
    connect(dialogPoll, &QTimer::timeout, this, [&buttons, dialogPoll] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      dialogPoll->stop();
      dialogPoll->deleteLater();
      for (QAbstractButton *button : box->buttons()) buttons << button->text().remove('&');
      QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    dialogPoll->start(20);
    ui::MessageBoxAsker asker;
    QCOMPARE(asker.Ask(FWindow.get(), ui::Asker::Confirmation, QStringLiteral("?"),
                       QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
  }

  // Every button of the default toolbars shows at 1280 × 800 in every language, and the
  // search commands at 1024 × 700.
  void toolbarButtonsFitTheWindow_data() {
    QTest::addColumn<QByteArray>("locale");
    for (const char *locale : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
      QTest::newRow(locale) << QByteArray(locale);
  }

  void toolbarButtonsFitTheWindow() {
    QFETCH(QByteArray, locale);
    SetLocale(locale.constData());
    OpenWindow();
    // A window of that size (a fresh profile starts maximised on the test's small screen).
    FWindow->setWindowState(Qt::WindowNoState);
    FWindow->resize(1280, 800);
    QTRY_COMPARE(FWindow->size(), QSize(1280, 800));
    const char *const all[] = {"tbMain", "tbSearch", "tbHelp", "tbFilter"};
    QTRY_VERIFY2(HiddenToolbarButtons(all, 4).isEmpty(),
                 qPrintable(HiddenToolbarButtons(all, 4).join(", ")));
    FWindow->resize(1024, 700);
    QTRY_COMPARE(FWindow->size(), QSize(1024, 700));
    const char *const search[] = {"tbSearch"};
    QTRY_VERIFY2(HiddenToolbarButtons(search, 1).isEmpty(),
                 qPrintable(HiddenToolbarButtons(search, 1).join(", ")));
  }

  // The Options dialog, opened with its toolbar button, fits a screen of 800 × 600 and lists
  // its pages beside them with every title whole.
  void optionsDialogFitsASmallScreen_data() { toolbarButtonsFitTheWindow_data(); }

  void optionsDialogFitsASmallScreen() {
    QFETCH(QByteArray, locale);
    SetLocale(locale.constData());
    OpenWindow();
    QSize size;
    QStringList titles, cut;
    bool tabsShown = true;
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&, poll] {
      auto *dialog = FWindow->OptionsDialog();
      if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) return;
      poll->stop();
      poll->deleteLater();
      size = dialog->frameGeometry().size();
      auto *pages = dialog->findChild<QTabWidget *>("pc");
      tabsShown = pages->tabBar()->isVisible();
      auto *list = dialog->findChild<QListWidget *>("lbPages");
      for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        titles << item->text();
        if (item->text() != pages->tabText(i).remove('&'))
          cut << item->text() + " (tab: " + pages->tabText(i) + ")";
        if (list->fontMetrics().horizontalAdvance(item->text()) > list->viewport()->width())
          cut << item->text();
      }
      // A page chosen in the list is shown.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                        list->visualItemRect(list->item(5)).center());
      if (pages->currentIndex() != 5) cut << "the list's sixth entry did not show its page";
      QTest::mouseClick(dialog->findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    });
    poll->start(20);
    QWidget *button =
        Child<QToolBar>("tbMain")->widgetForAction(FWindow->findChild<QAction *>("aOptions"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    QTRY_COMPARE(titles.size(), 10);
    QVERIFY(!tabsShown);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    QVERIFY2(size.width() <= 800 && size.height() <= 600,
             qPrintable(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height())));
  }
};

QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
