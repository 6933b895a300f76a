#pragma once
// A button that shows a colour and lets the user choose another with the colour dialog.

#include <QColor>
#include <QPushButton>

namespace trawler::ui {

class TColourButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TColourButton(QWidget *parent = nullptr);
  QColor Colour() const { return FColour; }
  void SetColour(const QColor &colour);

 signals:
  void ColourChanged(const QColor &colour);

 private:
  void Choose();
  QColor FColour = Qt::blue;
};

// The stored colour (blue, green and red bytes, low byte red) and back.
QColor ColourFromStored(int bgr);
int StoredFromColour(const QColor &colour);

}  // namespace trawler::ui
