#pragma once
// TfrmHTMLView: the HTML page window. One safe HTML view filling the window, on top of the
// other windows and not modal; it shows the page it is given and nothing else.

#include <QDialog>

#include <memory>

class QTextBrowser;

namespace Ui {
class TfrmHTMLView;
}

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class TfrmHTMLView : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmHTMLView(const lang::tALanglist &lang, QWidget *parent = nullptr);
  ~TfrmHTMLView() override;

  QTextBrowser *View() const;  // hl

 private:
  std::unique_ptr<Ui::TfrmHTMLView> ui;
};

}  // namespace trawler::ui
