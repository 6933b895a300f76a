/*
 * Shows a colour as a swatch and its hex name on a push button; clicking opens the colour dialog,
 * and a valid choice goes through SetColour, which emits ColourChanged. The free functions convert
 * the stored integer form to and from QColor.
 */
#include "ui/options/colour_button.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace trawler::ui {

TColourButton::TColourButton(QWidget *parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, [this] { Choose(); });
  SetColour(FColour);
}

void TColourButton::SetColour(const QColor &colour) {
  FColour = colour;
  QPixmap swatch(32, 14);
  swatch.fill(colour);
  QPainter(&swatch).drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
  setText(colour.name());
  emit ColourChanged(colour);
}

void TColourButton::Choose() {
  const QColor chosen = QColorDialog::getColor(FColour, this);
  if (chosen.isValid()) SetColour(chosen);
}

// Red is the low byte and blue the third byte, so 0x00FF8040 gives red 0x40, green 0x80 and blue
// 0xFF; StoredFromColour packs it back the same way.
QColor ColourFromStored(int bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int StoredFromColour(const QColor &colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace trawler::ui
