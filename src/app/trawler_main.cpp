// The desktop program's entry: one running copy when the settings ask for it, the splash
// window, the main window, and the message loop until the main window closes.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/demo_sites.h"
#include "app/desktop/program_options.h"
#include "context/program_context.h"
#include "platform/paths.h"
#include "platform/program_info.h"
#include "platform/registry.h"
#include "presenter/main/startup_phases.h"
#include "support/settings/defaults_list.h"
#include "ui/main/asker.h"
#include "ui/main/instance_name.h"
#include "ui/main/main_window.h"
#include "ui/main/screenshot_run.h"
#include "ui/main/splash_window.h"
#include "ui/main/startup_report_run.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/platform/single_instance.h"

using namespace trawler;

int main(int argc, char **argv) {
  // Start-up is timed from here; the times are written only for --startup-report.
  presenter::StartupPhases startup;
  std::vector<std::string> args(argv + 1, argv + argc);
  const char *envProfile = std::getenv("TRAWLER_PROFILE");
  app::ProgramOptions options = app::ParseProgramOptions(
      args, envProfile && *envProfile ? std::optional<std::string>(envProfile) : std::nullopt);
  if (!options.Error.empty()) {
    std::fprintf(stderr, "trawler: %s\n", options.Error.c_str());
    return 2;
  }
  // Answered before the application object exists, so they need no display.
  if (options.Help) {
    std::fputs(app::ProgramHelpText(), stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("trawler %s\n", platform::ProgramVersion());
    return 0;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("trawlr"));
  // The desktop entry's name: Wayland compositors and task bars find the window's icon and
  // entry through it.
  QGuiApplication::setDesktopFileName(QStringLiteral("trawler"));
  QApplication::setQuitOnLastWindowClosed(true);
  startup.End("qt_application");

  // One running copy when the settings say so (read straight from the store, and only when
  // stored as an integer): a later copy asks the first to come forward and ends.
  const QString profile = QString::fromStdString(options.ProfileDir);
  ui::SingleInstance instance(ui::InstanceName(profile));
  // The same store serves the main window later.
  const auto store = context::OpenStore(options.ProfileDir);
  const bool oneInstance = settings::ReadRegistryBool(*store, platform::Hive::CurrentUser,
                                                      settings::kDefaultsKey, "OneInstance");
  if (oneInstance && !instance.TryBecomePrimary()) {
    QStringList forwarded;
    for (const std::string &file : options.Files) forwarded << QString::fromStdString(file);
    if (instance.SendToPrimary(forwarded)) return 0;
    // The first copy does not answer: this one runs on its own.
  }

  std::unique_ptr<sitesim::SiteSimulator> demo;
  if (options.Demo) {
    std::string error;
    demo = app::StartDemoSites(options.SitesDir, error);
    if (!demo) {
      std::fprintf(stderr, "trawler: %s\n", error.c_str());
      return 1;
    }
  }

  startup.End("settings_store");

  ui::TfrmSplash splash;
  splash.show();
  splash.SetStatus(QStringLiteral("Initialition..."));
  startup.End("splash");

  ui::ScriptedAsker screenshotAnswers;
  screenshotAnswers.Default = QMessageBox::No;
  ui::MainWindowOptions windowOptions;
  windowOptions.Splash = &splash;
  windowOptions.LocalSites = options.Demo;
  windowOptions.UpdateList = options.UpdateList;
  windowOptions.Startup = &startup;
  if (!options.Files.empty()) windowOptions.OpenFile = options.Files.front();
  if (!options.Screenshot.empty()) windowOptions.Questions = &screenshotAnswers;

  int result = 0;
  {
    context::ContextOptions where;
    where.ProfileDir = options.ProfileDir;
    where.Store = store;
    where.SitesDir = options.SitesDir;
    ui::TfrmMain window(
        std::make_shared<context::ProgramContext>(std::make_unique<ui::QtEventLoop>(), where),
        windowOptions);
    QObject::connect(&instance, &ui::SingleInstance::activationRequested, &window,
                     [&window](const QStringList &files) {
                       window.BringForward();
                       if (!files.isEmpty()) window.LoadResultSet(files.front().toStdString());
                     });
    window.show();
    startup.End("window_show");
    std::unique_ptr<ui::StartupReportRun> report;
    if (!options.StartupReport.empty()) {
      report = std::make_unique<ui::StartupReportRun>(
          window, startup, QString::fromStdString(options.StartupReport));
      QObject::connect(
          report.get(), &ui::StartupReportRun::Finished, &window, [&](bool ready, bool written) {
            if (!written)
              std::fprintf(stderr, "trawler: cannot write %s\n", options.StartupReport.c_str());
            else if (!ready)
              std::fprintf(stderr, "trawler: not ready for a search (see %s)\n",
                           options.StartupReport.c_str());
            result = ready && written ? 0 : 1;
            QCoreApplication::exit(result);
          });
      report->Start();
    }
    std::unique_ptr<ui::ScreenshotRun> shot;
    if (!options.Screenshot.empty()) {
      shot = std::make_unique<ui::ScreenshotRun>(window, QString::fromStdString(options.Screenshot),
                                                 QString::fromStdString(options.Query),
                                                 QString::fromStdString(options.ScreenshotTab));
      QObject::connect(shot.get(), &ui::ScreenshotRun::Finished, &window, [&](bool saved) {
        if (!saved) std::fprintf(stderr, "trawler: cannot save %s\n", options.Screenshot.c_str());
        result = saved ? 0 : 1;
        window.close();
      });
      shot->SetDialog(QString::fromStdString(options.ScreenshotDialog));
      shot->Start();
    }
    const int loop = app.exec();
    if (result == 0) result = loop;
  }
  if (demo) demo->stop();
  return result;
}
