// Result sets in the main window: saving through the unsaved-results question, opening a
// set again from the Open drop-down's recent files, the rules of that list, the catalogue
// and the command line filling it at the next start, and a file that is no result set.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "presenter/main/engine_rows.h"
#include "presenter/main/search_log.h"
#include "results/result_set_file.h"
#include "results/result_set_open.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "results/url_result.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/asker.h"
#include "ui/main/instance_name.h"
#include "ui/main/load_progress.h"
#include "ui/main/main_window.h"
#include "ui/platform/single_instance.h"
#include "ui/result_view/result_view.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;
// The drop-down's fixed entries: Open, a separator, Manage results.
constexpr int kFixed = 3;

struct Snapshot {
  std::set<std::string> Urls;
  std::vector<presenter::EngineRow> Rows;
  std::vector<std::string> Log;
};

bool SameRows(const std::vector<presenter::EngineRow> &a,
              const std::vector<presenter::EngineRow> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].Caption != b[i].Caption || a[i].State != b[i].State ||
        a[i].Received != b[i].Received || a[i].Total != b[i].Total ||
        a[i].Transferred != b[i].Transferred || a[i].Picture != b[i].Picture)
      return false;
  return true;
}

}  // namespace

class RecentFilesTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:

  void OpenWindow(const std::string &openFile = {}) {
    ui::MainWindowOptions options;
    options.OpenFile = openFile;
    MainWindowFixture::OpenWindow(options);
  }

  void Search(const QString &query) {
    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(query);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    FWindow->Actions().aSearch->trigger();
    QCOMPARE(FWindow->State(), presenter::SearchState::Searching);
    // No result set is opened while a search adds to the results.
    QVERIFY(!FWindow->Actions().aLoadResult->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    QVERIFY(FWindow->Actions().aLoadResult->isEnabled());
    QVERIFY(FWindow->Engines().ResultList->Count() > 0);
    FAsker.Asked.clear();  // the end-of-search notice
  }

  Snapshot Take() const {
    Snapshot shot;
    const results::tResultsList &list = *FWindow->Engines().ResultList;
    for (int i = 0; i < list.Count(); ++i) shot.Urls.insert(list.Items(i)->MainUrl());
    shot.Rows = FWindow->EngineRowList();
    shot.Log = FWindow->Log().Lines();
    return shot;
  }

  // Saves the unsaved results through New Search's question, answering Yes.
  QString SaveThroughPrompt(const QString &name) {
    FAsker.Answers = {QMessageBox::Yes};
    FAsker.ExportFile = FProfile->filePath(name);
    // The export dialog opens (the set has no file yet): Begin, with its first output type,
    // the program's own format.
    FAsker.OnDialogShown = [](QDialog &dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    };
    FWindow->Actions().aReset->trigger();
    FAsker.Asked.clear();
    return FProfile->filePath(name + QStringLiteral(".twf"));
  }

  QMenu *Mru() const { return FWindow->findChild<QMenu *>("pmMRU"); }

  // The drop-down's recent entries, as the files they open.
  QStringList MenuFiles() const {
    QStringList files;
    for (QAction *entry : Mru()->actions())
      if (!entry->data().toString().isEmpty()) files << entry->data().toString();
    return files;
  }

  QString Title(const QString &file) const {
    return QStringLiteral("Trawler [Saved results: %1]").arg(file);
  }

  bool AskedError(const QString &text) const {
    for (const auto &question : FAsker.Asked)
      if (question.kind == ui::Asker::Error && question.text == text) return true;
    return false;
  }

 private slots:
  void initTestCase() { StartSites(sitesim::DemoSites(3)); }

  void init() {
    FreshProfile();
    WriteSettings([](settings::tDefaultsList &s) {
      s.ClearListBeforeSearch = true;
      s.SaveAtClose = true;
      s.EndSearchNotify = false;
      s.AutoCheckLinks = false;  // the results point nowhere; checks would only slow the tests
    });
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  void savedSetComesBackFromTheRecentFiles() {
    OpenWindow();
    // Open and Manage results alone until a file was used.
    QCOMPARE(Mru()->actions().size(), kFixed);
    QCOMPARE(Mru()->actions().front(), FWindow->Actions().aLoadResult);
    QCOMPARE(Mru()->actions().back(), FWindow->Actions().aManageResults);
    Search(QStringLiteral("trout"));
    const Snapshot before = Take();
    QVERIFY(!before.Rows.empty());
    QVERIFY(!before.Log.empty());

    const QString file = SaveThroughPrompt(QStringLiteral("trout"));
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(FWindow->Engines().ResultList->Count(), 0);
    QCOMPARE(static_cast<int>(FWindow->EngineRowList().size()), 0);
    QCOMPARE(MenuFiles(), QStringList{file});
    QVERIFY(Mru()->actions().at(kFixed)->isSeparator());
    QCOMPARE(FWindow->Settings().LastSaveDir, FProfile->path().toStdString());

    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(QStringLiteral("salmon"));
    Mru()->actions().at(kFixed + 1)->trigger();
    const Snapshot after = Take();
    QCOMPARE(after.Urls, before.Urls);
    QCOMPARE(FWindow->View()->RowCount(), static_cast<int>(before.Urls.size()));
    QVERIFY(SameRows(after.Rows, before.Rows));
    QCOMPARE(after.Log, before.Log);
    QCOMPARE(FWindow->windowTitle(), Title(file));
    QCOMPARE(FWindow->findChild<QComboBox *>("edtQuery")->currentText(), QStringLiteral("trout"));
    QVERIFY(FAsker.Asked.empty());  // the results were saved: nothing to ask
    QVERIFY(FWindow->Actions().aRefresh->isEnabled());

    // Opening the same file again, and under a name differing in letter case only, keeps
    // one entry on top.
    FWindow->LoadResultSet(file.toStdString());
    QCOMPARE(MenuFiles(), QStringList{file});
    const QString other = FProfile->filePath(QStringLiteral("other.twf"));
    QVERIFY(QFile::copy(file, other));
    FWindow->LoadResultSet(other.toStdString());
    QCOMPARE(MenuFiles(), (QStringList{other, file}));
    const QString upper = FProfile->filePath(QStringLiteral("TROUT.TWF"));
    QVERIFY(QFile::copy(file, upper));
    FWindow->LoadResultSet(upper.toStdString());
    QCOMPARE(MenuFiles(), (QStringList{file, other}));
    QCOMPARE(FWindow->windowTitle(), Title(upper));
  }

  void catalogueAndCommandLineFillTheListAtStart() {
    OpenWindow();
    Search(QStringLiteral("trout"));
    const Snapshot before = Take();
    const QString first = SaveThroughPrompt(QStringLiteral("first"));
    Search(QStringLiteral("perch"));
    const QString second = SaveThroughPrompt(QStringLiteral("second"));
    QCOMPARE(MenuFiles(), (QStringList{second, first}));
    FWindow.reset();

    // The next start reads the recent files from the catalogue and opens its argument.
    OpenWindow(first.toStdString());
    QTRY_COMPARE(FWindow->windowTitle(), Title(first));
    QCOMPARE(Take().Urls, before.Urls);
    QCOMPARE(MenuFiles(), (QStringList{first, second}));

    // The Open command takes the file the user picks.
    FAsker.OpenFile = second;
    FWindow->Actions().aLoadResult->trigger();
    QCOMPARE(FWindow->windowTitle(), Title(second));
    QCOMPARE(MenuFiles(), (QStringList{second, first}));
  }

  void noRecentFilesWhenTheirNumberIsZero() {
    WriteSettings([](settings::tDefaultsList &s) { s.MRUHitsCount = 0; });
    OpenWindow();
    Search(QStringLiteral("trout"));
    const QString file = SaveThroughPrompt(QStringLiteral("trout"));
    QVERIFY(QFileInfo::exists(file));
    FWindow->LoadResultSet(file.toStdString());
    QCOMPARE(FWindow->windowTitle(), Title(file));
    QCOMPARE(Mru()->actions().size(), kFixed);
    QVERIFY(FWindow->RecentFiles().empty());
  }

  void fileThatIsNoResultSetLeavesAllAsItWas() {
    OpenWindow();
    Search(QStringLiteral("trout"));
    const QString saved = SaveThroughPrompt(QStringLiteral("trout"));
    Search(QStringLiteral("perch"));
    const Snapshot before = Take();
    const QString title = FWindow->windowTitle();
    const QString bad = FProfile->filePath(QStringLiteral("notes.twf"));
    QFile notes(bad);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("just some notes\n");
    notes.close();

    FAsker.Answers = {QMessageBox::No};  // keep the unsaved results unsaved
    FWindow->LoadResultSet(bad.toStdString());
    // The reader's words inside a sentence that names the file and what failed.
    QVERIFY(AskedError(
        QStringLiteral("The results could not be read from \"%1\": Bad file format").arg(bad)));
    const Snapshot after = Take();
    QCOMPARE(after.Urls, before.Urls);
    QVERIFY(SameRows(after.Rows, before.Rows));
    QCOMPARE(after.Log, before.Log);
    QCOMPARE(FWindow->windowTitle(), title);
    QCOMPARE(MenuFiles(), QStringList{saved});
    QVERIFY(FWindow->Actions().aLoadResult->isEnabled());
  }

  // A large set shows its progress with Cancel. Cancelling - by Escape or by the button -
  // leaves the results, the Engines rows, the log and the title as they were, says that
  // nothing was loaded and records no recent file; the same file then loads whole.
  void cancelledLoadLeavesTheResultsAsTheyWere() {
    const QString big = FProfile->filePath(QStringLiteral("big.twf"));
    constexpr int kBigResults = 6000;  // some 2 MB: over the size that shows the progress
    {
      results::tResultsList set;
      for (int i = 0; i < kBigResults; ++i) {
        results::tUrlResult &r = set.CreateResult();
        r.AddUrl("http://big.lan/page/" + std::to_string(i));
        r.Title = "A page of the large set, number " + std::to_string(i);
        r.Description = std::string(200, 'd');
        r.Engines = {"k:e"};
        r.ApplyFilter();
      }
      results::SaveToFile(set, big.toStdString(), "", true, false, false, "");
    }
    OpenWindow();
    Search(QStringLiteral("trout"));
    const Snapshot before = Take();
    const QString title = FWindow->windowTitle();
    const int rows = FWindow->View()->RowCount();

    const struct {
      const char *name;
      bool escape;  // else the Cancel button
    } cases[] = {{"Escape", true}, {"Cancel button", false}};
    for (const auto &c : cases) {
      bool pressed = false;
      std::function<void()> press = [&] {
        auto *dialog = FWindow->findChild<QDialog *>(QStringLiteral("frmLoadProgress"));
        if (!dialog || !dialog->isVisible()) {
          QTimer::singleShot(1, FWindow.get(), press);
          return;
        }
        if (c.escape)
          QTest::keyClick(dialog, Qt::Key_Escape);
        else
          QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")),
                            Qt::LeftButton);
        pressed = true;
      };
      QTimer::singleShot(0, FWindow.get(), press);
      FAsker.Answers = {QMessageBox::No};  // keep the unsaved results unsaved
      FWindow->LoadResultSet(big.toStdString());
      QVERIFY2(pressed, c.name);
      FAsker.Asked.clear();
      const Snapshot after = Take();
      QVERIFY2(after.Urls == before.Urls, c.name);
      QVERIFY(SameRows(after.Rows, before.Rows));
      QCOMPARE(after.Log, before.Log);
      QCOMPARE(FWindow->View()->RowCount(), rows);
      QCOMPARE(FWindow->windowTitle(), title);
      QCOMPARE(FWindow->findChild<QLabel *>(QStringLiteral("sbHint"))->text(),
               QStringLiteral("Nothing was loaded: opening %1 was cancelled.").arg(big));
      QVERIFY(MenuFiles().isEmpty());
      QVERIFY(FWindow->Actions().aLoadResult->isEnabled());
      QVERIFY(!FWindow->findChild<QDialog *>(QStringLiteral("frmLoadProgress")));
    }

    bool shown = false;
    std::function<void()> watch = [&] {
      auto *dialog = FWindow->findChild<QDialog *>(QStringLiteral("frmLoadProgress"));
      if (dialog && dialog->isVisible())
        shown = true;
      else
        QTimer::singleShot(1, FWindow.get(), watch);
    };
    QTimer::singleShot(0, FWindow.get(), watch);
    FAsker.Answers = {QMessageBox::No};
    FWindow->LoadResultSet(big.toStdString());
    QVERIFY(shown);
    QCOMPARE(FWindow->Engines().ResultList->Count(), kBigResults);
    QCOMPARE(FWindow->View()->RowCount(), kBigResults);
    QCOMPARE(FWindow->windowTitle(), Title(big));
    QCOMPARE(FWindow->findChild<QLabel *>(QStringLiteral("sbHint"))->text(), QString());
  }

  // Cancelled while the results are read: the load ends there, and its closing progress,
  // raised as it unwinds, does not throw a second time.
  void cancelWhileReadingResultsEndsTheLoadOnce() {
    results::tResultsList set;
    for (int i = 0; i < 50; ++i) {
      results::tUrlResult &r = set.CreateResult();
      r.AddUrl("http://c.lan/" + std::to_string(i));
      r.Title = "T" + std::to_string(i);
      r.ApplyFilter();
    }
    const QString file = FProfile->filePath(QStringLiteral("c.twf"));
    results::SaveToFile(set, file.toStdString(), "", true, false, false, "");
    const results::ResultSetSource source(file.toStdString());

    ui::TfrmLoadProgress progress;
    progress.Start(QStringLiteral("c.twf"));
    results::tResultsList loading;
    int calls = 0;
    const event::Subscription reading =
        loading.OnLoadProgress.Subscribe([&](results::tResultsList &, int position, int maximum) {
          ++calls;
          if (position == 10) progress.reject();
          progress.Step(position, maximum, 500, 1000);
        });
    bool cancelled = false;
    try {
      source.LoadInto(loading, false);
    } catch (const ui::LoadCancelled &) {
      cancelled = true;
    }
    QVERIFY(cancelled);
    QCOMPARE(loading.Count(), 10);  // the loading list, thrown away by the window
    QCOMPARE(calls, 12);            // results 0 to 10, then the closing (0, 1)
  }

  // An older ".twr" set: its results and search come back; a category the sites do not
  // know becomes the root category.
  void oldFileOpensWithItsSearch() {
    OpenWindow();
    const QString file = FProfile->filePath(QStringLiteral("old.twr"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(
        "nosuchcategory\r\nunused\r\nmy words\r\n2\r\nunused\r\nunused\r\n"
        "#%First\r\n%0http://a.lan/main\r\n%4 0\r\n"
        "#%Second\r\n%0http://b.lan/\r\n");
    old.close();
    FWindow->LoadResultSet(file.toStdString());
    QVERIFY(FAsker.Asked.empty());
    QCOMPARE(Take().Urls, (std::set<std::string>{"http://a.lan/main", "http://b.lan/"}));
    QCOMPARE(FWindow->findChild<QComboBox *>("edtQuery")->currentText(),
             QStringLiteral("my words"));
    QCOMPARE(FWindow->findChild<QComboBox *>("cbxMatchMode")->currentIndex(), 2);
    QCOMPARE(FWindow->Settings().Category, std::string("0"));
    QCOMPARE(FWindow->windowTitle(), Title(file));
    QCOMPARE(MenuFiles(), QStringList{file});
    QVERIFY(FWindow->Log().Lines().empty());
  }

  // A second copy started with a file hands it to the first, which opens it (and so
  // records it in the catalogue the two share).
  void secondCopyHandsItsFileToTheFirst() {
    WriteSettings([](settings::tDefaultsList &s) { s.OneInstance = true; });
    const QString file = FProfile->filePath(QStringLiteral("pike.twf"));
    results::tResultsList set;
    set.Keywords = "pike";
    results::SaveToFile(set, file.toStdString(), "Search done", true, false, false,
                        "3#1#1#1#Done#Site");
    const QStringList args{"--profile", FProfile->path(), "--sites", FSitesDir.path()};
    QProcess first, second;
    first.start(TRAWLER_GUI_PATH, args);
    QVERIFY(first.waitForStarted());
    ui::SingleInstance probe(ui::InstanceName(FProfile->path()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(probe.ServerPath()), 15000);
    second.start(TRAWLER_GUI_PATH, args + QStringList{file});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    const auto recent = [&] {
      platform::RegistryStore store(FProfile->path().toStdString());
      results::tUPResultsList catalogue(store);
      catalogue.Key = "\\software\\oxbow\\trawler\\mru";
      catalogue.LoadMru();
      return catalogue.Mru();
    };
    QTRY_COMPARE_WITH_TIMEOUT(recent(), std::vector<std::string>{file.toStdString()}, 15000);
    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(15000));
  }
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
