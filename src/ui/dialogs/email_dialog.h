#pragma once
// TfrmEmail: the e-mail dialog. It shows a mail to the maker for the user to complete
// (address, subject, message) and, on Send, hands it as one correctly encoded mailto:
// address to whoever opens addresses for the program; the user's mail program does the
// sending. Send is offered only while the address can be sent to.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "presenter/dialogs/mail_message.h"

namespace Ui {
class TfrmEmail;
}

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class TfrmEmail : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEmail(const lang::tALanglist &lang, QWidget *parent = nullptr);
  ~TfrmEmail() override;

  void SetDraft(const presenter::MailDraft &draft);
  presenter::MailDraft Draft() const;

  // Receives the mailto: address when the user sends.
  std::function<void(const std::string &mailto)> OnSend;

 private:
  void Send();
  void UpdateSend();

  std::unique_ptr<Ui::TfrmEmail> ui;
};

}  // namespace trawler::ui
