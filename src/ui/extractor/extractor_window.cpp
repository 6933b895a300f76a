/*
 * Runs an expression over the titles, addresses or descriptions of a result list and collects the
 * matching lines in an editable text area. FRun does the work on an event loop and reports
 * progress, added lines and the outcome through callbacks. Lines are buffered and shown in timed
 * batches, and the outcome is summed up in a label. Templates are named expressions kept in
 * Expressions, in the same order as the template box. ApplyControls works out every control's
 * state from Facts whenever something changes. The window's placement and options are saved to the
 * store when it closes or is destroyed, and read back when it is created.
 */
#include "ui/extractor/extractor_window.h"

#include <QDir>
#include <QFileDialog>
#include <QHideEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "platform/registry.h"
#include "presenter/extractor/extractor_state.h"
#include "results/expr_export.h"
#include "results/expr_history.h"
#include "results/results_list.h"
#include "support/lang/lang_list.h"
#include "support/lang/message_format.h"
#include "support/lang/text_numbers.h"
#include "ui/extractor/string_prompt.h"
#include "ui/main/asker.h"
#include "ui/platform/qt_event_loop.h"
#include "ui/translate/translate.h"
#include "ui_extractor_window.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

constexpr int kShowLinesMs = 100;

// Default file chooser: it returns an empty string on cancel, and a name typed without an
// extension gets .txt added.
QString ChooseSaveFileWithDialog(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) {
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

// Asks with message boxes when the options bring no asker of their own.
MessageBoxAsker gMessageBoxes;

}  // namespace

// FRun is handed *FLoop during construction, so FLoop has to be declared before FRun for the loop
// to exist by then.
TfrmExtractor::TfrmExtractor(platform::RegistryStore &store, const lang::tALanglist &lang,
                             ExtractorWindowOptions options, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TfrmExtractor>()),
      FStore(store),
      FLang(lang),
      FOptions(std::move(options)),
      FLoop(std::make_unique<QtEventLoop>()),
      FRun(*FLoop) {
  // Missing hooks get defaults, so the rest of the window can call Questions and ChooseSaveFile
  // without checking them.
  if (!FOptions.Questions) FOptions.Questions = &gMessageBoxes;
  if (!FOptions.ChooseSaveFile) FOptions.ChooseSaveFile = ChooseSaveFileWithDialog;
  ui->setupUi(this);
  // A window of its own beside the main window, which can be minimised like any other.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setModal(false);
  // The progress bar keeps its place while hidden, so Close stays at the right.
  QSizePolicy keep = ui->pb->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  ui->pb->setSizePolicy(keep);
  ui->pb->hide();
  ui->btnStop->hide();
  ui->lblExpressionError->hide();
  ApplyToComponent(this, FLang);

  // Any typing clears the fault shown for the last expression.
  connect(ui->edtExpression, &QComboBox::editTextChanged, this, [this] { edtExpressionChange(); });
  // activated comes only from a user's choice, so setting the index in code does not overwrite the
  // expression; code that wants that calls cbxTemplatesChange itself.
  connect(ui->cbxTemplates, &QComboBox::activated, this, [this] { cbxTemplatesChange(); });
  // These three boxes feed AnyTextChosen in Facts, so the controls are worked out again whenever
  // one changes.
  for (QCheckBox *text : {ui->cbxTitle, ui->cbxUrls, ui->cbxDescription})
    connect(text, &QCheckBox::clicked, this, [this] { ApplyControls(); });
  connect(ui->btnGo, &QPushButton::clicked, this, [this] { btnGoClick(); });
  connect(ui->btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(ui->btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(ui->btnRename, &QPushButton::clicked, this, [this] { btnRenameClick(); });
  connect(ui->btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(ui->btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
  // close hides the window from code, which hideEvent treats as a close: any run is stopped and
  // the state is saved.
  connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);

  // Matches reach the text area in batches a few times a second: a repaint for every line
  // would cost more than the search itself.
  FShowLines = new QTimer(this);
  FShowLines->setSingleShot(true);
  FShowLines->setInterval(kShowLinesMs);
  connect(FShowLines, &QTimer::timeout, this, [this] { ShowPendingLines(); });
  FLines.OnAddLine = [this](const std::string &line) {
    FPendingLines.push_back(line);
    // Only the first line of a batch starts the single-shot timer; later lines wait for the same
    // flush, which comes 100 ms after that first line.
    if (!FShowLines->isActive()) FShowLines->start();
  };
  FRun.OnProgress = [this](int position, int) {
    ui->pb->setValue(position);
    // The check boxes stay usable during a run and count from the next result on.
    FRun.Options = Sources();
  };
  // A run that ends by itself reports through here, marked as not stopped.
  FRun.OnDone = [this](const results::tExprRunOutcome &outcome) { RunDone(outcome, false); };

  FormCreate();
}

TfrmExtractor::~TfrmExtractor() {
  FRun.Cancel();
  SaveState();
}

void TfrmExtractor::FormCreate() {
  Expressions = std::make_unique<results::tExprList>(FStore);
  Expressions->Load();
  // Templates enter the box in list order, so a box index is also an index into Expressions, which
  // Items, Delete and the rename code rely on.
  for (int i = 0; i < Expressions->Count(); ++i)
    ui->cbxTemplates->addItem(Q(Expressions->Items(i)->Name));
  ui->cbxTemplates->setCurrentIndex(-1);
  FExportFolder = QDir::homePath();
  RestoreState();
}

void TfrmExtractor::RestoreState() {
  const presenter::ExtractorStoredState state = presenter::LoadExtractorState(FStore);
  // An empty placement means none was saved, so the default size stays.
  if (!state.Placement.empty())
    restoreGeometry(QByteArray(reinterpret_cast<const char *>(state.Placement.data()),
                               static_cast<qsizetype>(state.Placement.size())));
  ui->cbxVisible->setChecked(state.OnlyVisible);
  ui->cbxUnique->setChecked(state.Unique);
  ui->cbxTitle->setChecked(state.Title);
  ui->cbxUrls->setChecked(state.Urls);
  ui->cbxDescription->setChecked(state.Description);
  for (const std::string &item : state.ExpressionItems) ui->edtExpression->addItem(Q(item));
  // No history entry is chosen, so the edit shows the saved text rather than the first entry.
  ui->edtExpression->setCurrentIndex(-1);
  ui->edtExpression->setEditText(Q(state.ExpressionText));
  ApplyControls();
}

void TfrmExtractor::SaveState() {
  presenter::ExtractorStoredState state;
  const QByteArray placement = saveGeometry();
  state.Placement.assign(placement.begin(), placement.end());
  state.OnlyVisible = ui->cbxVisible->isChecked();
  state.Unique = ui->cbxUnique->isChecked();
  state.Title = ui->cbxTitle->isChecked();
  state.Urls = ui->cbxUrls->isChecked();
  state.Description = ui->cbxDescription->isChecked();
  state.ExpressionText = ui->edtExpression->currentText().toStdString();
  for (int i = 0; i < ui->edtExpression->count(); ++i)
    state.ExpressionItems.push_back(ui->edtExpression->itemText(i).toStdString());
  presenter::SaveExtractorState(FStore, state);
}

void TfrmExtractor::SetSourceList(const results::tResultsList *list) {
  // A run reads the list it started on; it cannot go on over another one.
  if (list != FSourceList && FRun.Running()) btnStopClick();
  FSourceList = list;
  ApplyControls();
}

void TfrmExtractor::ShowOn(const results::tResultsList *list) {
  SetSourceList(list);
  // A minimised window is restored first; raise and activateWindow then bring it in front of the
  // main window.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TfrmExtractor::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The source list or the running state may have changed while the window was hidden.
  ApplyControls();
}

void TfrmExtractor::hideEvent(QHideEvent *event) {
  QDialog::hideEvent(event);
  // Minimising is not closing: only a close (Close, Escape, the title bar's button) ends a
  // run under way, keeping what it found.
  if (event->spontaneous()) return;
  if (FRun.Running()) btnStopClick();
  SaveState();
}

QString TfrmExtractor::Msg(int n) const { return Q(FLang.MessageText(n)); }

presenter::ExtractorFacts TfrmExtractor::Facts() const {
  presenter::ExtractorFacts facts;
  // These facts are all that the presenter's control rules see.
  facts.HasExpression = !ui->edtExpression->currentText().isEmpty();
  facts.TemplateSelected = ui->cbxTemplates->currentIndex() >= 0;
  facts.HasSourceList = FSourceList != nullptr;
  facts.AnyTextChosen =
      ui->cbxTitle->isChecked() || ui->cbxUrls->isChecked() || ui->cbxDescription->isChecked();
  facts.Running = FRun.Running();
  return facts;
}

results::tExprSources TfrmExtractor::Sources() const {
  results::tExprSources sources;
  sources.OnlyVisible = ui->cbxVisible->isChecked();
  sources.Unique = ui->cbxUnique->isChecked();
  sources.Title = ui->cbxTitle->isChecked();
  sources.Urls = ui->cbxUrls->isChecked();
  sources.Description = ui->cbxDescription->isChecked();
  return sources;
}

void TfrmExtractor::ApplyControls() {
  const presenter::ExtractorControls c = presenter::ExtractorControlStates(Facts());
  ui->btnSave->setEnabled(c.Save);
  ui->btnRename->setEnabled(c.Rewrite);
  ui->btnDelete->setEnabled(c.Delete);
  ui->btnGo->setEnabled(c.Start);
  // Go and Stop share one place: exactly one of them is shown.
  ui->btnGo->setVisible(!c.Stop);
  ui->btnStop->setVisible(c.Stop);
  ui->btnStop->setEnabled(c.Stop);
  ui->btnExport->setEnabled(c.Export);
  ui->btnClose->setEnabled(c.Close);
  ui->edtExpression->setEnabled(c.Expression);
  ui->cbxTemplates->setEnabled(c.Templates);
  ui->mLines->setReadOnly(!c.LinesEditable);
}

std::vector<std::string> TfrmExtractor::TemplateNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < ui->cbxTemplates->count(); ++i)
    names.push_back(ui->cbxTemplates->itemText(i).toStdString());
  return names;
}

void TfrmExtractor::ShowExpressionFault(const QString &text, int position) {
  ui->lblExpressionError->setText(text);
  ui->lblExpressionError->setVisible(!text.isEmpty());
  // An empty text hides the label, and a negative position leaves the cursor where it is.
  if (text.isEmpty() || position < 0) return;
  // Point at the fault: the cursor goes where the engine noticed it.
  ui->edtExpression->setFocus();
  if (QLineEdit *edit = ui->edtExpression->lineEdit()) edit->setCursorPosition(position);
}

// ---- The expression and the templates

void TfrmExtractor::edtExpressionChange() {
  ShowExpressionFault({}, -1);
  ApplyControls();
}

void TfrmExtractor::cbxTemplatesChange() {
  // The expression is left unchanged when Items gives no item, as for index -1.
  if (const results::tExprItem *item = Expressions->Items(ui->cbxTemplates->currentIndex()))
    ui->edtExpression->setEditText(Q(item->Expression));
  ApplyControls();
}

TfrmDString &TfrmExtractor::Prompt() {
  // Made once, on first use, as this window's child, and translated at that point.
  if (!FPrompt) {
    FPrompt = new TfrmDString(this);
    ApplyToComponent(FPrompt, FLang);
  }
  return *FPrompt;
}

void TfrmExtractor::btnSaveClick() {
  QString name =
      Q(results::ProposeExprName(TemplateNames(), FLang.CaptionText(lang::kTextNewExpression)));
  // Execute edits name in place and returns false when cancelled.
  if (!Prompt().Execute(name)) return;
  results::tExprItem &item = Expressions->NewItem();
  item.Name = name.toStdString();
  item.Expression = ui->edtExpression->currentText().toStdString();
  if (!item.Save()) {
    // The failed item is freed, so Expressions and the box keep the same count and order.
    Expressions->FreeItem(&item);
    FOptions.Questions->Ask(this, Asker::Error, Msg(lang::kMsgCannotSaveExpression),
                            QMessageBox::Ok);
    return;
  }
  ui->cbxTemplates->addItem(name);
  ui->cbxTemplates->setCurrentIndex(ui->cbxTemplates->count() - 1);
  // setCurrentIndex does not emit activated, so the handler is called directly.
  cbxTemplatesChange();
}

void TfrmExtractor::btnRenameClick() {
  const int selected = ui->cbxTemplates->currentIndex();
  results::tExprItem *item = Expressions->Items(selected);
  if (!item) return;
  QString name = ui->cbxTemplates->currentText();
  if (!Prompt().Execute(name)) return;
  item->Name = name.toStdString();
  // Renaming also stores the expression currently in the edit under that template.
  item->Expression = ui->edtExpression->currentText().toStdString();
  if (!item->Save()) {
    FOptions.Questions->Ask(this, Asker::Error, Msg(lang::kMsgCannotSaveExpression),
                            QMessageBox::Ok);
    return;
  }
  ui->cbxTemplates->setItemText(selected, name);
  ui->cbxTemplates->setCurrentIndex(
      presenter::FirstIndexIgnoringCase(TemplateNames(), name.toStdString()));
  ApplyControls();
}

void TfrmExtractor::btnDeleteClick() {
  const int selected = ui->cbxTemplates->currentIndex();
  if (selected < 0) return;
  if (FOptions.Questions->Ask(this, Asker::Information, Msg(lang::kMsgDeleteExpression),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
    return;
  if (!Expressions->Delete(selected)) {
    FOptions.Questions->Ask(this, Asker::Error, Msg(lang::kMsgCannotDeleteExpression),
                            QMessageBox::Yes);
    return;
  }
  // The box item is removed only after the store has deleted the template, which keeps the two in
  // step.
  ui->cbxTemplates->removeItem(selected);
  ui->cbxTemplates->setCurrentIndex(
      presenter::SelectionAfterDelete(selected, ui->cbxTemplates->count()));
  cbxTemplatesChange();
}

// ---- A run

void TfrmExtractor::btnGoClick() {
  // The rule that enables Go is checked again, so a call made while Go is disabled starts nothing.
  if (!presenter::ExtractorControlStates(Facts()).Start) return;
  const std::string expression = ui->edtExpression->currentText().toStdString();
  // A malformed expression is reported where it is typed, and nothing starts.
  if (const auto fault = results::FindExprFault(expression)) {
    ShowExpressionFault(Q(fault->Text), static_cast<int>(fault->Position));
    return;
  }
  ShowExpressionFault({}, -1);
  // FLines takes the text now in the area, which the user may have edited, before the run adds to
  // it.
  FLines.SetText(ui->mLines->toPlainText().toStdString());
  FRun.Options = Sources();
  // Kept for RunDone, which puts it in the history even if the edit has changed in the meantime.
  FRunExpression = expression;
  // One progress step per result in the list.
  ui->pb->setRange(0, FSourceList->Count());
  ui->pb->setValue(0);
  ui->pb->show();
  ui->lblRunOutcome->hide();
  FRun.Start(*FSourceList, expression, FLines);
  ApplyControls();
  ui->btnStop->setFocus();
}

void TfrmExtractor::btnStopClick() {
  if (!FRun.Running()) return;
  // The outcome so far is taken before Cancel and is reported as a stopped run.
  const results::tExprRunOutcome soFar = FRun.SoFar();
  FRun.Cancel();
  RunDone(soFar, true);
}

void TfrmExtractor::RunDone(const results::tExprRunOutcome &outcome, bool stopped) {
  // Lines still waiting in the buffer are shown before the outcome.
  ShowPendingLines();
  FLastOutcome = outcome;
  FLastStopped = stopped;
  if (outcome.Failed) {
    // A search that ran into the engine's limits: the matches so far stay.
    ShowExpressionFault(Q(outcome.Error), -1);
  } else {
    // The expression goes to the top of the history (kept once, ignoring case).
    std::vector<std::string> history;
    for (int i = 0; i < ui->edtExpression->count(); ++i)
      history.push_back(ui->edtExpression->itemText(i).toStdString());
    results::AddToExprHistory(history, FRunExpression);
    // Signals are blocked while the box is refilled, so the refill does not count as typing.
    const QSignalBlocker quiet(ui->edtExpression);
    const QString text = ui->edtExpression->currentText();
    ui->edtExpression->clear();
    for (const std::string &entry : history) ui->edtExpression->addItem(Q(entry));
    ui->edtExpression->setCurrentIndex(0);
    // Choosing entry 0 puts its text in the edit, so the text from before the refill is put back
    // when the two differ.
    if (ui->edtExpression->currentText() != text) ui->edtExpression->setEditText(text);
  }
  ui->pb->hide();
  // A run says what it found, also when that is nothing: an empty list alone looks like a
  // run that did not happen.
  if (!outcome.Failed) {
    // For 40 results searched and 3 lines added, the added message gets {40, 3}; with none added,
    // the nothing-found message gets {40}.
    ui->lblRunOutcome->setText(Q(
        outcome.Added > 0 ? lang::FormatMessage(FLang.MessageText(lang::kMsgExtractorAdded),
                                                {outcome.Searched, outcome.Added})
                          : lang::FormatMessage(FLang.MessageText(lang::kMsgExtractorNothingFound),
                                                {outcome.Searched})));
    ui->lblRunOutcome->show();
  }
  ApplyControls();
  // Focus returns to Go when a new run can start.
  if (ui->btnGo->isEnabled()) ui->btnGo->setFocus();
}

void TfrmExtractor::ShowPendingLines() {
  FShowLines->stop();
  if (FPendingLines.empty()) return;
  // New lines below the last one; a last line left empty (the text ends with a line break)
  // takes the first of them.
  QTextCursor cursor(ui->mLines->document());
  cursor.movePosition(QTextCursor::End);
  // One edit block makes the whole batch a single undo step.
  cursor.beginEditBlock();
  for (const std::string &line : FPendingLines) {
    // For a text ending in "a\n", the last block is empty and takes the first new line; after "a",
    // a new block is started first.
    if (!cursor.block().text().isEmpty()) cursor.insertBlock();
    cursor.insertText(Q(line));
  }
  cursor.endEditBlock();
  FPendingLines.clear();
}

// ---- Export

void TfrmExtractor::btnExportClick() {
  const QString file =
      FOptions.ChooseSaveFile(this, Msg(lang::kMsgSaveExtract), FExportFolder,
                              Msg(lang::kMsgTextFiles) + QStringLiteral(" (*.TXT *.txt);;") +
                                  Msg(lang::kMsgAllFiles) + QStringLiteral(" (*)"));
  // An empty name means the dialog was cancelled.
  if (file.isEmpty()) return;
  std::string error;
  if (!results::ExportExprText(file.toStdString(), ui->mLines->toPlainText().toStdString(),
                               &error)) {
    FOptions.Questions->Ask(this, Asker::Error, Q(error), QMessageBox::Ok);
    return;
  }
  // The next export starts in the folder of the last successful one.
  FExportFolder = QFileInfo(file).absolutePath();
}

}  // namespace trawler::ui
