#pragma once
// TfrmDString: the small modal prompt for one line of text (the name of an expression
// template). OK is the default button and is enabled only while the box holds text; Cancel
// is the cancel button.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TfrmDString;
}

namespace trawler::ui {

class TfrmDString : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDString(QWidget *parent = nullptr);
  ~TfrmDString() override;

  // Shows the prompt with `text` in the box, all of it selected; true and the box's text in
  // `text` when it ends with OK.
  bool Execute(QString &text);

 private:
  void edtStringChange();

  std::unique_ptr<Ui::TfrmDString> ui;
};

}  // namespace trawler::ui
