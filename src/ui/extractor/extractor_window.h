#pragma once
// TfrmExtractor: the expression extractor. It runs one regular expression over the titles,
// further addresses and descriptions of the current results and gathers every match, one a
// line, in a text area the user can edit, copy or export. Expressions can be kept as named
// templates (the template store in the registry) and the last 50 run are offered again.
//
// A run goes one result per turn of the event loop: the progress bar moves, Stop (in
// Start's place) ends the run, and the rest of the program keeps working. An expression that
// does not compile is reported beside the expression box, with the place of the fault, and
// no run starts. The window only reads the result list.

#include <QDialog>
#include <QString>

class QTimer;

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presenter/extractor/extractor_rules.h"
#include "results/expr_list.h"
#include "results/expr_run.h"

namespace Ui {
class TfrmExtractor;
}

namespace trawler::lang {
class tALanglist;
}
namespace trawler::platform {
class RegistryStore;
}
namespace trawler::results {
class tResultsList;
}

namespace trawler::ui {

class Asker;
class QtEventLoop;
class TfrmDString;

struct ExtractorWindowOptions {
  Asker *Questions = nullptr;  // none: message boxes
  // Asks for the file Export writes (title, start folder, filter); empty when cancelled.
  // None: the desktop's save dialog.
  std::function<QString(QWidget *parent, const QString &title, const QString &folder,
                        const QString &filter)>
      ChooseSaveFile;
};

class TfrmExtractor : public QDialog {
  Q_OBJECT
 public:
  TfrmExtractor(platform::RegistryStore &store, const lang::tALanglist &lang,
                ExtractorWindowOptions options, QWidget *parent = nullptr);
  ~TfrmExtractor() override;

  // The result list to search (not owned; none disables Start). The owner clears it before
  // the list goes away.
  void SetSourceList(const results::tResultsList *list);
  const results::tResultsList *SourceList() const { return FSourceList; }

  // The aExtractor command: search `list`, show the window without making it modal, restore
  // it when minimised and bring it forward.
  void ShowOn(const results::tResultsList *list);

  bool Running() const { return FRun.Running(); }
  // What the last run that ended reported (a stopped run reports what it did until then).
  const results::tExprRunOutcome &LastOutcome() const { return FLastOutcome; }
  bool LastRunStopped() const { return FLastStopped; }
  const results::tExprList &Templates() const { return *Expressions; }

  // Stores the placement, the check boxes and the history now.
  void SaveState();

 protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void FormCreate();
  void RestoreState();
  void ApplyControls();
  presenter::ExtractorFacts Facts() const;
  results::tExprSources Sources() const;
  void ShowExpressionFault(const QString &text, int position);
  void ShowPendingLines();
  std::vector<std::string> TemplateNames() const;
  QString Msg(int n) const;
  TfrmDString &Prompt();

  // Handlers.
  void edtExpressionChange();
  void cbxTemplatesChange();
  void btnGoClick();
  void btnStopClick();
  // The end of a run, whether it ran out, failed or was stopped.
  void RunDone(const results::tExprRunOutcome &outcome, bool stopped);
  void btnSaveClick();
  void btnRenameClick();
  void btnDeleteClick();
  void btnExportClick();

  std::unique_ptr<Ui::TfrmExtractor> ui;
  platform::RegistryStore &FStore;
  const lang::tALanglist &FLang;
  ExtractorWindowOptions FOptions;
  std::unique_ptr<QtEventLoop> FLoop;
  std::unique_ptr<results::tExprList> Expressions;
  const results::tResultsList *FSourceList = nullptr;
  results::tExprLines FLines;
  results::tExprRun FRun;
  results::tExprRunOutcome FLastOutcome;
  bool FLastStopped = false;
  std::string FRunExpression;
  TfrmDString *FPrompt = nullptr;          // created on first use, kept
  std::vector<std::string> FPendingLines;  // found, not yet in the text area
  QTimer *FShowLines = nullptr;
  QString FExportFolder;
};

}  // namespace trawler::ui
