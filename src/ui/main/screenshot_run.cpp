/*
 * Drives the main window through a scripted run and saves one picture to FFile, reporting the
 * outcome through Finished(saved). Start sizes the window, then after 800 ms either triggers the
 * update command and polls for the wizard, or enters the query, triggers Search and polls the
 * search state. Once the search has ended or timed out, Capture shows the chosen page, selects the
 * first result row, opens the requested dialog and grabs it after a short pause. Every step is
 * chained through single-shot timers whose context is this object, so pending steps are dropped if
 * it is destroyed.
 */
#include "ui/main/screenshot_run.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <memory>

#include "ui/categories/category_manager.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/site_properties.h"
#include "ui/extractor/extractor_picture.h"
#include "ui/main/main_window.h"
#include "ui/result_view/result_view.h"
#include "ui/update/update_wizard.h"

namespace trawler::ui {

namespace {
// Both poll loops add this to FWaitedMs on each round, so kTimeoutMs (60000) allows about 300
// rounds.
constexpr int kPollMs = 200;
}

ScreenshotRun::ScreenshotRun(TfrmMain &window, QString file, QString query, QString tab)
    : FWindow(window), FFile(std::move(file)), FQuery(std::move(query)), FTab(std::move(tab)) {}

void ScreenshotRun::Start() {
  // Without a window manager a maximised window keeps its first size: fill the screen.
  if (const QScreen *screen = FWindow.screen()) {
    // The maximised state is cleared first; otherwise the geometry set next would not take effect.
    FWindow.setWindowState(Qt::WindowNoState);
    FWindow.setGeometry(screen->availableGeometry());
  }
  // Give the window-shown steps (and the splash) their turn first.
  if (FTab == "update") {
    // The poll timer is queued before the trigger because the trigger can block inside the
    // wizard's modal loop, and the timer then fires from within that loop.
    QTimer::singleShot(800, this, [this] {
      // The wizard runs modally: it is looked for from timers inside its own loop.
      QTimer::singleShot(kPollMs, this, [this] { PollWizard(); });
      FWindow.Actions().aUpdate->trigger();
    });
    return;
  }
  QTimer::singleShot(800, this, [this] {
    if (auto *query = FWindow.findChild<QComboBox *>("edtQuery")) query->setEditText(FQuery);
    FWindow.Actions().aSearch->trigger();
    QTimer::singleShot(kPollMs, this, [this] { Poll(); });
  });
}

void ScreenshotRun::Poll() {
  FWaitedMs += kPollMs;
  // The state is already Idle before the search starts, so capture waits until a busy state has
  // been seen; on timeout, whatever is on screen is captured.
  if (FWindow.State() != presenter::SearchState::Idle) FSearchSeen = true;
  if ((FSearchSeen && FWindow.State() == presenter::SearchState::Idle) || FWaitedMs > kTimeoutMs) {
    Capture();
    return;
  }
  QTimer::singleShot(kPollMs, this, [this] { Poll(); });
}

void ScreenshotRun::PollWizard() {
  FWaitedMs += kPollMs;
  TfrmUpdate *wizard = FWindow.UpdateWizard();
  if (!wizard || !wizard->isVisible()) {
    // The update command is enabled again when a check ends, so an enabled command after 5 s with
    // no wizard means the check finished without one.
    if (FWaitedMs > kTimeoutMs || (FWindow.Actions().aUpdate->isEnabled() && FWaitedMs > 5000)) {
      emit Finished(false);  // the check ended without a wizard
      return;
    }
    QTimer::singleShot(kPollMs, this, [this] { PollWizard(); });
    return;
  }
  // Next is clicked at most once, and only if it is enabled; the 500 ms pause lets the new page
  // paint before the grab.
  if (auto *next = wizard->findChild<QPushButton *>("btnNext"); next && next->isEnabled())
    next->click();
  QTimer::singleShot(500, this, [this, wizard] {
    const bool saved = wizard->grab().save(FFile);
    wizard->reject();
    emit Finished(saved);
  });
}

void ScreenshotRun::Capture() {
  if (FTab == "extractor") {
    PictureExtractorRun(FWindow, FFile, this, [this](bool saved) { emit Finished(saved); });
    return;
  }
  auto *pages = FWindow.findChild<QTabWidget *>("pc");
  // Any other tab name gives an empty page, and the current page stays in front.
  const QString page = FTab == "search"       ? "tbs1"
                       : FTab == "engines"    ? "tbs2"
                       : FTab == "properties" ? "tbs4"
                       : FTab == "blacklist"  ? "tbs3"
                                              : "";
  if (pages && !page.isEmpty())
    if (auto *tab = pages->findChild<QWidget *>(page)) pages->setCurrentWidget(tab);
  if (auto *view = FWindow.findChild<QTableView *>("lvExt");
      view && view->model() && view->model()->rowCount() > 0)
    view->selectRow(0);
  if (FDialog == "categories") {
    // The manager is modal: it is pictured and closed from inside its own loop.
    auto saved = std::make_shared<bool>(false);
    // Trigger runs the manager modally, so this timer grabs and rejects it from inside that loop.
    // Finished is emitted only after trigger returns, and the shared flag carries the result out.
    // If no manager is found, the flag stays false.
    QTimer::singleShot(700, this, [this, saved] {
      QDialog *dialog = FWindow.CategoryManager();
      if (!dialog) return;
      *saved = dialog->grab().save(FFile);
      dialog->reject();
    });
    FWindow.Actions().aManageCats->trigger();
    emit Finished(*saved);
    return;
  }
  QWidget *shown = &FWindow;
  if (FDialog == "about") {
    FWindow.Actions().aAbout->trigger();
    shown = FWindow.findChild<TAboutBox *>();
  } else if (FDialog == "properties") {
    FWindow.View()->Actions().aItemProperties->trigger();
    shown = FWindow.View()->PropertiesWindow();
  } else if (FDialog == "site") {
    // Uses the first engine report; with none, no site dialog is found and the run ends with
    // false.
    const auto &reports = FWindow.EngineReportList().Items();
    if (!reports.empty() && reports.front().engine)
      FWindow.ShowSiteProperties(*reports.front().engine);
    shown = FWindow.findChild<TfrmSiteProperties *>();
    if (auto *pages = shown ? shown->findChild<QTabWidget *>("pcPages") : nullptr)
      if (auto *last = pages->findChild<QWidget *>("tbsLastSearch"))
        pages->setCurrentWidget(last);  // the last search, request by request
  }
  if (!shown) {
    emit Finished(false);
    return;
  }
  // Let the page and the selection paint before the picture is taken.
  QTimer::singleShot(500, this, [this, shown] {
    const bool saved = shown->grab().save(FFile);
    emit Finished(saved);
  });
}

}  // namespace trawler::ui
