#pragma once
// --startup-report: once the main window is shown, the steps that follow its showing have
// run and the event loop waits for input with nothing left to do, the program is ready for
// a first search. Then the start-up phases are written to a file and the run ends.

#include <QMetaObject>
#include <QObject>
#include <QString>

#include "presenter/main/startup_phases.h"

namespace trawler::ui {

class TfrmMain;

class StartupReportRun : public QObject {
  Q_OBJECT
 public:
  StartupReportRun(TfrmMain &window, presenter::StartupPhases &phases, QString file);
  // Watches the event loop from now on.
  void Start();

 signals:
  // ready: the loop ran out of work and the Search command was enabled at that moment;
  // written: the report file was saved.
  void Finished(bool ready, bool written);

 private:
  void LoopIdle();

  TfrmMain &FWindow;
  presenter::StartupPhases &FPhases;
  QString FFile;
  QMetaObject::Connection FWatch;
};

}  // namespace trawler::ui
