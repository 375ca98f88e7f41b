// The box editor's geometry: hit test, cursors, and the drag rules.
#include <gtest/gtest.h>

#include <cmath>

#include "ui/box_editor/box_geometry.h"

using namespace korvel;
using namespace korvel::ui;

namespace {

// Checks the box editor's geometry in picture points, against one box with round numbers. A Box
// holds edges as fractions of the picture and an angle in degrees; PxBox::of turns that into
// points and radians, and toBox turns it back. A BoxDrag takes its grip from the point where the
// press lands, and each update then gives the whole resulting box for the current pointer. The
// drag tests therefore assert the grip first, since the numbers after it mean nothing for another
// one.
const QSizeF kPicture(600, 400);
// A box from (100, 100) to (300, 300) on a 600 × 400 picture: centre (200, 200),
// half sizes 100.
Box square(double angle = 0) { return Box({100 / 600.0, 0.25, 300 / 600.0, 0.75}, angle); }

TEST(BoxGeometry, PxBoxConvertsBothWays) {
  PxBox px = PxBox::of(square(10), kPicture);
  EXPECT_NEAR(px.centre.x(), 200, 1e-9);
  EXPECT_NEAR(px.centre.y(), 200, 1e-9);
  EXPECT_NEAR(px.halfWidth, 100, 1e-9);
  EXPECT_NEAR(px.angle, 10 * M_PI / 180, 1e-12);
  QPointF v(13, -7);
  // Both calls turn a vector without adding the centre, which is why other tests add or subtract
  // the centre themselves.
  QPointF back = px.toPicture(px.toLocal(v));
  EXPECT_NEAR(back.x(), 13, 1e-9);
  EXPECT_NEAR(back.y(), -7, 1e-9);
  Box again = px.toBox(kPicture);
  EXPECT_NEAR(again.rect().left, square().rect().left, 1e-12);
  // Compared exactly, unlike the edges: the trip through radians must not leave 10 degrees as
  // 9.999….
  EXPECT_EQ(again.angle(), 10);
  // The knob is 26 points above the top edge of an unturned box.
  PxBox flat = PxBox::of(square(), kPicture);
  EXPECT_NEAR(flat.knob().y(), 100 - 26, 1e-9);
  EXPECT_NEAR(flat.corners()[2].x(), 300, 1e-9);
}

struct HitCase {
  QPointF point;
  std::optional<Grip> grip;
};

TEST(BoxGeometry, HitTestFindsEdgesCornersMoveAndKnob) {
  PxBox px = PxBox::of(square(), kPicture);
  // Grip's first four flags are left, top, right, bottom, so a corner is two of them set together.
  // The knob's centre is at y = 74; its probe at y = 86 is 14 points above the top edge, out of
  // that edge's reach, so only the knob can answer.
  const HitCase cases[] = {
      {{100 - 11, 200}, std::nullopt},                      // 11 points left of the left edge: nothing
      {{100 - 10, 200}, Grip{true, false, false, false}},   // 10 points: the left edge
      {{300 + 10, 200}, Grip{false, false, true, false}},
      {{200, 300 + 9}, Grip{false, false, false, true}},
      {{105, 105}, Grip{true, true, false, false}},         // a corner
      {{200, 200}, Grip::move()},
      {{200, 100 - 26 + 12}, Grip::knob()},
      {{400, 390}, std::nullopt},
  };
  for (const HitCase &c : cases) {
    std::optional<Grip> hit = hitTest(px, c.point);
    EXPECT_EQ(hit.has_value(), c.grip.has_value()) << c.point.x() << "," << c.point.y();
    // EXPECT_EQ lets the test go on after a mismatch, so both must hold a value before they are
    // dereferenced.
    if (hit && c.grip) {
      EXPECT_TRUE(*hit == *c.grip) << c.point.x() << "," << c.point.y();
    }
  }
}

TEST(BoxGeometry, CursorsFollowTheAngleInStepsOf45Degrees) {
  Grip left{true, false, false, false}, bottom{false, false, false, true};
  Grip bottomRight{false, false, true, true}, topRight{false, true, true, false};
  EXPECT_EQ(cursorFor(left, 0), Qt::SizeHorCursor);
  EXPECT_EQ(cursorFor(bottom, 0), Qt::SizeVerCursor);
  EXPECT_EQ(cursorFor(bottomRight, 0), Qt::SizeFDiagCursor);
  EXPECT_EQ(cursorFor(topRight, 0), Qt::SizeBDiagCursor);
  double turned = M_PI / 4;
  EXPECT_TRUE(cursorFor(left, turned) == Qt::SizeFDiagCursor || cursorFor(left, turned) == Qt::SizeBDiagCursor);
  // With y growing downwards, a positive angle turns clockwise on screen: the left edge's outward
  // direction goes from left to up and left, which is the FDiag line.
  EXPECT_EQ(cursorFor(left, turned), Qt::SizeFDiagCursor);
  EXPECT_EQ(cursorFor(Grip::move(), 0), Qt::SizeAllCursor);
  EXPECT_EQ(cursorFor(Grip::knob(), 0), Qt::OpenHandCursor);
}

TEST(BoxGeometry, AnEdgeDraggedPastTheOppositeOneTurnsTheBoxOver) {
  PxBox shown = PxBox::of(square(5), kPicture);
  QPointF rightEdge = shown.centre + shown.toPicture({100, 0});
  BoxDrag drag(shown, rightEdge);
  ASSERT_TRUE(drag.grip().right);
  // Far past the left edge, along the box's own x axis.
  PxBox moved = drag.update(rightEdge + shown.toPicture({-205, 0}), kPicture);
  EXPECT_GE(moved.halfWidth * 2, 24 - 1e-9);
  EXPECT_NEAR(moved.halfWidth, 12, 1e-9);  // 200 - 205 = -5: kept at 24 points
  EXPECT_EQ(moved.angle, shown.angle);
  QPointF local = shown.toLocal(moved.centre - shown.centre);
  // With the left edge held at -100 and a half width of 12, the centre comes to about -112.
  EXPECT_LT(local.x(), -100);  // now on the other side of the left edge
}

TEST(BoxGeometry, AnEdgeDraggedFarOutsideStopsAPicturesSizeBeyondIt) {
  PxBox shown = PxBox::of(square(), kPicture);
  QPointF rightEdge = shown.centre + QPointF(shown.halfWidth, 0);
  BoxDrag drag(shown, rightEdge);
  ASSERT_TRUE(drag.grip().right);
  Box far = drag.update({kPicture.width() * 10, rightEdge.y()}, kPicture).toBox(kPicture);
  // Edges are fractions, so 2 is x = 1200: one picture width past the right border, though the
  // pointer is at 6000.
  EXPECT_NEAR(far.rect().right, 2, 1e-9);
  EXPECT_NEAR(far.rect().left, square().rect().left, 1e-9);  // the other edge stays put
  BoxDrag drawn(shown, {-5, -5});
  ASSERT_TRUE(drawn.drawsNew());
  Box drawnFar = drawn.update({kPicture.width() * 10, kPicture.height() * 10}, kPicture).toBox(kPicture);
  EXPECT_NEAR(drawnFar.rect().right, 2, 1e-9);
  EXPECT_NEAR(drawnFar.rect().bottom, 2, 1e-9);
}

TEST(BoxGeometry, ADragFromOutsideDrawsANewBoxWithTheOldAngle) {
  PxBox shown = PxBox::of(square(3), kPicture);
  BoxDrag drag(shown, {450, 50});
  EXPECT_TRUE(drag.drawsNew());
  PxBox tiny = drag.update({452, 51}, kPicture);
  EXPECT_NEAR(tiny.halfWidth, 12, 1e-9);
  EXPECT_NEAR(tiny.halfHeight, 12, 1e-9);
  EXPECT_EQ(tiny.angle, shown.angle);
  // The offset is turned with the box, so it measures 100 by 60 along the box's own axes. It
  // counts from the press at (450, 50), untouched by the tiny update before it.
  PxBox larger = drag.update(QPointF(450, 50) + shown.toPicture({100, 60}), kPicture);
  EXPECT_NEAR(larger.halfWidth, 50, 1e-9);
  EXPECT_NEAR(larger.halfHeight, 30, 1e-9);
}

TEST(BoxGeometry, TheKnobSnapsToHalfDegreesAndStopsAt45) {
  PxBox shown = PxBox::of(square(), kPicture);
  BoxDrag drag(shown, shown.knob());
  ASSERT_TRUE(drag.grip().rotate);
  auto turnTo = [&](double degrees) {
    double a = degrees * M_PI / 180;
    // 126 is the half height of 100 plus the knob's 26, and zero degrees points straight up.
    QPointF p = shown.centre + QPointF(std::sin(a), -std::cos(a)) * 126;
    return drag.update(p, kPicture).toBox(kPicture).angle();
  };
  // Snapping works only close to a half degree: 2.9 is 0.1 from 3.0 and snaps, while 2.8 is 0.2
  // away and stays.
  EXPECT_EQ(turnTo(2.9), 3.0);
  EXPECT_EQ(turnTo(2.8), 2.8);
  EXPECT_EQ(turnTo(50), 45);
  EXPECT_EQ(turnTo(-60), -45);
  double odd = turnTo(1.23456);
  EXPECT_EQ(odd, std::round(odd * 100) / 100);  // at most two decimals
}

TEST(BoxGeometry, MovingStopsTheCentreAtThePicturesBorder) {
  PxBox shown = PxBox::of(square(), kPicture);
  BoxDrag drag(shown, {200, 200});
  ASSERT_TRUE(drag.grip().isMove());
  PxBox moved = drag.update({900, -300}, kPicture);
  // The pointer moves by (700, -500), which would put the centre at (900, -300); each axis is
  // clamped by itself. Only the centre is held inside, so half of the box may hang over a border
  // at full size.
  EXPECT_EQ(moved.centre, QPointF(600, 0));
  EXPECT_EQ(moved.halfWidth, shown.halfWidth);
}

}  // namespace
