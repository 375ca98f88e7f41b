// Paints a crop box over a picture: the outside darkened (by `dim`, none at
// 0), the outline, and while editing a grid, the handles and the turning
// knob.
#pragma once

#include <QColor>
#include <QSizeF>
#include <Qt>

#include "roll/box.h"

class QPainter;

namespace korvel::ui {

struct BoxOverlay {
  Box box;
  QColor colour;
  double dim = 0.5;
  bool editing = false;
  bool rotating = false;
  // The outline's pen: a dashed one tells a second box over the same
  // picture from the first.
  Qt::PenStyle line = Qt::SolidLine;

  // Paints on a canvas of the picture's size, origin at the picture's top left.
  void paint(QPainter &painter, QSizeF canvas) const;
  bool operator==(const BoxOverlay &) const = default;
};

}  // namespace korvel::ui
