// The geometry of the box editor: a box in screen points over a picture, the
// grips it can be taken by, the cursor of each grip, and the drag that turns
// pointer positions into a new box. Pure values, so that every rule can be
// checked without a window.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <Qt>
#include <array>
#include <optional>

#include "roll/box.h"

namespace korvel::ui {

// A box in points over a picture: centre, half width, half height and the
// angle in radians (positive turns clockwise on the screen, y pointing down).
struct PxBox {
  QPointF centre;
  double halfWidth = 0;
  double halfHeight = 0;
  double angle = 0;

  static PxBox of(const Box &box, QSizeF picture);
  // A screen vector in the box's own frame, and back.
  QPointF toLocal(QPointF v) const;
  QPointF toPicture(QPointF v) const;
  // 26 points beyond the middle of the top edge, along the box's up direction.
  QPointF knob() const;
  // Top left, top right, bottom right, bottom left.
  std::array<QPointF, 4> corners() const;
  // The Box in fractions of the picture, the angle in degrees rounded to two
  // decimals.
  Box toBox(QSizeF picture) const;
};

// What a pointer takes hold of: edges (one is an edge, two a corner), all four
// (the whole box), or the knob.
struct Grip {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  bool rotate = false;

  static Grip move() { return {true, true, true, true, false}; }
  static Grip knob() { return {false, false, false, false, true}; }
  bool isMove() const { return left && top && right && bottom; }
  bool operator==(const Grip &) const = default;
};

inline constexpr double kKnobReach = 26;
inline constexpr double kKnobRadius = 12;
inline constexpr double kEdgeReach = 10;
inline constexpr double kMinHalfSize = 12;

// The grip under point p (in picture coordinates), or none outside the box.
std::optional<Grip> hitTest(const PxBox &box, QPointF p);

// The cursor of a grip on a box turned by `angle` radians.
Qt::CursorShape cursorFor(const Grip &grip, double angle);

// A drag from its start: each update computes the box anew from the start
// values, never by accumulating steps.
class BoxDrag {
 public:
  // Begins at point p over the box shown: on a grip, or a new box when the
  // point is outside the box.
  BoxDrag(const PxBox &shown, QPointF p);

  const Grip &grip() const { return grip_; }
  bool drawsNew() const { return drawsNew_; }
  // The box for the pointer at p over a picture of the given size.
  PxBox update(QPointF p, QSizeF picture) const;

 private:
  Grip grip_;
  bool drawsNew_ = false;
  QPointF start_;
  PxBox startBox_;
  QPointF anchor_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace korvel::ui
