/*
 * Shows a mail draft for editing and keeps Send enabled only while the To address passes the
 * presenter's check. On Send it turns the edited fields into a mailto address, hands that to
 * OnSend and closes with accept.
 */
#include "ui/dialogs/email_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/translate/translate.h"
#include "ui_email_dialog.h"

namespace trawler::ui {

TfrmEmail::TfrmEmail(const lang::tALanglist &lang, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEmail>()) {
  ui->setupUi(this);
  ApplyToComponent(this, lang);
  connect(ui->edtTo, &QLineEdit::textChanged, this, &TfrmEmail::UpdateSend);
  connect(ui->btnSend, &QPushButton::clicked, this, &TfrmEmail::Send);
  // Called once here so that Send starts in the right state before any text has changed.
  UpdateSend();
}

TfrmEmail::~TfrmEmail() = default;

void TfrmEmail::SetDraft(const presenter::MailDraft &draft) {
  ui->edtTo->setText(QString::fromStdString(draft.To));
  ui->edtSubject->setText(QString::fromStdString(draft.Subject));
  ui->mBody->setPlainText(QString::fromStdString(draft.Body));
  // The address is given: the user starts with what the mail is about.
  if (ui->edtTo->text().isEmpty())
    ui->edtTo->setFocus();
  else if (ui->edtSubject->text().isEmpty())
    ui->edtSubject->setFocus();
  else
    ui->mBody->setFocus();
}

presenter::MailDraft TfrmEmail::Draft() const {
  return {ui->edtTo->text().toStdString(), ui->edtSubject->text().toStdString(),
          ui->mBody->toPlainText().toStdString()};
}

void TfrmEmail::UpdateSend() {
  ui->btnSend->setEnabled(presenter::IsSendableAddress(ui->edtTo->text().toStdString()));
}

void TfrmEmail::Send() {
  const std::string url = presenter::MailtoUrl(Draft());
  // An empty address means the draft could not be turned into a mailto address, so the dialog
  // stays open and nothing is handed on.
  if (url.empty()) return;
  // With no OnSend set the dialog still closes with accept, but the address goes nowhere.
  if (OnSend) OnSend(url);
  accept();
}

}  // namespace trawler::ui
