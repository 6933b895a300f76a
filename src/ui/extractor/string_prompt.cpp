/*
 * Builds the one-line prompt from its form and ties OK's enabled state to the box's text through
 * the presenter's rule; Execute seeds the box, runs the dialog modally and writes the text back
 * only when it is accepted.
 */
#include "ui/extractor/string_prompt.h"

#include "presenter/extractor/extractor_rules.h"
#include "ui_string_prompt.h"

namespace trawler::ui {

TfrmDString::TfrmDString(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmDString>()) {
  ui->setupUi(this);
  connect(ui->edtString, &QLineEdit::textChanged, this, [this] { edtStringChange(); });
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Run once here so OK starts out in the state the rule gives for the form's initial text, before
  // any edit fires textChanged.
  edtStringChange();
}

TfrmDString::~TfrmDString() = default;

void TfrmDString::edtStringChange() {
  ui->btnOK->setEnabled(presenter::StringPromptAcceptable(ui->edtString->text().toStdString()));
}

bool TfrmDString::Execute(QString &text) {
  ui->edtString->setText(text);
  ui->edtString->selectAll();
  ui->edtString->setFocus();
  if (exec() != QDialog::Accepted) return false;
  text = ui->edtString->text();
  return true;
}

}  // namespace trawler::ui
