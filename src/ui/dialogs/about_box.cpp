/*
 * Sets up the about box from its form, passes the scrolling panel its lines, and decides which of
 * the two link labels appear. An event filter on each label makes it act as a link: hovering
 * underlines it, and a left click inside it emits a signal that the owning window answers.
 */
#include "ui/dialogs/about_box.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/dialogs/scrolling_lines.h"
#include "ui/translate/translate.h"
#include "ui_about_box.h"

namespace trawler::ui {

TAboutBox::TAboutBox(const lang::tALanglist &lang, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TAboutBox>()) {
  ui->setupUi(this);
  ApplyToComponent(this, lang);
  // The filter has to be installed on each label; without it they would stay plain text with no
  // underline and no click.
  for (QLabel *link : {ui->lblEMail, ui->lblHomePage}) {
    link->setAttribute(Qt::WA_Hover);
    link->installEventFilter(this);
  }
}

TAboutBox::~TAboutBox() = default;

ScrollingLines *TAboutBox::Lines() const { return ui->pnlScroll; }

void TAboutBox::SetLines(const std::vector<std::string> &lines) {
  QStringList texts;
  for (const std::string &line : lines) texts << QString::fromStdString(line);
  ui->pnlScroll->SetLines(texts);
}

void TAboutBox::OfferLinks(bool mail, bool homePage) {
  ui->lblEMail->setVisible(mail);
  ui->lblHomePage->setVisible(homePage);
  // The panel holding the links is hidden when neither link is offered, so no empty strip remains.
  ui->pnlOthers->setVisible(mail || homePage);
}

void TAboutBox::Underline(QLabel *label, bool on) {
  QFont font = label->font();
  font.setUnderline(on);
  label->setFont(font);
}

// A link label is underlined while the mouse is over it, and a click with the left button
// follows it.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
  auto *label = qobject_cast<QLabel *>(watched);
  if (label && (label == ui->lblEMail || label == ui->lblHomePage)) {
    switch (event->type()) {
      case QEvent::Enter:
        Underline(label, true);
        break;
      case QEvent::Leave:
        Underline(label, false);
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
          if (label == ui->lblEMail)
            emit MailClicked();
          else
            emit HomePageClicked();
          // Returning true consumes the release, so the label does nothing more with it.
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace trawler::ui
