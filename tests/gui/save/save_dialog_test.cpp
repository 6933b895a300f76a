// Save, Save As and the export dialog in the main window, against the site simulator: every
// output type written and read back by a real reader (the result-set loader; Python's csv,
// configparser, html.parser and json), Append and Selection only, a hostile title in every
// form, Save after opening an old ".twr" file, the catalogue after a save, and a read-only
// target folder, and exports after deleting and black-listing that hold only the rows shown.
// Commands are given with their keys and menu clicks, the dialog worked with mouse clicks.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <memory>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "results/result_set_loader.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/unprivileged_user.h"
#include "testlib/main_window_fixture.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"

using namespace trawler;

namespace {

constexpr int kSearchTimeoutMs = 30000;
const char *const kHostileTitle =
    "<script>alert(\"x\")</script> a;b,\"c\"\r\n[Waymark]\r\nURL=evil";

// Runs a Python reader over a file; its standard output is JSON.
QJsonDocument Python(const QString &script, const QString &file) {
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) {
    qWarning() << python.readAllStandardError();
    return {};
  }
  return QJsonDocument::fromJson(python.readAllStandardOutput());
}

const char *const kReadCsv = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(json.dumps(rows))
)";

const char *const kReadHtml = R"(
import json, sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.tags = []; self.links = []; self.text = []; self.inlink = False
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag == 'a': self.inlink = True; self.links.append([dict(attrs).get('href'), ''])
    def handle_endtag(self, tag):
        if tag == 'a': self.inlink = False
    def handle_data(self, data):
        if self.inlink: self.links[-1][1] += data
p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'tags': p.tags, 'links': p.links}))
)";

const char *const kReadShortcuts = R"(
import configparser, glob, json, os, sys
out = {}
for name in sorted(glob.glob(os.path.join(sys.argv[1], '*.url'))):
    c = configparser.ConfigParser(interpolation=None, strict=True)
    c.optionxform = str
    c.read(name, encoding='utf-8')
    out[os.path.basename(name)] = {s: dict(c[s]) for s in c.sections()}
print(json.dumps(out))
)";

}  // namespace

class SaveDialogTest : public QObject, protected testlib::MainWindowFixture {
  Q_OBJECT

 private:
  bool FDialogShown = false;

  void Search(const QString &query) {
    FWindow->findChild<QComboBox *>("edtQuery")->setEditText(query);
    QTRY_VERIFY(FWindow->Actions().aSearch->isEnabled());
    QTest::keyClick(FWindow.get(), Qt::Key_F9);
    QTRY_COMPARE_WITH_TIMEOUT(FWindow->State(), presenter::SearchState::Idle, kSearchTimeoutMs);
    QVERIFY(List().Count() >= 3);
    FAsker.Asked.clear();
  }

  results::tResultsList &List() const { return *FWindow->Engines().ResultList; }
  QString Path(const QString &name) const { return FProfile->filePath(name); }

  // Clicks an entry of the File menu, opened from the menu bar.
  void ClickFileMenu(QAction *entry) {
    QMenuBar *bar = FWindow->menuBar();
    QMenu *file = FWindow->findChild<QMenu *>("mFile");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(entry).center());
  }

  // The dialog, once shown: clicks the output type's button, runs `more`, then Begin.
  void WhenDialogShown(const char *outputButton, std::function<void(QDialog &)> more = {}) {
    FDialogShown = false;
    FAsker.OnDialogShown = [this, outputButton, more](QDialog &dialog) {
      FDialogShown = true;
      auto *type = dialog.findChild<QRadioButton *>(outputButton);
      QTest::mouseClick(type, Qt::LeftButton, {}, QPoint(8, type->height() / 2));
      if (more) more(dialog);
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
      // An export that failed leaves the dialog open: close it as the user would.
      if (dialog.isVisible())
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    };
  }

  void SaveAs(const char *outputButton, const QString &target,
              std::function<void(QDialog &)> more = {}) {
    FAsker.ExportFile = target;
    FAsker.Folder = target;
    WhenDialogShown(outputButton, std::move(more));
    ClickFileMenu(FWindow->Actions().aSaveAsResults);
    QTRY_VERIFY(FDialogShown);
    FAsker.OnDialogShown = nullptr;
  }

  static void Click(QDialog &dialog, const char *button) {
    auto *radio = dialog.findChild<QRadioButton *>(button);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }

  bool AskedError(const QString &part) const {
    for (const auto &question : FAsker.Asked)
      if (question.kind == ui::Asker::Error && question.text.contains(part)) return true;
    return false;
  }

 private slots:
  void initTestCase() { StartSites(sitesim::DemoSites(3)); }

  void init() {
    FreshProfile();
    WriteSettings([this](settings::tDefaultsList &values) {
      values.ClearListBeforeSearch = true;
      values.EndSearchNotify = false;
      values.AutoCheckLinks = false;
      values.LastSaveDir = ProfileDir();
    });
  }

  void cleanup() { CloseWindow(); }

  void cleanupTestCase() { StopSites(); }

  // Ctrl+S on a set without a file opens the dialog, which proposes the query as the name;
  // the set is written, read back whole, and named in the title and the catalogue.
  void saveWithoutFileGoesThroughTheDialog() {
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("red/fox: now?"));
    QVERIFY(FWindow->Actions().aSaveResults->isEnabled());
    const QString file = Path(QStringLiteral("chosen.twf"));
    FAsker.ExportFile = file;
    WhenDialogShown("rbInternal");
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(FDialogShown);
    QCOMPARE(FAsker.Proposed, Path(QStringLiteral("red_fox_ now_.twf")));
    QVERIFY(FAsker.ProposedOverwritePrompt);
    QVERIFY(QFileInfo::exists(file));
    results::tResultsList back;
    std::string servers, log;
    results::LoadFromFile(back, file.toStdString(), false, servers, log);
    QCOMPARE(back.Count(), List().Count());
    QVERIFY(!servers.empty());
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Saved results: %1]").arg(file));
    QVERIFY(List().Saved());
    QVERIFY(!FWindow->Actions().aSaveResults->isEnabled());

    // Fault mended: a save in place updates the catalogue's facts.
    List().FreeResult(List().Items(0));
    QVERIFY(FWindow->Actions().aSaveResults->isEnabled());
    FDialogShown = false;
    // Without a window manager the closed dialog stays the active window.
    QApplication::setActiveWindow(FWindow.get());
    QTRY_COMPARE(QApplication::activeWindow(), FWindow.get());
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!FDialogShown);  // the set's own file: no dialog
    QVERIFY(List().Saved());
    platform::RegistryStore store(FProfile->path().toStdString());
    results::tUPResultsList catalogue(store);
    catalogue.Load();
    QVERIFY(catalogue.FindItem(file.toStdString()));
    QCOMPARE(catalogue.FindItem(file.toStdString())->Count, back.Count() - 1);
  }

  // Every output type, with a hostile title in the first result, read back by real readers.
  void everyOutputTypeIsReadBack() {
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("trout"));
    results::tUrlResult &first = *List().Items(0);
    first.Title = kHostileTitle;
    const std::string firstUrl = first.MainUrl();
    const int count = List().Count();

    const QString twf = Path(QStringLiteral("all.twf"));
    SaveAs("rbInternal", twf);
    results::tResultsList back;
    std::string servers, log;
    results::LoadFromFile(back, twf.toStdString(), false, servers, log);
    QCOMPARE(back.Count(), count);
    // A title is one line in the result-set file.
    QCOMPARE(QString::fromStdString(back.Items(0)->Title),
             QString::fromUtf8(kHostileTitle).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));

    const QString csv = Path(QStringLiteral("all.csv"));
    SaveAs("rbCsv", csv, [](QDialog &dialog) {
      QVERIFY(!dialog.findChild<QCheckBox *>("cbxPlainText")->isVisible());
      QVERIFY(dialog.findChild<QGroupBox *>("rgOverwrite")->isVisible());
    });
    const QJsonArray rows = Python(kReadCsv, csv).array();
    QCOMPARE(rows.size(), count + 1);
    QCOMPARE(rows[0].toArray()[0].toString(), QStringLiteral("URL"));
    QCOMPARE(rows[1].toArray()[0].toString(), QString::fromStdString(firstUrl));
    QCOMPARE(rows[1].toArray()[1].toString(), QString::fromUtf8(kHostileTitle));

    const QString html = Path(QStringLiteral("all.htm"));
    SaveAs("rbHtml", html, [](QDialog &dialog) {
      QVERIFY(dialog.findChild<QCheckBox *>("cbxPlainText")->isVisible());
      QVERIFY(!dialog.findChild<QGroupBox *>("rgOverwrite")->isVisible());
    });
    const QJsonObject page = Python(kReadHtml, html).object();
    QVERIFY(!page.isEmpty());
    QVERIFY(!page["tags"].toArray().contains(QStringLiteral("script")));
    const QJsonArray links = page["links"].toArray();
    bool found = false;
    for (const QJsonValue &link : links)
      if (link.toArray()[0].toString() == QString::fromStdString(firstUrl)) {
        found = true;
        QVERIFY(link.toArray()[1].toString().contains(QStringLiteral("<script>")));
      }
    QVERIFY(found);

    const QString json = Path(QStringLiteral("all.json"));
    SaveAs("rbJson", json);
    QFile jsonFile(json);
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(jsonFile.readAll()).object();
    QCOMPARE(document["results"].toArray().size(), count);
    QCOMPARE(document["results"].toArray()[0].toObject()["title"].toString(),
             QString::fromUtf8(kHostileTitle));

    const QString folder = Path(QStringLiteral("favorites"));
    QVERIFY(QDir().mkpath(folder));
    SaveAs("rbFavorites", folder);
    const QJsonObject shortcuts = Python(kReadShortcuts, folder).object();
    QCOMPARE(shortcuts.size(), count);
    bool hostile = false;
    for (auto it = shortcuts.begin(); it != shortcuts.end(); ++it) {
      const QJsonObject sections = it.value().toObject();
      QVERIFY(!it.key().contains('/') && !it.key().contains('"') && !it.key().contains('<'));
      if (sections["InternetShortcut"].toObject()["URL"].toString() ==
          QString::fromStdString(firstUrl))
        hostile = true;
      QVERIFY(!sections["InternetShortcut"].toObject()["URL"].toString().contains("evil"));
    }
    QVERIFY(hostile);
    // Only the program's own format names the window after the file.
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Saved results: %1]").arg(twf));
    QVERIFY(FAsker.Asked.size() >= 5);
    QVERIFY(!AskedError(QString()));
  }

  // Fault mended: after the user deleted a row and black-listed a domain, Save As HTML, CSV,
  // JSON and shortcut files wrote the removed results too, and the catalogue counted them.
  // Each writes the rows the view shows, in the view's order; the result-set file keeps every
  // result with its mark and the catalogue counts those not deleted.
  void exportsWriteTheShownRowsAfterDeletingAndBlackListing() {
    WriteSettings([](settings::tDefaultsList &values) { values.DeleteAfterBlack = false; });
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("trout"));
    auto *lvExt = FWindow->findChild<QTableView *>("lvExt");
    QAbstractItemModel *rows = lvExt->model();
    auto urlAt = [rows](int row) { return rows->index(row, 1).data().toString(); };
    // The user scrolls to the row and clicks it.
    auto clickRow = [lvExt](int row) {
      lvExt->scrollTo(lvExt->model()->index(row, 1));
      QTest::mouseClick(lvExt->viewport(), Qt::LeftButton, {},
                        lvExt->visualRect(lvExt->model()->index(row, 1)).center());
    };
    auto shownUrls = [&] {
      QStringList urls;
      for (int row = 0; row < rows->rowCount(); ++row) urls.append(urlAt(row));
      return urls;
    };
    // Pages only one site lists lie under that site's own domain.
    int blackRow = -1;
    for (int row = 0; row < rows->rowCount() && blackRow < 0; ++row)
      if (urlAt(row).contains(QStringLiteral(".s02.example/"))) blackRow = row;
    QVERIFY(blackRow >= 0);
    const int deleteRow = blackRow == 0 ? 1 : 0;
    const QString deletedUrl = urlAt(deleteRow);
    QVERIFY(!deletedUrl.contains(QStringLiteral(".s02.example/")));

    clickRow(deleteRow);
    QTest::keyClick(lvExt, Qt::Key_Delete);
    QTRY_COMPARE(List().DeletedCount(), 1);
    QVERIFY(!shownUrls().contains(deletedUrl));

    for (int row = 0; row < rows->rowCount(); ++row)
      if (urlAt(row).contains(QStringLiteral(".s02.example/"))) blackRow = row;
    clickRow(blackRow);
    QTest::mouseClick(FWindow->windowHandle(), Qt::RightButton, {},
                      lvExt->viewport()->mapTo(
                          FWindow.get(), lvExt->visualRect(rows->index(blackRow, 1)).center()));
    QMenu *menu = FWindow->View()->ItemMenu();
    QTRY_VERIFY(menu->isVisible());
    QMenu *temporary = menu->findChild<QMenu *>(QStringLiteral("nAddBLT"));
    QVERIFY(temporary);
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(temporary->menuAction()).center());
    QTRY_VERIFY(temporary->isVisible());
    QAction *mask = nullptr;
    for (QAction *entry : temporary->actions())
      if (entry->text().endsWith(QStringLiteral(" *.s02.example"))) mask = entry;
    QVERIFY(mask);
    QTest::mouseClick(temporary, Qt::LeftButton, {}, temporary->actionGeometry(mask).center());
    QTRY_VERIFY(!menu->isVisible());
    Activate();
    QVERIFY(List().FindBlackItem("*.s02.example", true) != nullptr);
    QVERIFY(List().DeletedCount() > 2);

    // The user sorts the rows by title: the view's order is no longer the list's.
    QHeaderView *header = lvExt->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    const QStringList shown = shownUrls();
    QStringList listOrder;
    for (int i = 0; i < List().Count(); ++i)
      if (!List().Items(i)->Deleted())
        listOrder.append(QString::fromStdString(List().Items(i)->MainUrl()));
    QCOMPARE(shown.size(), listOrder.size());
    QVERIFY(shown != listOrder);
    QVERIFY(shown.size() < List().Count());
    for (const QString &url : shown) QVERIFY(!url.contains(QStringLiteral(".s02.example/")));

    auto allScope = [](QDialog &dialog) { Click(dialog, "rbAllScope"); };
    const QString html = Path(QStringLiteral("shown.htm"));
    SaveAs("rbHtml", html, allScope);
    QStringList written;
    for (const QJsonValue &link : Python(kReadHtml, html).object()["links"].toArray())
      if (link.toArray()[1].toString() != QStringLiteral("Trawler"))
        written.append(link.toArray()[0].toString());
    QCOMPARE(written, shown);

    const QString csv = Path(QStringLiteral("shown.csv"));
    SaveAs("rbCsv", csv, allScope);
    written.clear();
    const QJsonArray csvRows = Python(kReadCsv, csv).array();
    for (qsizetype i = 1; i < csvRows.size(); ++i)
      written.append(csvRows[i].toArray()[0].toString());
    QCOMPARE(written, shown);

    const QString json = Path(QStringLiteral("shown.json"));
    SaveAs("rbJson", json, allScope);
    QFile jsonFile(json);
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    written.clear();
    for (const QJsonValue &result :
         QJsonDocument::fromJson(jsonFile.readAll()).object()["results"].toArray())
      written.append(result.toObject()["url"].toString());
    QCOMPARE(written, shown);

    const QString folder = Path(QStringLiteral("favorites"));
    QVERIFY(QDir().mkpath(folder));
    SaveAs("rbFavorites", folder, allScope);
    written.clear();
    const QJsonObject shortcuts = Python(kReadShortcuts, folder).object();
    for (auto it = shortcuts.begin(); it != shortcuts.end(); ++it)
      written.append(it.value().toObject()["InternetShortcut"].toObject()["URL"].toString());
    written.sort();
    QStringList shownSorted = shown;
    shownSorted.sort();
    QCOMPARE(written, shownSorted);

    const QString twf = Path(QStringLiteral("shown.twf"));
    SaveAs("rbInternal", twf, allScope);
    results::tResultsList back;
    std::string servers, log;
    results::LoadFromFile(back, twf.toStdString(), false, servers, log);
    QCOMPARE(back.Count(), List().Count());
    QCOMPARE(back.DeletedCount(), List().DeletedCount());
    platform::RegistryStore store(FProfile->path().toStdString());
    results::tUPResultsList catalogue(store);
    catalogue.Load();
    QVERIFY(catalogue.FindItem(twf.toStdString()));
    QCOMPARE(catalogue.FindItem(twf.toStdString())->Count, static_cast<int>(shown.size()));
    QVERIFY(!AskedError(QString()));
  }

  // Selection only is offered only with selected rows; Append adds to an existing set and
  // makes a missing one.
  void selectionOnlyAndAppend() {
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("trout"));
    bool offered = true;
    const QString none = Path(QStringLiteral("none.twf"));
    SaveAs("rbInternal", none, [&offered](QDialog &dialog) {
      offered = dialog.findChild<QGroupBox *>("rgSelection")->isEnabled();
    });
    QVERIFY(!offered);

    auto *lvExt = FWindow->findChild<QTableView *>("lvExt");
    lvExt->setFocus();
    QTest::mouseClick(lvExt->viewport(), Qt::LeftButton, {},
                      lvExt->visualRect(lvExt->model()->index(0, 1)).center());
    QTest::mouseClick(lvExt->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lvExt->visualRect(lvExt->model()->index(2, 1)).center());
    const QString part = Path(QStringLiteral("part.twf"));
    SaveAs("rbInternal", part, [](QDialog &dialog) {
      QVERIFY(dialog.findChild<QGroupBox *>("rgSelection")->isEnabled());
      Click(dialog, "rbSelectionOnly");
    });
    results::tResultsList back;
    std::string servers, log;
    results::LoadFromFile(back, part.toStdString(), false, servers, log);
    QCOMPARE(back.Count(), 2);
    // The set stays with its own file: a part of it is no save of the set.
    QCOMPARE(QString::fromStdString(List().FileName), none);
    QCOMPARE(FWindow->windowTitle(), QStringLiteral("Trawler [Saved results: %1]").arg(none));

    const QString missing = Path(QStringLiteral("added.twf"));
    SaveAs("rbInternal", part, [](QDialog &dialog) {
      Click(dialog, "rbAllScope");
      Click(dialog, "rbAppend");
    });
    SaveAs("rbInternal", missing, [](QDialog &dialog) {
      Click(dialog, "rbAllScope");
      Click(dialog, "rbAppend");
    });
    results::tResultsList appended, made;
    results::LoadFromFile(appended, part.toStdString(), false, servers, log);
    results::LoadFromFile(made, missing.toStdString(), false, servers, log);
    QCOMPARE(appended.Count(), List().Count());  // the two already there are not doubled
    QCOMPARE(made.Count(), List().Count());
    QVERIFY(!AskedError(QString()));
  }

  // Fault mended: after an old ".twr" file, Save does not overwrite the ".twf" of the same
  // name without a word; it asks like Save As, proposing that name with an overwrite prompt.
  void saveAfterOldFileAsksInsteadOfOverwriting() {
    const QString old = Path(QStringLiteral("x.twr"));
    const QString twf = Path(QStringLiteral("x.twf"));
    QFile oldFile(old);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("10\r\n\r\nold fox\r\n0\r\n\r\n\r\n#%Old page\r\n%0http://old.lan/\r\n%1s1\r\n");
    oldFile.close();
    QFile other(twf);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("another set");
    other.close();

    OpenWindow({}, Shown::Active);
    FWindow->LoadResultSet(old.toStdString());
    QCOMPARE(List().Count(), 1);
    List().Items(0)->Title = "Changed";
    List().ResultsChanged();
    FAsker.ExportFile.clear();  // the user cancels the file dialog
    WhenDialogShown("rbInternal");
    QTest::keyClick(FWindow.get(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(FDialogShown);
    QCOMPARE(FAsker.Proposed, twf);
    QVERIFY(FAsker.ProposedOverwritePrompt);
    QFile kept(twf);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("another set"));
  }

  // Fault mended: a save into a folder that cannot be written leaves the previous file, the
  // list's file and its saved state as they were, and says why.
  void readOnlyFolderKeepsEverything() {
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("trout"));
    const QString locked = Path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    const QString file = locked + QStringLiteral("/old.twf");
    QFile previous(file);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();
    ::chmod(FProfile->path().toLocal8Bit().constData(), 0755);
    ::chmod(locked.toLocal8Bit().constData(), 0555);
    const std::string fileBefore = List().FileName;

    FAsker.ExportFile = file;
    FDialogShown = false;
    bool ok = true;
    FAsker.OnDialogShown = [this, &ok](QDialog &dialog) {
      FDialogShown = true;
      {
        AsUnprivilegedUser user;
        ok = user.Ok();
        QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
      }
      QVERIFY(dialog.isVisible());  // the dialog stays for another try
      QTest::mouseClick(dialog.findChild<QPushButton *>("btnClose"), Qt::LeftButton);
    };
    ClickFileMenu(FWindow->Actions().aSaveAsResults);
    QTRY_VERIFY(FDialogShown);
    ::chmod(locked.toLocal8Bit().constData(), 0755);
    QVERIFY(ok);
    QVERIFY(AskedError(QStringLiteral("Can't delete the existing file \"%1\"").arg(file)));
    QVERIFY(AskedError(QStringLiteral("Permission denied")));
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), QByteArray("previous"));
    QCOMPARE(List().FileName, fileBefore);
    QVERIFY(!List().Saved());
    QVERIFY(FWindow->Actions().aSaveResults->isEnabled());
  }

  // Yes to "save first?" opens the dialog with Cancel shown: Cancel abandons the new search.
  void cancelInTheDialogAbandonsTheStepThatAsked() {
    WriteSettings([](settings::tDefaultsList &values) { values.SaveAtClose = true; });
    OpenWindow({}, Shown::Active);
    Search(QStringLiteral("trout"));
    const int count = List().Count();
    FAsker.Answers = {QMessageBox::Yes};
    bool cancelShown = false;
    FDialogShown = false;
    FAsker.OnDialogShown = [&](QDialog &dialog) {
      FDialogShown = true;
      auto *cancel = dialog.findChild<QPushButton *>("btnCancel1");
      cancelShown = cancel->isVisible();
      QTest::mouseClick(cancel, Qt::LeftButton);
    };
    QTest::keyClick(FWindow.get(), Qt::Key_N, Qt::ControlModifier);  // New Search
    QTRY_VERIFY(FDialogShown);
    QVERIFY(cancelShown);
    QCOMPARE(List().Count(), count);  // nothing was cleared
  }

  // The settings go to a REGEDIT4 file named by the date and come back from it; a file
  // that names a key outside the program's own is refused and changes nothing.
  void settingsExportAndImport() {
    OpenWindow({}, Shown::Active);
    QMenu *services = FWindow->findChild<QMenu *>("mServices");
    auto clickServices = [&](QAction *entry) {
      QMenuBar *bar = FWindow->menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {},
                        bar->actionGeometry(services->menuAction()).center());
      QTRY_VERIFY(services->isVisible());
      QTest::mouseClick(services, Qt::LeftButton, {}, services->actionGeometry(entry).center());
      Activate();
    };
    const QString file = Path(QStringLiteral("mine"));
    FAsker.ExportFile = file;
    FWindow->Settings().LastSaveDir = "/exported/folder";
    clickServices(FWindow->Actions().aSaveSettings);
    QVERIFY(QRegularExpression(QStringLiteral("/settings/\\d{4}-\\d{2}-\\d{2}\\.reg$"))
                .match(FAsker.Proposed)
                .hasMatch());
    QFile written(file + QStringLiteral(".reg"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(
        written.readAll().startsWith("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Oxbow\\Trawler]"));
    QCOMPARE(FAsker.Asked.back().kind, ui::Asker::Information);
    QVERIFY(FAsker.Asked.back().text.contains(file + QStringLiteral(".reg")));

    FWindow->Settings().LastSaveDir = "/changed/since";
    FAsker.OpenFile = file + QStringLiteral(".reg");
    clickServices(FWindow->Actions().aImportSettings);
    QCOMPARE(FAsker.Asked.back().kind, ui::Asker::Information);
    QCOMPARE(FWindow->Settings().LastSaveDir, std::string("/exported/folder"));

    QFile foreign(Path(QStringLiteral("foreign.reg")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write(
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Oxbow\\Trawler\\Defaults]\r\n"
        "\"LastSaveDir\"=\"/from/foreign\"\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n"
        "\"x\"=\"y\"\r\n");
    foreign.close();
    FAsker.OpenFile = foreign.fileName();
    clickServices(FWindow->Actions().aImportSettings);
    QCOMPARE(FAsker.Asked.back().kind, ui::Asker::Error);
    QVERIFY(FAsker.Asked.back().text.contains(QStringLiteral("is not one of Trawler's")));
    QCOMPARE(FWindow->Settings().LastSaveDir, std::string("/exported/folder"));
  }
};

QTEST_MAIN(SaveDialogTest)
#include "save_dialog_test.moc"
