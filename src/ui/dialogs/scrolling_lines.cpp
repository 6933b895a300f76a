#include "ui/dialogs/scrolling_lines.h"

#include <QPainter>
#include <QTimer>

namespace trawler::ui {

namespace {
constexpr int kStepMs = 40;  // one pixel up per step: about 25 pixels a second
}

ScrollingLines::ScrollingLines(QWidget *parent) : QWidget(parent), FTimer(new QTimer(this)) {
  FTimer->setInterval(kStepMs);
  connect(FTimer, &QTimer::timeout, this, &ScrollingLines::Step);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ScrollingLines::SetLines(const QStringList &lines) {
  FLines = lines;
  FOffset = 0;
  update();
}

bool ScrollingLines::Scrolling() const { return FTimer->isActive(); }

void ScrollingLines::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The first lines are in view at once, a third of the way down, and move up from there.
  FOffset = height() * 2 / 3;
  FTimer->start();
}

void ScrollingLines::hideEvent(QHideEvent *event) {
  FTimer->stop();
  QWidget::hideEvent(event);
}

void ScrollingLines::Step() {
  const int textHeight = fontMetrics().lineSpacing() * static_cast<int>(FLines.size());
  // Once the text has left at the top it comes in again from the bottom.
  if (++FOffset > height() + textHeight) FOffset = 0;
  update();
}

void ScrollingLines::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  const int lineHeight = fontMetrics().lineSpacing();
  int y = height() - FOffset;
  for (const QString &line : FLines) {
    if (y + lineHeight > 0 && y < height())
      painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
    y += lineHeight;
  }
}

}  // namespace trawler::ui
