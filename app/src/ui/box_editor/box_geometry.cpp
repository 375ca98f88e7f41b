/*
 * Converts a crop box between fractions of its picture and points on the screen, and works out
 * what a pointer drag does to it. BoxDrag asks hitTest() once, at its start, which grip it holds;
 * update() then turns, moves or resizes the starting box according to that grip. Hit tests and
 * resizing rotate offsets into the box's own frame, where its edges are upright, and rotate the
 * result back. Angles are radians here and degrees in Box.
 */
#include "ui/box_editor/box_geometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/fixed_text.h"

namespace korvel::ui {
namespace {

constexpr double kPi = std::numbers::pi;

double toDegrees(double radians) { return radians * 180 / kPi; }
double toRadians(double degrees) { return degrees * kPi / 180; }

// The cut refuses a box that reaches past its picture by more than the
// picture's own size; a drag that carries an edge further (the pointer far
// outside the window) stops the edge there instead.
void keepWithinReach(double &centre, double &half, double extent) {
  // For an extent of 600 the edges may lie from -600 to 1200: centre 700 with half 700 spans 0 to
  // 1400, is cut to 0 to 1200, and becomes centre 600 with half 600.
  double low = std::max(centre - half, -extent), high = std::min(centre + half, 2 * extent);
  centre = (low + high) / 2;
  half = std::max((high - low) / 2, kMinHalfSize);
}

}  // namespace

PxBox PxBox::of(const Box &box, QSizeF picture) {
  const BoxRect &r = box.rect();
  PxBox px;
  // Left 0.25 and right 0.75 on a picture 800 wide give centre 400 and half width 200.
  px.centre = QPointF((r.left + r.right) / 2 * picture.width(), (r.top + r.bottom) / 2 * picture.height());
  px.halfWidth = (r.right - r.left) * picture.width() / 2;
  px.halfHeight = (r.bottom - r.top) * picture.height() / 2;
  px.angle = toRadians(box.angle());
  return px;
}

// Rotates by minus the angle, undoing toPicture(). Both take offsets, not positions, so callers
// subtract or add the centre themselves.
QPointF PxBox::toLocal(QPointF v) const {
  double c = std::cos(angle), s = std::sin(angle);
  return {v.x() * c + v.y() * s, -v.x() * s + v.y() * c};
}

QPointF PxBox::toPicture(QPointF v) const {
  double c = std::cos(angle), s = std::sin(angle);
  return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

QPointF PxBox::knob() const { return centre + toPicture(QPointF(0, -halfHeight - kKnobReach)); }

std::array<QPointF, 4> PxBox::corners() const {
  return {centre + toPicture({-halfWidth, -halfHeight}), centre + toPicture({halfWidth, -halfHeight}),
          centre + toPicture({halfWidth, halfHeight}), centre + toPicture({-halfWidth, halfHeight})};
}

Box PxBox::toBox(QSizeF picture) const {
  // The picture must not be empty, since its sides are divisors.
  double cx = centre.x() / picture.width(), cy = centre.y() / picture.height();
  double w = 2 * halfWidth / picture.width(), h = 2 * halfHeight / picture.height();
  return Box({cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}, roundedTo(toDegrees(angle), 2));
}

std::optional<Grip> hitTest(const PxBox &box, QPointF p) {
  if (QLineF(p, box.knob()).length() <= kKnobRadius) return Grip::knob();
  QPointF local = box.toLocal(p - box.centre);
  double x = local.x(), y = local.y(), w = box.halfWidth, h = box.halfHeight;
  Grip grip;
  // Each edge's zone runs past its ends by the same reach, so two zones overlap at a corner and
  // set both flags: with w 100 and h 50, local point (95, -45) takes right and top.
  grip.left = std::abs(y) <= h + kEdgeReach && std::abs(x + w) <= kEdgeReach;
  grip.right = std::abs(y) <= h + kEdgeReach && std::abs(x - w) <= kEdgeReach;
  grip.top = std::abs(x) <= w + kEdgeReach && std::abs(y + h) <= kEdgeReach;
  grip.bottom = std::abs(x) <= w + kEdgeReach && std::abs(y - h) <= kEdgeReach;
  if (grip.left || grip.right || grip.top || grip.bottom) return grip;
  // Reached only when no edge was hit, so a point just inside an edge resizes instead of moving.
  if (std::abs(x) < w && std::abs(y) < h) return Grip::move();
  return std::nullopt;
}

Qt::CursorShape cursorFor(const Grip &grip, double angle) {
  if (grip.rotate) return Qt::OpenHandCursor;
  if (grip.isMove()) return Qt::SizeAllCursor;
  // Opposite edges both set or both clear leave no direction to show.
  if (grip.left == grip.right && grip.top == grip.bottom) return Qt::CrossCursor;
  int dx = int(grip.right) - int(grip.left);
  int dy = int(grip.bottom) - int(grip.top);
  // A resize cursor points both ways, so directions half a turn apart are the same. The top right
  // corner lies at -45 degrees; on a box turned by 45 it comes to 0, the horizontal cursor.
  double direction = std::fmod(std::atan2(double(dy), double(dx)) + angle, kPi);
  if (direction < 0) direction += kPi;
  // The mask folds 4 back to 0: 175 degrees rounds to step 4, which is horizontal again.
  int index = static_cast<int>(std::lround(direction / (kPi / 4))) & 3;
  static constexpr Qt::CursorShape shapes[4] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                Qt::SizeBDiagCursor};
  return shapes[index];
}

BoxDrag::BoxDrag(const PxBox &shown, QPointF p) : start_(p), startBox_(shown) {
  std::optional<Grip> hit = hitTest(shown, p);
  if (!hit) {
    drawsNew_ = true;
    // The edges all start at zero on the anchor, and the right and bottom ones follow the pointer.
    // The new box keeps the angle of the box shown.
    grip_ = Grip{false, false, true, true, false};
    anchor_ = p;
    return;
  }
  grip_ = *hit;
  anchor_ = shown.centre;
  left_ = -shown.halfWidth;
  top_ = -shown.halfHeight;
  right_ = shown.halfWidth;
  bottom_ = shown.halfHeight;
}

PxBox BoxDrag::update(QPointF p, QSizeF picture) const {
  PxBox next = startBox_;
  if (grip_.rotate) {
    QPointF from = start_ - startBox_.centre, to = p - startBox_.centre;
    double swept = std::atan2(to.y(), to.x()) - std::atan2(from.y(), from.x());
    // The shorter way round, so crossing the left of the centre does not jump.
    if (swept > kPi) swept -= 2 * kPi;
    if (swept < -kPi) swept += 2 * kPi;
    double degrees = toDegrees(startBox_.angle) + toDegrees(swept);
    // Snaps to a half degree when close: 12.4 becomes 12.5, while 12.3 is 0.2 away and stays.
    double half = std::round(degrees * 2) / 2;
    if (std::abs(degrees - half) <= 0.15) degrees = half;
    next.angle = toRadians(std::clamp(degrees, -45.0, 45.0));
    return next;
  }
  if (grip_.isMove()) {
    QPointF centre = startBox_.centre + (p - start_);
    // Only the centre is held inside the picture; the edges may hang over.
    next.centre = QPointF(std::clamp(centre.x(), 0.0, picture.width()), std::clamp(centre.y(), 0.0, picture.height()));
    return next;
  }
  QPointF d = startBox_.toLocal(p - start_);
  double l = left_, t = top_, r = right_, b = bottom_;
  if (grip_.left) l += d.x();
  if (grip_.right) r += d.x();
  if (grip_.top) t += d.y();
  if (grip_.bottom) b += d.y();
  // An edge dragged across the opposite one turns the box over.
  double left = std::min(l, r), right = std::max(l, r);
  double top = std::min(t, b), bottom = std::max(t, b);
  // The centre moves to the middle of the new edges, so the opposite edge stays put: halves of 100
  // with the right edge pulled out by 40 give edges -100 and 140, a centre shift of 20 and a half
  // width of 120.
  next.centre = anchor_ + startBox_.toPicture(QPointF((left + right) / 2, (top + bottom) / 2));
  next.halfWidth = std::max((right - left) / 2, kMinHalfSize);
  next.halfHeight = std::max((bottom - top) / 2, kMinHalfSize);
  double cx = next.centre.x(), cy = next.centre.y();
  keepWithinReach(cx, next.halfWidth, picture.width());
  keepWithinReach(cy, next.halfHeight, picture.height());
  next.centre = QPointF(cx, cy);
  return next;
}

}  // namespace korvel::ui
