#pragma once
// TfrmSelectImage: the picture chooser. The caller gives it a list of pictures and the one
// to preselect (InitialIndex), shows it modally and, after OK, reads the chosen picture's
// number. The category manager uses it to give a user category its picture.

#include <QDialog>
#include <QIcon>
#include <QList>

#include <memory>

namespace Ui {
class TfrmSelectImage;
}

namespace trawler::lang {
class tALanglist;
}

namespace trawler::ui {

class TfrmSelectImage : public QDialog {
  Q_OBJECT
 public:
  // Translated by `lang` once, when created.
  TfrmSelectImage(const lang::tALanglist &lang, QWidget *parent = nullptr);
  ~TfrmSelectImage() override;

  // The pictures offered, in order; their numbers are their places in the list.
  void SetImages(QList<QIcon> images);
  // The picture to preselect; one the list does not have preselects the first.
  int InitialIndex = 0;
  // The number of the selected picture; -1 when none is.
  int SelectedPicture() const;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void Rebuild();
  void SelectionChanged();

  std::unique_ptr<Ui::TfrmSelectImage> ui;
  QList<QIcon> FImages;
};

}  // namespace trawler::ui
