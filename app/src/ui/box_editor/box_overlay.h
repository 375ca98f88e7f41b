// Paints a crop box over a picture: the outside darkened, the outline, and
// while editing a grid, the handles and the turning knob.
#pragma once

#include <QColor>
#include <QSizeF>

#include "roll/box.h"

class QPainter;

namespace korvel::ui {

struct BoxOverlay {
  Box box;
  QColor colour;
  double dim = 0.5;
  bool editing = false;
  bool rotating = false;

  // Paints on a canvas of the picture's size, origin at the picture's top left.
  void paint(QPainter &painter, QSizeF canvas) const;
  bool operator==(const BoxOverlay &) const = default;
};

}  // namespace korvel::ui
