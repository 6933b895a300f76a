// The update wizard against a signed update list served by nginx on this machine: its pages
// and buttons, a run that installs two updates, Cancel before and during a run, the reason
// shown for a list that is not trusted, and the whole road from the main window's Check For
// New Version command to the new site in the site list and the new pack in the language list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/engine_list.h"
#include "platform/registry.h"
#include "support/lang/language.h"
#include "support/settings/defaults_list.h"
#include "support/update/sha256.h"
#include "support/update/update_keys.h"
#include "support/update/updates.h"
#include "testlib/server_process.h"
#include "testlib/update_site.h"
#include "testlib/window_context.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/update/update_wizard.h"

using namespace trawler;
namespace fs = std::filesystem;

namespace {

constexpr int kRunTimeoutMs = 30000;
const char *kSitesAction = "DOWNLOAD#UNPACK(%program_directory%\\sites\\)#RELOAD_SITES";

std::string Site(const std::string &id, const std::string &caption) {
  return "general\n{\nid=" + id + "\n}\nsites\n{\nsite\n{\ncaption=" + caption + "\n}\n}\n";
}

// Every file below `root` with its content, hashed.
std::string TreeHash(const fs::path &root) {
  std::vector<std::string> lines;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it)
    lines.push_back(fs::relative(it->path(), root).string() + "|" +
                    (it->is_regular_file()
                         ? update::Sha256Hex(testsupport::ReadTextFile(it->path().string()))
                         : std::string("dir")));
  std::sort(lines.begin(), lines.end());
  std::string all;
  for (const auto &line : lines) all += line + "\n";
  return update::Sha256Hex(all);
}

}  // namespace

class UpdateWizardTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testsupport::UpdateSite> FSite;
  std::unique_ptr<QTemporaryDir> FRoot;
  fs::path FData, FTemp;
  std::unique_ptr<ui::QtEventLoop> FLoop;
  std::unique_ptr<update::tUpdates> FUpdates;
  std::unique_ptr<ui::TfrmUpdate> FWizard;
  ui::ScriptedAsker FAsker;

  template <typename T>
  T *Child(QWidget *window, const char *name) {
    T *child = window->findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }

  // The descriptor: a site update (required) and a language pack, as two updates.
  void PublishTwoUpdates(const std::string &sitesPath = "/sites.zip",
                         const std::string &siteFile = Site("fresh", "Fresh site")) {
    FSite->AddZip("sites.zip", {{"fresh.sdf", siteFile}});
    FSite->AddZip("deutsch.zip", {{"deutsch/.description", "<caption>Deutsch</caption>"},
                                  {"deutsch/messages", "0=Fehler\n"}});
    std::string sites = FSite->UpdateElement("SITES:FRESH", "Web sites", "sites.zip", kSitesAction);
    sites.insert(sites.find("<checkby>"), "<required>true</required>");
    if (sitesPath != "/sites.zip") {
      const std::string plain = FSite->Url("/sites.zip");
      sites.replace(sites.find(plain), plain.size(), FSite->Url(sitesPath));
    }
    FSite->Publish(
        "<main><general><date>01 Jan 2030</date><message><0>New sites for you</0></message>"
        "</general><updates>" +
        sites +
        FSite->UpdateElement("LANGUAGES:DEUTSCH", "German language", "deutsch.zip",
                             "DOWNLOAD#UNPACK(%program_directory%\\languages\\)#RELOAD_LANGUAGES") +
        "</updates></main>");
  }

  void Check() {
    FUpdates = std::make_unique<update::tUpdates>(*FLoop);
    FUpdates->UpdateUrls = {FSite->Url("/twlver.xml")};
    FUpdates->TrustedKeys = {FSite->Key().Public};
    bool done = false;
    FUpdates->OnCheck = [&done] { done = true; };
    FUpdates->CheckForUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(done, kRunTimeoutMs);
  }

  void OpenWizard() {
    FWizard = std::make_unique<ui::TfrmUpdate>(*FLoop, *FUpdates);
    ui::UpdateWizardOptions o;
    o.ProgramVersion = "1.0";
    o.TempDirectory = FTemp;
    o.ProgramDirectory = FData;
    o.Questions = &FAsker;
    FWizard->Prepare(o);
    FWizard->show();
    FWizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWizard.get()));
  }

  QWidget *Button(const char *name) { return Child<QPushButton>(FWizard.get(), name); }
  int Page() { return Child<QStackedWidget>(FWizard.get(), "nb")->currentIndex(); }
  void Click(const char *name) {
    QVERIFY2(Button(name)->isEnabled(), name);
    QTest::mouseClick(Button(name), Qt::LeftButton);
  }

 private slots:
  void init() {
    FSite = std::make_unique<testsupport::UpdateSite>();
    FRoot = std::make_unique<QTemporaryDir>();
    FData = fs::path(FRoot->path().toStdString()) / "data";
    FTemp = fs::path(FRoot->path().toStdString()) / "tmp";
    fs::create_directories(FData / "sites");
    fs::create_directories(FTemp);
    std::ofstream(FData / "sites" / "old.sdf") << Site("old", "Old site");
    FLoop = std::make_unique<ui::QtEventLoop>();
  }

  void cleanup() {
    FWizard.reset();
    FUpdates.reset();
    FLoop.reset();
    FSite.reset();
    FRoot.reset();
  }

  void pagesListTickAndInstallTwoUpdates() {
    PublishTwoUpdates();
    Check();
    QVERIFY(FUpdates->Success());
    OpenWizard();
    // Start page: the maker's message; no way back.
    QCOMPARE(Page(), 0);
    QCOMPARE(Child<QPlainTextEdit>(FWizard.get(), "mMessage")->toPlainText(),
             QStringLiteral("New sites for you"));
    QVERIFY(!Button("btnPrev")->isEnabled());
    Click("btnNext");
    // List page: both updates with their sizes; the required one ticked.
    QCOMPARE(Page(), 1);
    auto *list = Child<QTreeWidget>(FWizard.get(), "lvUpdates");
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Web sites"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("German language"));
    QVERIFY(list->topLevelItem(0)->text(3).endsWith(QStringLiteral(" B")));
    QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Checked);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(list->topLevelItem(1)->toolTip(0), QStringLiteral("About German language"));
    QCOMPARE(Child<QComboBox>(FWizard.get(), "cbxUrls")->currentText(),
             QString::fromStdString(FSite->Url("/sites.zip")));
    // Tick the second with the keyboard.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentItem(), list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
    Click("btnNext");
    // Progress page: Start runs both.
    QCOMPARE(Page(), 2);
    QVERIFY(!Button("btnNext")->isEnabled());
    Click("btnStart");
    QVERIFY(!Button("btnFinish")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!FWizard->Running(), kRunTimeoutMs);
    QVERIFY(Button("btnFinish")->isEnabled());
    QCOMPARE(Page(), 2);  // no errors: no error page
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(list->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt(),
               int(update::ItemState::Done));
      QCOMPARE(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    QCOMPARE(Child<QProgressBar>(FWizard.get(), "pb2")->value(), 2);
    QVERIFY(fs::exists(FData / "sites" / "fresh.sdf"));
    QVERIFY(fs::exists(FData / "languages" / "deutsch" / "messages"));
    QVERIFY(FWizard->ReloadSites() && FWizard->ReloadLanguages());
    Click("btnFinish");
    QCOMPARE(FWizard->result(), int(QDialog::Accepted));
    QVERIFY(!FWizard->isVisible());
  }

  void cancelBeforeAndDuringARunLeavesTheFilesAsTheyWere() {
    // The site package is large and sent slowly, so that the run can be cancelled in the
    // middle of its download.
    std::string noise(512 * 1024, '\0');
    std::mt19937 random(11);
    for (char &ch : noise) ch = static_cast<char>(random());
    PublishTwoUpdates("/slow/sites.zip", noise);
    Check();
    QVERIFY(FUpdates->Success());
    const std::string before = TreeHash(FData);

    // Escape on the list page closes the wizard without doing anything.
    OpenWizard();
    Click("btnNext");
    QTest::keyClick(Child<QTreeWidget>(FWizard.get(), "lvUpdates"), Qt::Key_Escape);
    QVERIFY(!FWizard->isVisible());
    QCOMPARE(FWizard->result(), int(QDialog::Rejected));

    // Cancel while the site package is downloading.
    OpenWizard();
    Click("btnNext");
    Click("btnNext");
    Click("btnStart");
    QVERIFY(Button("btnAbort")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(Child<QProgressBar>(FWizard.get(), "pb1")->value() > 0, kRunTimeoutMs);
    // Closing is refused while it runs.
    QTest::keyClick(FWizard.get(), Qt::Key_Escape);
    QVERIFY(FWizard->isVisible());
    Click("btnAbort");
    QVERIFY(!FWizard->Running());
    QVERIFY(!Button("btnAbort")->isVisible());
    QVERIFY(Button("btnFinish")->isEnabled());
    QVERIFY(Button("btnStart")->isEnabled());  // the updates are still ticked
    QCOMPARE(TreeHash(FData), before);
    QVERIFY(fs::is_empty(FTemp));
    Click("btnFinish");
    QCOMPARE(FWizard->result(), int(QDialog::Rejected));
  }

  void untrustedListShowsWhyAndOffersNothing() {
    PublishTwoUpdates();
    FSite->Publish(testsupport::ReadTextFile(FSite->Folder() + "/twlver.xml"),
                   update::GenerateKeyPair().Secret);
    Check();
    QVERIFY(!FUpdates->Success());
    OpenWizard();
    const QString text = Child<QPlainTextEdit>(FWizard.get(), "mMessage")->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("not signed by a trusted key")), qPrintable(text));
    QVERIFY(!Button("btnNext")->isEnabled());
    Click("btnFinish");
    QVERIFY(!FWizard->isVisible());
  }

  // From the main window: Check For New Version, the wizard, Start, Finish, and the new
  // site is in the site list (the shipped ones still are), the new pack in the language list.
  void checkCommandInstallsAndReloadsTheSites() {
    PublishTwoUpdates();
    QTemporaryDir profile, shipped;
    std::ofstream(fs::path(shipped.path().toStdString()) / "shipped.sdf")
        << Site("shipped", "Shipped site");
    {
      platform::RegistryStore store(profile.path().toStdString());
      settings::tDefaultsList values;
      values.Load(store);
      values.UpdateUrls = {FSite->Url("/twlver.xml")};
      values.CheckForUpdate = false;
      QVERIFY(values.Save(store));
      QVERIFY(update::AddExtraUpdateKey(store, "test", FSite->Key().Public));
    }
    context::ContextOptions where;
    ui::MainWindowOptions options;
    where.ProfileDir = profile.path().toStdString();
    where.SitesDir = shipped.path().toStdString();
    where.DataDir = FData;
    options.Questions = &FAsker;
    options.LocalSites = true;
    ui::TfrmMain window(testlib::WindowContext(where), options);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Actions().aUpdate->isVisible());

    // The wizard is modal: it is driven from inside its own event loop.
    bool drove = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
      ui::TfrmUpdate *wizard = window.UpdateWizard();
      if (drove || !wizard || QApplication::activeModalWidget() != wizard) return;
      drove = true;
      driver.stop();
      auto click = [&](const char *name) {
        QTest::mouseClick(wizard->findChild<QPushButton *>(name), Qt::LeftButton);
      };
      click("btnNext");
      // The language pack too.
      auto *list = wizard->findChild<QTreeWidget *>("lvUpdates");
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Space);
      click("btnNext");
      click("btnStart");
      QTRY_VERIFY_WITH_TIMEOUT(!wizard->Running(), kRunTimeoutMs);
      click("btnFinish");
    });
    driver.start(50);
    window.Actions().aUpdate->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(drove && !window.UpdateWizard()->isVisible(), kRunTimeoutMs);
    QVERIFY(window.Actions().aUpdate->isEnabled());
    QVERIFY(window.Settings().LastUpdate > 0);
    std::vector<std::string> captions;
    for (const core::TEngine *e : window.Engines().Engines) captions.push_back(e->Caption);
    QCOMPARE(captions, (std::vector<std::string>{"Fresh site", "Old site", "Shipped site"}));
    // The packs were loaded again: the new one is offered.
    bool german = false;
    for (const auto &pack : window.Lang().Packs()) german |= pack->Caption == "Deutsch";
    QVERIFY(german);
  }
};

QTEST_MAIN(UpdateWizardTest)
#include "update_wizard_test.moc"
