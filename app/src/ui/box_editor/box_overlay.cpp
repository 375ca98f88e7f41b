/*
 * Draws one crop box in picture coordinates, from the bottom up: shade, outline, then, only while
 * editing, grid, handles and knob. Its positions come from PxBox, the geometry that hit testing
 * uses too, so the handles appear where the pointer finds them.
 */
#include "ui/box_editor/box_overlay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "ui/box_editor/box_geometry.h"
#include "ui/common/theme.h"

namespace korvel::ui {

void BoxOverlay::paint(QPainter &painter, QSizeF canvas) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  PxBox px = PxBox::of(box, canvas);
  auto corners = px.corners();
  QPolygonF outline(QList<QPointF>(corners.begin(), corners.end()));

  QPainterPath shade;
  shade.setFillRule(Qt::OddEvenFill);
  shade.addRect(QRectF(QPointF(0, 0), canvas));
  // Under the odd-even rule the area inside both shapes counts twice and stays clear, which cuts
  // the box out of the shade.
  shade.addPolygon(outline);
  QColor black(0, 0, 0);
  black.setAlphaF(dim);
  painter.fillPath(shade, black);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, editing ? 1.5 : 1.2, line));
  painter.drawPolygon(outline);
  if (!editing) {
    // This early return needs its own restore() to balance the save() above.
    painter.restore();
    return;
  }

  QColor gridColour = colour;
  gridColour.setAlphaF(rotating ? 0.3 : 0.22);
  painter.setPen(QPen(gridColour, 1));
  int n = rotating ? 8 : 3;
  double w = px.halfWidth, h = px.halfHeight;
  for (int i = 1; i < n; ++i) {
    // Runs evenly between the edges at -1 and 1: three parts give lines at -1/3 and 1/3, eight
    // give seven lines with one through the centre.
    double m = 2.0 * i / n - 1;
    painter.drawLine(px.centre + px.toPicture({m * w, -h}), px.centre + px.toPicture({m * w, h}));
    painter.drawLine(px.centre + px.toPicture({-w, m * h}), px.centre + px.toPicture({w, m * h}));
  }

  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  for (const QPointF &corner : corners) painter.drawEllipse(corner, 5, 5);
  // The modulo joins the last corner to the first, for the handle of the left edge.
  for (int i = 0; i < 4; ++i) painter.drawEllipse((corners[i] + corners[(i + 1) % 4]) / 2, 4, 4);

  QPointF topMiddle = (corners[0] + corners[1]) / 2;
  QPointF knob = px.knob();
  painter.setPen(QPen(colour, 1.2));
  painter.drawLine(topMiddle, knob);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::colour(0xFF09090B));
  // Drawn after the stem, so the disc covers the end that reaches the knob's centre.
  painter.drawEllipse(knob, 7, 7);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 1.5));
  painter.drawEllipse(knob, 7, 7);
  painter.restore();
}

}  // namespace korvel::ui
