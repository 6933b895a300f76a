/*
 * Lets the user pick an output type, a scope and the append and plain-text options, then asks for
 * a target file or folder and hands a presenter::ExportRequest to presenter::RunExport. Every type
 * button re-runs ShowOptions, so only the options the chosen type offers are visible. Begin runs
 * the export within the click, and FBusy makes Close, Cancel and a second start do nothing
 * meanwhile. Progress arrives through the list's OnSaveProgress, subscribed only for the run. On
 * success the target is kept and the dialog accepts; on failure an error is shown and the dialog
 * stays open.
 */
#include "ui/save/save_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QShowEvent>

#include "presenter/save/export_run.h"
#include "results/results_list.h"
#include "results/saved_result_names.h"
#include "results/saved_results.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "ui/main/asker.h"
#include "ui_save_dialog.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// Stops at the first selected result; an empty list gives false.
bool AnySelected(const results::tResultsList &list) {
  for (int i = 0; i < list.Count(); ++i)
    if (list.Items(i)->Selected()) return true;
  return false;
}

}  // namespace

TfrmSave::TfrmSave(Host host, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSave>()), FHost(std::move(host)) {
  ui->setupUi(this);
  // Runs on every change of a button's checked state. ShowOptions reads the current state, so
  // running it more than once per switch does no harm.
  for (QRadioButton *type : {ui->rbInternal, ui->rbHtml, ui->rbCsv, ui->rbFavorites, ui->rbJson})
    connect(type, &QRadioButton::toggled, this, [this] { ShowOptions(); });
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { Begin(); });
  connect(ui->btnClose, &QPushButton::clicked, this, [this] {
    if (!FBusy) reject();
  });
  connect(ui->btnCancel1, &QPushButton::clicked, this, [this] {
    if (!FBusy) done(Abandoned);
  });
  // Makes the options match the type the form starts with.
  ShowOptions();
}

TfrmSave::~TfrmSave() = default;

void TfrmSave::SetCancelOffered(bool offered) { ui->btnCancel1->setVisible(offered); }

presenter::SaveOutput TfrmSave::Output() const {
  if (ui->rbHtml->isChecked()) return presenter::SaveOutput::Html;
  if (ui->rbCsv->isChecked()) return presenter::SaveOutput::Csv;
  if (ui->rbFavorites->isChecked()) return presenter::SaveOutput::Favorites;
  if (ui->rbJson->isChecked()) return presenter::SaveOutput::Json;
  // Internal is the fallback when none of the other buttons is checked.
  return presenter::SaveOutput::Internal;
}

void TfrmSave::SetOutput(presenter::SaveOutput output) {
  QRadioButton *buttons[] = {ui->rbInternal, ui->rbHtml, ui->rbCsv, ui->rbFavorites, ui->rbJson};
  // Indexes by the enum's value, so SaveOutput must count 0..4 in the array's order: Internal,
  // Html, Csv, Favorites, Json.
  buttons[static_cast<int>(output)]->setChecked(true);
}

void TfrmSave::ShowOptions() {
  const presenter::SaveOutput output = Output();
  ui->cbxPlainText->setVisible(presenter::OffersPlainText(output));
  ui->rgOverwrite->setVisible(presenter::OffersOverwriteMode(output));
}

void TfrmSave::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A show from the window system, such as restoring a minimised window, keeps the status and
  // choices as they are.
  if (event->spontaneous()) return;
  // Only what is selected can be saved as the selection.
  const bool selection = AnySelected(*FHost.List);
  ui->rgSelection->setEnabled(selection);
  if (!selection) ui->rbAllScope->setChecked(true);
  ui->lblStatus->clear();
  ui->pb->hide();
  // The keys start on the output type: the arrows choose among the types and Enter begins
  // (a start on Begin let Down reach Close, and Enter then closed without saving).
  for (QRadioButton *type : {ui->rbInternal, ui->rbHtml, ui->rbCsv, ui->rbFavorites, ui->rbJson})
    if (type->isChecked()) type->setFocus();
}

QString TfrmSave::Message(int n, const std::string &file) const {
  return Q(lang::FormatMessage(FHost.Lang->MessageText(n), {file}));
}

void TfrmSave::Begin() {
  if (FBusy) return;
  results::tResultsList &list = *FHost.List;
  presenter::ExportRequest request;
  request.Output = Output();
  // A disabled scope group means nothing was selected when the dialog was shown, so everything is
  // saved.
  request.All = !ui->rgSelection->isEnabled() || ui->rbAllScope->isChecked();
  // Hidden controls may still be checked from an earlier type, so they only count when the type
  // offers them.
  request.Append = presenter::OffersOverwriteMode(request.Output) && ui->rbAppend->isChecked();
  request.Plain = presenter::OffersPlainText(request.Output) && ui->cbxPlainText->isChecked();
  if (FHost.CategoryName) request.CategoryName = FHost.CategoryName(list.Category);

  if (request.Output == presenter::SaveOutput::Favorites) {
    const QString folder = FHost.Questions->AskFolder(
        this, Q(FHost.Lang->MessageText(lang::kMsgSelectBookmarksFolder)),
        Q(FHost.FavoritesFolder));
    // An empty answer means the user cancelled: nothing is written and the dialog stays open.
    if (folder.isEmpty()) return;
    request.Target = folder.toStdString();
  } else {
    const presenter::SaveFileChoice choice =
        presenter::FileChoiceFor(request.Output, request.Append, *FHost.Lang);
    const std::string proposed =
        presenter::ProposedFileName(FDefaultName, choice.Extension, results::FileExists(FDefaultName));
    const QString chosen =
        FHost.Questions->AskExportFile(this, Q(FHost.Lang->MessageText(lang::kMsgSaveResultsTo)),
                                       Q(proposed), Q(choice.Filter), choice.OverwritePrompt);
    if (chosen.isEmpty()) return;
    request.Target = presenter::WithDefaultExtension(chosen.toStdString(), choice.Extension);
  }
  // Only the result-set file carries the logs. The other forms take the view's order when the host
  // gives one.
  if (request.Output == presenter::SaveOutput::Internal) {
    if (FHost.SearchLog) request.Log = FHost.SearchLog();
    if (FHost.ServersLog) request.ServersLog = FHost.ServersLog();
  } else if (FHost.ViewOrder) {
    request.ViewOrder = FHost.ViewOrder();
  }

  // Progress: the bar follows the writer, repainted about every half per cent so that a
  // large set is not slowed down by drawing.
  FBusy = true;
  const QString saving = Q(FHost.Lang->MessageText(lang::kMsgSavingList));
  ui->lblStatus->setText(saving);
  if (FHost.ShowStatus) FHost.ShowStatus(saving);
  // qMax keeps the range non-empty for an empty list, since a 0..0 range would show a busy bar
  // instead.
  ui->pb->setRange(0, qMax(1, list.Count()));
  ui->pb->setValue(0);
  ui->pb->show();
  int lastShown = -1;
  event::Subscription progress = list.OnSaveProgress.Subscribe(
      [this, &lastShown](results::tResultsList &, int position, int maximum) {
        // For example, maximum 1000 gives step 5. After position 10 is shown, positions 11 to 14
        // are skipped and 15 is drawn. The first call and the final position are always drawn, and
        // below 200 results every step is drawn.
        const int step = qMax(1, maximum / 200);
        if (position != maximum && lastShown >= 0 && position - lastShown < step) return;
        lastShown = position;
        if (ui->pb->maximum() != maximum) ui->pb->setMaximum(qMax(1, maximum));
        ui->pb->setValue(position);
        // Painted directly: letting the event loop run here would let a running search add
        // results to the list being written.
        ui->pb->repaint();
      });
  const presenter::ExportOutcome outcome = presenter::RunExport(list, request);
  // Ending the subscription here keeps later saves of the list from calling this lambda after
  // lastShown is gone.
  progress.Reset();
  ui->pb->hide();
  const QString done = Q(FHost.Lang->MessageText(lang::kMsgSavingDone));
  ui->lblStatus->setText(done);
  if (FHost.ShowStatus) FHost.ShowStatus(done);
  FBusy = false;

  if (outcome.Status != presenter::ExportStatus::Written) {
    QString text;
    switch (outcome.Status) {
      case presenter::ExportStatus::CannotReplace:
        text = Message(8, request.Target);
        break;
      case presenter::ExportStatus::CannotCreate:
        text = Message(38, request.Target);
        break;
      default:
        // The writer's own words, inside a sentence that says what failed.
        text = Q(lang::FormatMessage(FHost.Lang->MessageText(lang::kMsgCannotSaveResults),
                                     {request.Target, outcome.Reason}));
        break;
    }
    // A Failed status already has its reason inside the sentence, so the reason is not added
    // again.
    if (!outcome.Reason.empty() && outcome.Status != presenter::ExportStatus::Failed)
      text += QStringLiteral("\n") + Q(outcome.Reason);
    FHost.Questions->Ask(this, Asker::Error, text, QMessageBox::Ok);
    return;
  }
  // Only result-set files go into the catalogue.
  if (request.Output == presenter::SaveOutput::Internal && FHost.Catalogue)
    presenter::RecordSavedSet(*FHost.Catalogue, list, request.Target);
  // Set only when the export was written, so WrittenTarget keeps the last successful one.
  FWritten = request.Target;
  accept();
}

}  // namespace trawler::ui
