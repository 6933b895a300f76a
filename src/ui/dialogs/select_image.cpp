/*
 * Fills a list with the caller's pictures each time the dialog is shown, each captioned from its
 * index, and preselects one. OK is enabled only while a picture is selected, and a double click
 * accepts at once.
 */
#include "ui/dialogs/select_image.h"

#include <QListWidget>
#include <QPushButton>

#include "presenter/dialogs/picture_choice.h"
#include "ui/translate/translate.h"
#include "ui_select_image.h"

namespace trawler::ui {

TfrmSelectImage::TfrmSelectImage(const lang::tALanglist &lang, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSelectImage>()) {
  ui->setupUi(this);
  ApplyToComponent(this, lang);
  connect(ui->lvImgs, &QListWidget::itemSelectionChanged, this, &TfrmSelectImage::SelectionChanged);
  connect(ui->lvImgs, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Runs once here so that OK starts disabled while the list is still empty.
  SelectionChanged();
}

TfrmSelectImage::~TfrmSelectImage() = default;

void TfrmSelectImage::SetImages(QList<QIcon> images) { FImages = std::move(images); }

int TfrmSelectImage::SelectedPicture() const {
  const QList<QListWidgetItem *> selected = ui->lvImgs->selectedItems();
  // Items are added in FImages order, so a row number is also the picture's number.
  return selected.isEmpty() ? -1 : ui->lvImgs->row(selected.first());
}

void TfrmSelectImage::showEvent(QShowEvent *event) {
  // Rebuilt on every showing: the caller may have changed the pictures or the choice.
  Rebuild();
  QDialog::showEvent(event);
}

void TfrmSelectImage::Rebuild() {
  QListWidget *list = ui->lvImgs;
  // Updates are held off while the list is cleared and refilled, so it repaints only once.
  list->setUpdatesEnabled(false);
  list->clear();
  for (int i = 0; i < FImages.size(); ++i)
    new QListWidgetItem(FImages.at(i), QString::fromStdString(presenter::PictureCaption(i)), list);
  list->setUpdatesEnabled(true);
  const int chosen = presenter::PreselectedPicture(InitialIndex, list->count());
  if (chosen >= 0) {
    QListWidgetItem *item = list->item(chosen);
    list->setCurrentItem(item);
    list->scrollToItem(item);
  }
  list->setFocus();
  // OK follows the selection just set, or its absence.
  SelectionChanged();
}

void TfrmSelectImage::SelectionChanged() {
  ui->btnOk->setEnabled(!ui->lvImgs->selectedItems().isEmpty());
}

}  // namespace trawler::ui
