#pragma once
// Lines of text that scroll upwards continuously while the widget is shown, starting again
// from below once the last line has left at the top. Showing starts the first line a third
// of the way down, so the text is in view at once.

#include <QStringList>
#include <QWidget>

class QTimer;

namespace trawler::ui {

class ScrollingLines : public QWidget {
  Q_OBJECT
 public:
  explicit ScrollingLines(QWidget *parent = nullptr);

  void SetLines(const QStringList &lines);
  const QStringList &Lines() const { return FLines; }
  bool Scrolling() const;
  // How far the text has moved up since it started at the bottom edge, in pixels.
  int Offset() const { return FOffset; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void Step();

  QStringList FLines;
  QTimer *FTimer;
  int FOffset = 0;
};

}  // namespace trawler::ui
