#include "ui/main/startup_report_run.h"

#include <QAbstractEventDispatcher>
#include <QSaveFile>

#include <string>

#include "ui/main/main_window.h"

namespace trawler::ui {

namespace {
// A loop that still finds work after this many rounds is not going to be idle.
constexpr int kMaxRounds = 1000;
}  // namespace

StartupReportRun::StartupReportRun(TfrmMain &window, presenter::StartupPhases &phases, QString file)
    : FWindow(window), FPhases(phases), FFile(std::move(file)) {}

void StartupReportRun::Start() {
  // The loop announces that it is about to sleep: every event posted so far, the
  // window-shown steps among them, has been handled.
  FWatch = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   this, &StartupReportRun::LoopIdle);
}

void StartupReportRun::LoopIdle() {
  if (!FWindow.isVisible() || !FWindow.ShownStepsDone()) return;
  disconnect(FWatch);
  // "About to block" is said before the loop looks for work, so events may still be waiting
  // (a paint, a layout): they run first, as the loop would run them, until none is left.
  QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
  int rounds = 0;
  while (rounds < kMaxRounds && loop->processEvents(QEventLoop::AllEvents)) ++rounds;
  FPhases.End("event_loop_idle");
  const bool idle = rounds < kMaxRounds;
  const bool enabled = FWindow.SearchEnabled();
  const bool ready = idle && enabled;
  if (ready) FPhases.MarkReady();
  std::string report = FPhases.Report();
  report += idle ? "loop_idle 1\n" : "loop_idle 0\n";
  report += enabled ? "search_enabled 1\n" : "search_enabled 0\n";
  QSaveFile out(FFile);
  const bool written = out.open(QIODevice::WriteOnly) &&
                       out.write(report.data(), static_cast<qint64>(report.size())) ==
                           static_cast<qint64>(report.size()) &&
                       out.commit();
  emit Finished(ready, written);
}

}  // namespace trawler::ui
