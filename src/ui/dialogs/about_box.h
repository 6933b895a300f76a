#pragma once
// TAboutBox: the about box. Its lines scroll upwards while it is shown; below them two link
// labels, one that writes to the maker and one that opens the home page. The window that
// opens it decides what the links do; a link with no address behind it is not offered.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace Ui {
class TAboutBox;
}

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class ScrollingLines;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(const lang::tALanglist &lang, QWidget *parent = nullptr);
  ~TAboutBox() override;

  void SetLines(const std::vector<std::string> &lines);
  // Which of the two links are offered.
  void OfferLinks(bool mail, bool homePage);
  ScrollingLines *Lines() const;

 signals:
  void MailClicked();
  void HomePageClicked();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  static void Underline(QLabel *label, bool on);

  std::unique_ptr<Ui::TAboutBox> ui;
};

}  // namespace trawler::ui
