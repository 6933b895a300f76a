#pragma once
// A picture of the window after a search, for the documentation: once the window is up,
// search for a query, wait until the search ends, show the chosen page, save the window's
// picture and close.

#include <QObject>
#include <QString>

namespace trawler::ui {

class TfrmMain;

class ScreenshotRun : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTimeoutMs = 60000;

  // tab: "search", "engines", "blacklist", "properties" or empty (the page the search leaves in
  // front); "extractor" pictures the expression extractor after a run instead of the main
  // window. "update": instead of a search, check for updates and picture the wizard's list.
  ScreenshotRun(TfrmMain &window, QString file, QString query, QString tab);
  void Start();
  // "about", "properties" or "site": the picture is of that dialog, opened after the search.
  void SetDialog(QString dialog) { FDialog = std::move(dialog); }

 signals:
  void Finished(bool saved);

 private:
  void Poll();
  void PollWizard();
  void Capture();

  TfrmMain &FWindow;
  QString FFile, FQuery, FTab;
  QString FDialog;
  int FWaitedMs = 0;
  bool FSearchSeen = false;
};

}  // namespace trawler::ui
