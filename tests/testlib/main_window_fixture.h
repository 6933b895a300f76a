#pragma once
// What every window test of the main window sets up the same way: simulated sites with
// their site file in a folder of their own (for the whole test program), a fresh profile
// for each test with the settings written before the window reads them, an asker that
// answers for the user, and the window itself, built over the program context as the
// desktop program builds it. A test class derives from it after QObject:
//
//   class ResultListsTest : public QObject, protected testlib::MainWindowFixture {
//     void initTestCase() { StartSites(sitesim::DemoSites(2)); }
//     void init() { FreshProfile(); }
//     void cleanup() { CloseWindow(); }
//     void cleanupTestCase() { StopSites(); }
//     void aTest() { OpenWindow({}, Shown::Active); ... }
//   };
//
// Header only: the window tests link the windows' library.

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sitesim/site_simulator.h"
#include "support/settings/defaults_list.h"
#include "testlib/profile_settings.h"
#include "testlib/window_context.h"
#include "ui/main/asker.h"
#include "ui/main/main_window.h"
#include "ui/main/splash_window.h"

namespace trawler::testlib {

// Sites slow enough to be paused and stopped while they work: 80 results each, so several
// pages, every answer latencyMs late. Named "Slow 0", "Slow 1", ...
inline std::vector<sitesim::SimSite> SlowSites(int count, int latencyMs) {
  std::vector<sitesim::SimSite> sites;
  for (int i = 0; i < count; ++i) {
    sitesim::SimSite site;
    site.id = "slow" + std::to_string(i);
    site.caption = "Slow " + std::to_string(i);
    site.total = 80;
    site.latencyMs = latencyMs;
    sites.push_back(site);
  }
  return sites;
}

// Starts `sites` in a simulator of their own and writes their site file into `folder`.
inline void StartSimulator(std::unique_ptr<sitesim::SiteSimulator> &simulator,
                           const QTemporaryDir &folder, std::vector<sitesim::SimSite> sites) {
  simulator = std::make_unique<sitesim::SiteSimulator>(std::move(sites));
  QVERIFY(simulator->start() != 0);
  QVERIFY(simulator->writeSiteFiles(folder.path().toStdString()));
}

class MainWindowFixture {
 protected:
  // How far OpenWindow waits: until the window is exposed, or until it is the active one
  // too (keys typed then reach it).
  enum class Shown { Exposed, Active };

  // Starts the sites and writes their site file into FSitesDir.
  void StartSites(std::vector<sitesim::SimSite> sites) {
    StartSimulator(FSites, FSitesDir, std::move(sites));
  }
  void StopSites() {
    if (FSites) FSites->stop();
  }

  // A new, empty profile; the asker forgets what it was told and answers No when nothing
  // else is queued.
  void FreshProfile() {
    FProfile = std::make_unique<QTemporaryDir>();
    FAsker = {};
    FAsker.Default = QMessageBox::No;
  }
  std::string ProfileDir() const { return FProfile->path().toStdString(); }

  // Changes the settings stored in the profile before the window reads them.
  void WriteSettings(const std::function<void(settings::tDefaultsList &)> &change) {
    QVERIFY(testsupport::ChangeProfileSettings(ProfileDir(), change));
  }

  // Builds the window on the profile and the site files of `sites` (FSitesDir when none),
  // the fixture's asker answering its questions unless the options name another, and
  // shows it.
  void OpenWindow(ui::MainWindowOptions options = {}, Shown shown = Shown::Exposed,
                  const QTemporaryDir *sites = nullptr) {
    context::ContextOptions where;
    where.ProfileDir = ProfileDir();
    where.SitesDir = (sites ? *sites : FSitesDir).path().toStdString();
    if (!options.Questions) options.Questions = &FAsker;
    options.LocalSites = true;
    FWindow = std::make_unique<ui::TfrmMain>(WindowContext(where), options);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    if (shown == Shown::Active) Activate();
  }

  // Makes the window the active one again (without a window manager nothing does after a
  // menu or a dialog closed).
  void Activate() {
    FWindow->activateWindow();
    QApplication::setActiveWindow(FWindow.get());
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
  }

  // The window goes before its splash window (if a test made one) and its profile.
  void CloseWindow() {
    FWindow.reset();
    FSplash.reset();
    FProfile.reset();
  }

  // A child of the window by its object name; a missing one ends the test program, since
  // every step after it would only fail on a null pointer.
  template <typename T>
  T *Child(const char *name) const {
    T *child = FWindow->findChild<T *>(name);
    if (!child) qFatal("no child %s", name);
    return child;
  }

  std::unique_ptr<sitesim::SiteSimulator> FSites;
  QTemporaryDir FSitesDir;
  std::unique_ptr<QTemporaryDir> FProfile;
  ui::ScriptedAsker FAsker;
  std::unique_ptr<ui::TfrmMain> FWindow;
  std::unique_ptr<ui::TfrmSplash> FSplash;  // a test's splash window, passed in the options
};

}  // namespace trawler::testlib
