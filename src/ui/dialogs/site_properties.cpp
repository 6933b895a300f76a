/*
 * Fills a tabbed dialog from texts the presenter has already prepared: one site's details, its
 * parameters and their values, the requests of its last search, and its health. An event filter
 * makes the address label act as a link. It colours the label under the mouse and hands a left
 * click to OnOpenUrl, while the Resume button calls OnResume. The parameter list and FInputs are
 * kept in step row by row, so selecting a parameter can list that input's values.
 */
#include "ui/dialogs/site_properties.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "ui/translate/translate.h"
#include "ui_site_properties.h"

namespace trawler::ui {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

}  // namespace

TfrmSiteProperties::TfrmSiteProperties(const lang::tALanglist &lang, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSiteProperties>()), FLang(lang) {
  ui->setupUi(this);
  ApplyToComponent(this, lang);
  QFont font = ui->lblURL->font();
  font.setUnderline(true);
  ui->lblURL->setFont(font);
  ui->lblURL->setTextInteractionFlags(Qt::NoTextInteraction);  // a link, not a text to select
  ui->lblURL->setAttribute(Qt::WA_Hover);
  // The dialog filters the label's events, so eventFilter can react to entering, leaving and
  // clicking.
  ui->lblURL->installEventFilter(this);
  // The address takes what the numbers leave of the width.
  QHeaderView *header = ui->lvRequests->header();
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column 0 holds the request address and takes the spare width; the method, status and two time
  // columns are sized to fit their contents.
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  connect(ui->lvParams, &QListWidget::itemSelectionChanged, this,
          &TfrmSiteProperties::ParamSelectionChanged);
  QHeaderView *healthHeader = ui->lvHealth->header();
  healthHeader->setStretchLastSection(false);
  healthHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
  // On the Health list, the outcome column (column 1) takes the spare width.
  healthHeader->setSectionResizeMode(1, QHeaderView::Stretch);
  ui->btnResume->hide();
  connect(ui->btnResume, &QPushButton::clicked, this, [this] {
    if (OnResume) OnResume();
  });
}

void TfrmSiteProperties::ShowHealth(const presenter::SiteHealthTexts &health) {
  ui->lblHealthState->setText(Q(health.State));
  ui->btnResume->setVisible(health.Paused);
  ui->lblOutcomes->setText(Q(health.Outcomes));
  ui->lblHealthFirstByte->setText(Q(health.FirstByte));
  ui->lblHealthTotal->setText(Q(health.Total));
  ui->lblHitsPerSearch->setText(Q(health.HitsPerSearch));
  // The rows are rebuilt from scratch, so a second call after a Resume replaces them rather than
  // adding to them.
  ui->lvHealth->clear();
  for (const presenter::SiteHealthRow &row : health.Rows)
    new QTreeWidgetItem(ui->lvHealth,
                        {Q(row.When), Q(row.Outcome), Q(row.FirstByte), Q(row.Total), Q(row.Hits)});
  // Setting it as plain text keeps any markup in the site's answer from being rendered.
  ui->mLastAnswer->setPlainText(Q(health.LastAnswer));
}

TfrmSiteProperties::~TfrmSiteProperties() = default;

void TfrmSiteProperties::Fill(const presenter::SiteProperties &site,
                              const core::EngineReport &report) {
  setWindowTitle(Q(site.Caption));
  ui->pcPages->setCurrentIndex(0);
  ui->lblURL->setText(Q(site.HomeUrl));
  ui->lblURL->setToolTip(Q(site.HomeUrl));
  // Clears a hover colour that may be left over from a previous showing.
  ColourUrl(false);
  ui->lblSDF->setText(Q(site.FileName));
  ui->lblSDF->setToolTip(Q(site.FilePath));
  ui->lblKey->setText(Q(site.Key));
  ui->lblREGION->setText(Q(site.Region));
  ui->mDescription->setPlainText(Q(site.Description));

  ui->cbxCats->clear();
  for (const presenter::SiteCategoryEntry &entry : site.Categories)
    ui->cbxCats->addItem(Q(entry.Caption), Q(entry.Key));
  // SelectedCategory indexes the entries just added; -1 leaves none shown.
  ui->cbxCats->setCurrentIndex(site.SelectedCategory);

  ui->lblBoolean->setText(Q(site.BooleanModes));
  ui->lvValues->clear();
  ui->lvParams->clear();
  // FInputs is refilled in the same loop as the rows, so FInputs[i] belongs to row i.
  FInputs.clear();
  for (const presenter::SiteParamRow &row : site.Params) {
    FInputs.push_back(row.Input);
    ui->lvParams->addItem(Q(row.Caption));
  }
  if (ui->lvParams->count() > 0) {
    // The selection this makes runs ParamSelectionChanged for row 0, which needs FInputs to be
    // filled already.
    ui->lvParams->setCurrentRow(0);
    ui->lvParams->scrollToItem(ui->lvParams->item(0));
  }

  const presenter::SiteSearchTexts texts = presenter::SearchTexts(report, FLang);
  ui->lblStatus->setText(Q(texts.Status));
  ui->lblFirstByte->setText(Q(texts.FirstByte));
  ui->lblTime->setText(Q(texts.Time));
  ui->lblPages->setText(Q(texts.Pages));
  ui->lblHits->setText(Q(texts.Hits));
  ui->lblBytes->setText(Q(texts.Bytes));
  ui->lvRequests->clear();
  for (const core::RequestReport &request : report.requests) {
    auto *item = new QTreeWidgetItem(ui->lvRequests);
    item->setText(0, Q(request.url));
    item->setToolTip(0, Q(request.url));
    item->setText(1, request.post ? QStringLiteral("POST") : QStringLiteral("GET"));
    // A status of 0 or less is shown as a dash.
    item->setText(2, request.status > 0 ? QString::number(request.status) : QStringLiteral("-"));
    item->setText(3, Q(presenter::MillisecondsText(request.firstByteMs)));
    item->setText(4, Q(presenter::MillisecondsText(request.totalMs)));
  }
}

void TfrmSiteProperties::ParamSelectionChanged() {
  // The values list is emptied first, so it stays empty when there is no selection, the row is out
  // of range, or the parameter has no input.
  ui->lvValues->clear();
  const QList<QListWidgetItem *> selected = ui->lvParams->selectedItems();
  if (selected.isEmpty()) return;
  const int row = ui->lvParams->row(selected.first());
  if (row < 0 || row >= static_cast<int>(FInputs.size()) || !FInputs[row]) return;
  const presenter::ValueRows values = presenter::InputValueRows(*FInputs[row]);
  for (const std::string &name : values.Names) ui->lvValues->addItem(Q(name));
  if (values.Selected >= 0) {
    QListWidgetItem *item = ui->lvValues->item(values.Selected);
    ui->lvValues->setCurrentItem(item);
    ui->lvValues->scrollToItem(item);
  }
}

void TfrmSiteProperties::ColourUrl(bool hovered) {
  QPalette palette = ui->lblURL->palette();
  palette.setColor(QPalette::WindowText,
                   hovered ? QColor(Qt::blue) : this->palette().color(QPalette::WindowText));
  ui->lblURL->setPalette(palette);
}

// The address turns blue under the mouse and opens with a click.
bool TfrmSiteProperties::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui->lblURL) {
    if (event->type() == QEvent::Enter) {
      ColourUrl(true);
    } else if (event->type() == QEvent::Leave) {
      ColourUrl(false);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
      const std::string url = ui->lblURL->text().toStdString();
      // The label's own text is the address; if it is empty or OnOpenUrl is unset, the click does
      // nothing.
      if (!url.empty() && OnOpenUrl) OnOpenUrl(url);
      // The release is consumed so the label does nothing more with it; Enter and Leave still go
      // on to the base filter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace trawler::ui
