/*
 * Update wizard dialog that drives an update runner through four pages. Prepare copies the options
 * and the descriptor's updates and returns to the first page. ShowPage moves between pages and
 * fills the list the first time the list page is entered. StartRun turns the list rows into runner
 * items, and the runner callbacks set in the constructor update the bars, the item pictures and
 * the error box until RunEnded restores the buttons. Finish, Escape and closing all go through
 * FinishClicked, and hideEvent resets run state for the next showing.
 */
#include "ui/update/update_wizard.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "support/lang/lang_list.h"
#include "support/lang/text_numbers.h"
#include "support/text/dates.h"
#include "support/update/updates.h"
#include "ui/main/asker.h"
#include "ui_update_wizard.h"

namespace trawler::ui {

using presenter::WizardPage;

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

// The list item's data role that holds its ItemState, for the view's picture and for tests.
constexpr int kStateRole = Qt::UserRole + 1;

}  // namespace

// Without a language list every message is empty, so questions built from it carry only the path.
QString TfrmUpdate::Text(int message) const {
  return FOptions.Lang ? Q(FOptions.Lang->MessageText(message)) : QString();
}

TfrmUpdate::TfrmUpdate(platform::EventLoop &loop, update::tUpdates &updates, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmUpdate>()), FUpdates(updates), FRunner(loop) {
  ui->setupUi(this);
  // The column text numbers for the language walk; ApplyColumns skips any of them below 100.
  ui->lvUpdates->setProperty("columnTags", QVariantList{129, 305, 306, lang::kTextSize});
  // The caption column stretches and the other three keep the widths that FillList sizes them to.
  ui->lvUpdates->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ui->lvUpdates->header()->setStretchLastSection(false);
  ui->btnAbort->hide();

  // Next and Prev step the page index by one; ShowPage ignores a step before the first page or
  // past the last.
  connect(ui->btnNext, &QPushButton::clicked, this,
          [this] { ShowPage(static_cast<WizardPage>(static_cast<int>(Page()) + 1)); });
  connect(ui->btnPrev, &QPushButton::clicked, this,
          [this] { ShowPage(static_cast<WizardPage>(static_cast<int>(Page()) - 1)); });
  connect(ui->btnFinish, &QPushButton::clicked, this, [this] { FinishClicked(); });
  connect(ui->btnStart, &QPushButton::clicked, this, [this] { StartRun(); });
  connect(ui->btnAbort, &QPushButton::clicked, this, [this] { FRunner.Abort(); });
  connect(ui->lvUpdates, &QTreeWidget::currentItemChanged, this, [this] { ItemSelected(); });
  // Ticking or unticking an item on the run page, while no run is going, re-enables Start only
  // when something is ticked.
  connect(ui->lvUpdates, &QTreeWidget::itemChanged, this, [this] {
    if (Page() == WizardPage::End && !FRunner.Running()) ui->btnStart->setEnabled(AnyTicked());
  });
  connect(ui->cbxUrls, &QComboBox::activated, this, [this](int index) {
    QTreeWidgetItem *item = ui->lvUpdates->currentItem();
    if (!item) return;
    const int row = ui->lvUpdates->indexOfTopLevelItem(item);
    // The selection is stored in the wizard's copy FInfos, found through the row's Index, so the
    // runner later gets the chosen mirror.
    FInfos[FRows[static_cast<size_t>(row)].Index].selectedUrl = index;
  });

  FRunner.OnStageText = [this](const std::string &text) { ui->lblStage1->setText(Q(text)); };
  // Above 100 the values are taken as bytes and shown in KiB: a maximum of 5,000,000 and a
  // position of 2,048,000 give 4883 and 2000.
  FRunner.OnProgress = [this](long long position, long long maximum) {
    // Bars count in KiB so that large files fit an int.
    const bool bytes = maximum > 100;
    ui->pb1->setMaximum(static_cast<int>(bytes ? maximum / 1024 + 1 : maximum));
    ui->pb1->setValue(static_cast<int>(bytes ? position / 1024 : position));
  };
  FRunner.OnOverallProgress = [this](int position, int maximum) {
    ui->pb2->setMaximum(maximum);
    ui->pb2->setValue(position);
  };
  FRunner.OnItemState = [this](size_t item, update::ItemState state) {
    ShowItemState(item, state);
  };
  FRunner.OnError = [this](const std::string &line) { ui->mErrors->appendPlainText(Q(line)); };
  // With no Asker given, the answer is no and the downloaded program is not started.
  FRunner.OnAskToRun = [this](const std::filesystem::path &path) {
    if (!FOptions.Questions) return false;
    const QString text = Text(lang::kMsgUpdateStartsProgram) + QStringLiteral("\n") +
                         QString::fromStdString(path.string()) + QStringLiteral("\n\n") +
                         Text(lang::kMsgStartIt);
    return FOptions.Questions->Ask(this, Asker::Warning, text,
                                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  FRunner.OnHalt = [this] {
    if (FOptions.OnHalt) FOptions.OnHalt();
  };
  FRunner.OnDone = [this] { RunEnded(); };
}

// Ends any run in progress before the dialog's members are destroyed.
TfrmUpdate::~TfrmUpdate() { FRunner.Abort(); }

void TfrmUpdate::Prepare(const UpdateWizardOptions &options) {
  FOptions = options;
  FRunner.TempDirectory = options.TempDirectory;
  FRunner.ProgramDirectory = options.ProgramDirectory;
  FRunner.Proxy = options.Proxy;
  FRunner.UserAgent = options.UserAgent;
  // The reload flags are cleared on each Prepare so that the dialog's result reflects only this
  // showing's runs.
  FRunner.ReloadSites = FRunner.ReloadLanguages = FRunner.ReloadIcons = false;
  FListFilled = false;
  FHasList = FUpdates.Success();
  // When the check failed, FInfos is empty, so the list page shows no rows.
  FInfos = FHasList ? FUpdates.Descriptor().updates : std::vector<update::tUpdateInfo>();
  const update::UpdateDescriptor &d = FUpdates.Descriptor();
  if (FHasList) {
    ui->mMessage->setPlainText(Q(update::LineForLanguage(d.messages, options.LanguageId)));
    // A date of 0 is treated as absent and leaves the label empty.
    const QString date = d.date == 0 ? QString() : Q(text::FormatLocaleShortDate(d.date));
    ui->lblDate->setText(date);
    ui->lblDate->setToolTip(date);
  } else {
    // Nothing of an untrusted list is shown: only why it was not used.
    ui->mMessage->setPlainText(Q(FUpdates.SignatureProblem()));
    ui->lblDate->clear();
  }
  ui->mErrors->clear();
  ui->lblStage1->setText(FOptions.Lang ? Q(FOptions.Lang->CaptionText(lang::kTextCurrentOperation))
                                       : QString());
  ShowPage(WizardPage::Start);
}

// The page enum and the stacked widget's index are taken to share one order.
WizardPage TfrmUpdate::Page() const { return static_cast<WizardPage>(ui->nb->currentIndex()); }

void TfrmUpdate::ShowPage(WizardPage page) {
  if (page < WizardPage::Start || page > WizardPage::Finish) return;
  // The list is built only once per showing; hideEvent clears FListFilled so the next showing
  // rebuilds it.
  if (page == WizardPage::List && !FListFilled) FillList();
  ui->nb->setCurrentIndex(static_cast<int>(page));
  // Button states come from the presenter, which also learns whether the error box holds text.
  const presenter::WizardButtons b =
      presenter::PageButtons(page, FHasList, !ui->mErrors->toPlainText().isEmpty());
  ui->btnPrev->setEnabled(b.Prev);
  ui->btnNext->setEnabled(b.Next);
  if (page == WizardPage::End && !FRunner.Running()) ui->btnStart->setEnabled(AnyTicked());
}

// Builds the rows from FInfos for the program version and language, then mirrors them into the
// tree one item per row in the same order, so a tree row index is also an FRows index.
void TfrmUpdate::FillList() {
  FListFilled = true;
  FRows =
      presenter::ListedUpdates(FInfos, FOptions.ProgramVersion, FOptions.LanguageId,
                               [](text::TDateTime d) { return text::FormatLocaleShortDate(d); });
  // Blocks signals while the items are made so itemChanged and currentItemChanged do not fire;
  // ItemSelected is called once at the end instead.
  const QSignalBlocker block(ui->lvUpdates);
  ui->lvUpdates->clear();
  for (const presenter::UpdateRow &row : FRows) {
    auto *item = new QTreeWidgetItem(ui->lvUpdates);
    item->setText(0, Q(row.Caption));
    item->setText(1, Q(row.NewText));
    item->setText(2, Q(row.YourText));
    item->setText(3, Q(row.SizeText));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    for (int column = 0; column < 4; ++column) item->setToolTip(column, Q(row.Tip));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.Ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kStateRole, static_cast<int>(update::ItemState::Pending));
    item->setIcon(0, style()->standardIcon(QStyle::SP_ArrowDown));
  }
  // Column 0 is the stretched one, so only columns 1 to 3 are sized to their contents.
  for (int column = 1; column < 4; ++column) ui->lvUpdates->resizeColumnToContents(column);
  if (ui->lvUpdates->topLevelItemCount() > 0)
    ui->lvUpdates->setCurrentItem(ui->lvUpdates->topLevelItem(0));
  ItemSelected();
}

void TfrmUpdate::ItemSelected() {
  ui->cbxUrls->clear();
  QTreeWidgetItem *item = ui->lvUpdates->currentItem();
  if (!item) return;
  const int row = ui->lvUpdates->indexOfTopLevelItem(item);
  // The row's Index leads back to the descriptor entry, whose mirrors fill the combo box.
  const update::tUpdateInfo &info = FInfos[FRows[static_cast<size_t>(row)].Index];
  for (const std::string &url : info.urls) ui->cbxUrls->addItem(Q(url));
  // The stored choice is restored, so returning to an item shows the mirror picked for it earlier.
  ui->cbxUrls->setCurrentIndex(info.selectedUrl);
}

bool TfrmUpdate::AnyTicked() const {
  for (int i = 0; i < ui->lvUpdates->topLevelItemCount(); ++i)
    if (ui->lvUpdates->topLevelItem(i)->checkState(0) == Qt::Checked) return true;
  return false;
}

void TfrmUpdate::StartRun() {
  // A second Start during a run, or with nothing ticked, does nothing.
  if (FRunner.Running() || !AnyTicked()) return;
  // The program's windows are hidden only when the user asked for it and a HideProgram callback
  // exists; FHidden records it for RunEnded.
  if (ui->cbxMinimize->isChecked() && FOptions.HideProgram) {
    FHidden = true;
    FOptions.HideProgram(true);
  }
  ui->btnAbort->show();
  ui->btnStart->setEnabled(false);
  ui->btnPrev->setEnabled(false);
  ui->btnNext->setEnabled(false);
  ui->btnFinish->setEnabled(false);
  ui->mErrors->clear();
  ui->pb1->show();
  ui->pb2->show();
  ui->pb1->setValue(0);
  // Every row becomes a runner item, ticked or not, and FRunRows maps runner item i back to tree
  // row i.
  FRunner.Items.clear();
  FRunRows.clear();
  for (int i = 0; i < ui->lvUpdates->topLevelItemCount(); ++i) {
    QTreeWidgetItem *item = ui->lvUpdates->topLevelItem(i);
    const presenter::UpdateRow &row = FRows[static_cast<size_t>(i)];
    update::UpdateItem runItem;
    runItem.Info = FInfos[row.Index];
    runItem.Caption = row.Caption;
    runItem.Ticked = item->checkState(0) == Qt::Checked;
    // Every item is marked signed only when the update check succeeded.
    runItem.Signed = FUpdates.Success();
    FRunner.Items.push_back(runItem);
    FRunRows.push_back(i);
  }
  FRunner.Start();
}

// Runner item numbers outside FRunRows, such as those from a run set up elsewhere, are ignored.
void TfrmUpdate::ShowItemState(size_t runnerItem, update::ItemState state) {
  if (runnerItem >= FRunRows.size()) return;
  QTreeWidgetItem *item = ui->lvUpdates->topLevelItem(FRunRows[runnerItem]);
  if (!item) return;
  // Blocked so that the uncheck below does not raise itemChanged and re-enable Start in the middle
  // of a run.
  const QSignalBlocker block(ui->lvUpdates);
  item->setData(0, kStateRole, static_cast<int>(state));
  const QStyle::StandardPixmap picture =
      state == update::ItemState::Done     ? QStyle::SP_DialogApplyButton
      : state == update::ItemState::Failed ? QStyle::SP_MessageBoxCritical
                                           : QStyle::SP_ArrowDown;
  item->setIcon(0, style()->standardIcon(picture));
  // A finished or failed item is unticked, so a second Start does not run it again.
  if (state != update::ItemState::Pending) item->setCheckState(0, Qt::Unchecked);
}

// Shows the program's windows again when StartRun hid them, then restores the buttons that
// StartRun disabled.
void TfrmUpdate::RunEnded() {
  if (FHidden && FOptions.HideProgram) FOptions.HideProgram(false);
  FHidden = false;
  ui->btnStart->setEnabled(AnyTicked());
  ui->btnAbort->hide();
  ui->btnFinish->setEnabled(true);
  ui->pb1->hide();
  const bool errors = !ui->mErrors->toPlainText().isEmpty();
  // With errors the wizard jumps to the error page; otherwise it re-shows the current page so the
  // buttons are recomputed.
  ShowPage(errors ? WizardPage::Finish : Page());
}

// Accepted tells the caller that sites, languages or icons must be reloaded; otherwise the dialog
// is rejected.
void TfrmUpdate::FinishClicked() {
  FRunner.Abort();
  if (FRunner.ReloadSites || FRunner.ReloadLanguages || FRunner.ReloadIcons)
    accept();
  else
    QDialog::reject();
}

// While a run keeps Finish disabled, Escape does nothing.
void TfrmUpdate::reject() {
  // Escape and the window's close button: only when the wizard could finish, and then as
  // Finish does, so that what a run installed is still reloaded.
  if (ui->btnFinish->isEnabled()) FinishClicked();
}

void TfrmUpdate::closeEvent(QCloseEvent *event) {
  // Closing the window is refused during a run, for the same reason as in reject.
  if (!ui->btnFinish->isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  FinishClicked();
}

// Any close or hide ends the run and resets the run controls and list state, so a later showing
// starts from a fresh state.
void TfrmUpdate::hideEvent(QHideEvent *event) {
  QDialog::hideEvent(event);
  FRunner.Abort();
  FListFilled = false;
  ui->btnStart->setEnabled(true);
  ui->btnAbort->hide();
  ui->mErrors->clear();
  ui->pb1->hide();
}

}  // namespace trawler::ui
