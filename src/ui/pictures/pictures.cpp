/*
 * Draws every picture of the program with QPainter at run time. Draw renders one design, made in a
 * 16-unit square, at 16, 24 and 32 pixels into a single icon; the small helpers draw shared shapes
 * in that square, and each Make function picks a design by index, returning an empty icon for
 * numbers it has no design for. The public list functions keep their pictures in a function-static
 * hash, so each is made once on first use, while WithHealthMark makes a new icon on each call.
 */
#include "ui/pictures/pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace trawler::ui::pictures {
namespace {

using Painter = std::function<void(QPainter&, const QRectF&)>;

// Draws one picture at the usual small and large sizes; painting is done in a
// 16-unit square that is scaled to the pixmap.
QIcon Draw(const Painter& paint) {
  QIcon icon;
  for (int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit design onto the pixmap: at 24 pixels the factor is 1.5, so the centre (8,
    // 8) lands at (12, 12).
    painter.scale(size / 16.0, size / 16.0);
    paint(painter, QRectF(0, 0, 16, 16));
    // Painting must be finished before the pixmap is handed to the icon, which then picks the size
    // closest to the one asked for.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void Disc(QPainter& p, const QRectF& r, QColor fill) {
  p.setPen(QPen(fill.darker(150), 1));
  p.setBrush(fill);
  // The 1.5-unit inset keeps the 1-unit outline inside the square: in a 16-unit square the disc
  // runs from 1.5 to 14.5.
  p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
}

void Tick(QPainter& p, QColor colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // Fixed points in the 16-unit square; callers draw this over a full-size disc, whose centre is
  // (8, 8).
  p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5)}));
}

void Cross(QPainter& p, QColor colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 5), QPointF(11, 11));
  p.drawLine(QPointF(11, 5), QPointF(5, 11));
}

// A page with its top right corner cut off, from (9.5, 1.5) to (12.5, 4.5); the half-unit
// coordinates put 1-unit lines on whole pixels at 16 pixels.
void Page(QPainter& p, QColor fill) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(fill);
  QPainterPath path;
  path.moveTo(3.5, 1.5);
  path.lineTo(9.5, 1.5);
  path.lineTo(12.5, 4.5);
  path.lineTo(12.5, 14.5);
  path.lineTo(3.5, 14.5);
  path.closeSubpath();
  p.drawPath(path);
}

void Hourglass(QPainter& p, QColor colour) {
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(colour);
  // Two triangles meeting point to point at the centre (8, 8).
  p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(12, 2), QPointF(8, 8)}));
  p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(12, 14), QPointF(4, 14)}));
}

// A clock face: the site rests until a time.
void Clock(QPainter& p, const QRectF& r) {
  Disc(p, r, QColor(140, 110, 200));
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  // Both hands start at the centre: one points straight up, the other to the lower right.
  p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
  p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
}

// A warning triangle: the site's answers do not match its description.
void Warning(QPainter& p, const QRectF& r) {
  // Unlike the other helpers, every point comes from r, so the triangle fits any rectangle, such
  // as the 9-unit corner WithHealthMark passes.
  p.setPen(QPen(QColor(150, 90, 0), 1));
  p.setBrush(QColor(250, 190, 40));
  p.drawPolygon(
      QPolygonF({QPointF(r.center().x(), r.top() + 1), QPointF(r.right() - 0.5, r.bottom() - 1),
                 QPointF(r.left() + 0.5, r.bottom() - 1)}));
  // The pen is an eighth of the width: 2 units in the full square, 1.125 in the 9-unit corner.
  p.setPen(QPen(QColor(60, 40, 0), r.width() / 8, Qt::SolidLine, Qt::RoundCap));
  const double x = r.center().x();
  // The bar runs from 35% to 62% of the height and the dot sits at 80%, inside the triangle.
  p.drawLine(QPointF(x, r.top() + r.height() * 0.35), QPointF(x, r.top() + r.height() * 0.62));
  p.drawPoint(QPointF(x, r.top() + r.height() * 0.8));
}

// Indices 0 to 2 have designs; any other number gives an empty icon.
QIcon MakeRow(int index) {
  switch (index) {
    case 0:
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(60, 170, 60));
        Tick(p, Qt::white);
      });
    case 1:
      return Draw([](QPainter& p, const QRectF& r) { Disc(p, r, QColor(200, 200, 200)); });
    case 2:
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(210, 50, 40));
        Cross(p, Qt::white);
      });
    default:
      return {};
  }
}

// Indices 3 and 4 repeat the green tick and red cross discs of the result rows, and 5 uses the
// same clock that marks a resting site.
QIcon MakeEngine(int index) {
  switch (index) {
    case 0:
      return Draw([](QPainter& p, const QRectF&) { Hourglass(p, QColor(170, 170, 170)); });
    case 1:  // working: a play triangle
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(50, 120, 210));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
      });
    case 2:  // suspended: two bars
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(230, 170, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 4.5, 2, 7));
        p.drawRect(QRectF(9, 4.5, 2, 7));
      });
    case 3:
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(60, 170, 60));
        Tick(p, Qt::white);
      });
    case 4:
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(210, 50, 40));
        Cross(p, Qt::white);
      });
    case 5:
      return Draw([](QPainter& p, const QRectF& r) { Clock(p, r); });
    default:
      return {};
  }
}

// Index 1 has no case, so it gives an empty icon like any number outside the list.
QIcon MakeStatus(int index) {
  switch (index) {
    case 0:
      return Draw([](QPainter& p, const QRectF&) { Hourglass(p, QColor(230, 170, 30)); });
    case 2:
      return Draw([](QPainter& p, const QRectF& r) { Disc(p, r, QColor(190, 190, 190)); });
    case 3:  // online: a lit globe
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(60, 150, 220));
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5.5, 1.5, 5, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      });
    case 4:  // offline: a grey globe, struck through
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(160, 160, 160));
        p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(13, 3));
      });
    case 5:  // link checker busy
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(230, 170, 30));
        Tick(p, Qt::white);
      });
    case 6:
      return Draw([](QPainter& p, const QRectF& r) {
        Disc(p, r, QColor(190, 190, 190));
        Tick(p, Qt::white);
      });
    default:
      return {};
  }
}

// Only the listed numbers are drawn; every other number gives an empty icon.
QIcon MakeTool(int index) {
  switch (index) {
    case 13:  // link: two chain rings
      return Draw([](QPainter& p, const QRectF&) {
        p.setPen(QPen(QColor(40, 90, 180), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 5.5, 8, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(6.5, 5.5, 8, 5), 2.5, 2.5);
      });
    case 23:
      return Draw([](QPainter& p, const QRectF&) { Page(p, QColor(215, 215, 215)); });
    case 24:
      return Draw([](QPainter& p, const QRectF&) {
        Page(p, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 190, 20));
        p.drawEllipse(QRectF(8, 8, 7, 7));
      });
    case 27:
    case 28:  // the deleted view: an empty or a filled bin
      // Numbers 27 and 28 share one design; the captured index picks the fill, so only 28 shows a
      // filled bin.
      return Draw([index](QPainter& p, const QRectF&) {
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(index == 28 ? QColor(200, 120, 60) : QColor(235, 235, 235));
        p.drawPolygon(QPolygonF(
            {QPointF(3.5, 4.5), QPointF(12.5, 4.5), QPointF(11.5, 14.5), QPointF(4.5, 14.5)}));
        p.drawLine(QPointF(2, 3), QPointF(14, 3));
        p.drawLine(QPointF(6.5, 1.5), QPointF(9.5, 1.5));
      });
    case 160:  // properties: a page with an information mark
      return Draw([](QPainter& p, const QRectF&) {
        Page(p, Qt::white);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (double y : {4.5, 6.5}) p.drawLine(QPointF(5, y), QPointF(9, y));
        // The disc fills the lower right part of the page: inset by 1.5, it runs from 7.5 to 14.5,
        // with the mark drawn at x 11.
        Disc(p, QRectF(6, 6, 10, 10), QColor(50, 120, 210));
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(11, 8.6));
        p.drawLine(QPointF(11, 10.4), QPointF(11, 13.2));
      });
    case 34:
      return Draw([](QPainter& p, const QRectF&) {
        Page(p, Qt::white);
        p.setPen(QPen(QColor(50, 120, 210), 1));
        for (double y : {6.5, 9.0, 11.5}) p.drawLine(QPointF(5, y), QPointF(11, y));
      });
    default:
      // No made-up picture: a command without one of its own shows its text only.
      return {};
  }
}

// Pictures are made on first use (a pixmap needs the application object) and
// kept for the life of the program.
QIcon Cached(QHash<int, QIcon>& cache, int index, QIcon (*make)(int)) {
  // make runs only when the index is missing; an empty result is stored as well, so an unknown
  // number is not drawn again.
  auto it = cache.find(index);
  if (it == cache.end()) it = cache.insert(index, make(index));
  return *it;
}

}  // namespace

QIcon RowPicture(int index) {
  // Each list has its own cache, as the same number means a different picture in each list.
  static QHash<int, QIcon> cache;
  return Cached(cache, index, MakeRow);
}

QIcon WithHealthMark(const QIcon& base, HealthMark mark) {
  // With no mark the base icon is returned as it is, and no pixmaps are drawn.
  if (mark == HealthMark::None) return base;
  // Draw runs the painter at once within this call, so capturing base by reference stays valid.
  return Draw([&base, mark](QPainter& p, const QRectF& r) {
    // The base is painted over the whole 16-unit square, which the scale in Draw maps onto the
    // full pixmap.
    if (!base.isNull()) base.paint(&p, r.toRect());
    // The mark sits in the lower right corner, over the site's own picture.
    const QRectF corner = base.isNull() ? r : QRectF(7, 7, 9, 9);
    if (mark == HealthMark::Broken) {
      Warning(p, corner);
      return;
    }
    // Clock draws in fixed 16-unit coordinates, so the painter is moved and scaled onto the
    // corner: 9/16 puts its centre (8, 8) at (11.5, 11.5).
    p.translate(corner.topLeft());
    p.scale(corner.width() / 16.0, corner.height() / 16.0);
    Clock(p, QRectF(0, 0, 16, 16));
  });
}

QIcon EnginePicture(int index) {
  static QHash<int, QIcon> cache;
  return Cached(cache, index, MakeEngine);
}

QIcon StatusPicture(int index) {
  static QHash<int, QIcon> cache;
  return Cached(cache, index, MakeStatus);
}

QIcon ToolPicture(int index) {
  static QHash<int, QIcon> cache;
  return Cached(cache, index, MakeTool);
}

}  // namespace trawler::ui::pictures
