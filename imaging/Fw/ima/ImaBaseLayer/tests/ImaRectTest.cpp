// Integer rectangles and their geometry.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaRect.h"

namespace ima_rect_test {

// Checks integer rectangles: building them from corners, intersecting, comparing, testing
// containment and cutting one out of another. Most expectations go through printed(), which turns
// a rectangle into its stream text, so one string compares position and size together, and an
// empty rectangle shows as "[empty]" whatever its numbers are. The difference tests build on each
// other: a table pins the result of single cuts, then a loop feeds the second output back in until
// nothing is left outside.
std::string printed(const ImaRect &r) {
  std::ostringstream text;
  text << r;
  return text.str();
}

TEST(ImaRect, CornersIntersectionAndEquality) {
  // Both corners belong to the rectangle and may come in either order: x runs from 2 to 5, so the
  // width is 5 - 2 + 1 = 4. Equal corners therefore give one pixel, not an empty rectangle.
  EXPECT_EQ(printed(ImaRect::fromCorners({5, 7}, {2, 3})), "[2,3,4,5]");
  EXPECT_EQ(printed(ImaRect::fromCorners({2, 3}, {2, 3})), "[2,3,1,1]");
  const ImaRect apart = ImaRect(0, 0, 10, 10).intersect(ImaRect(20, 20, 5, 5));
  // The intersection of rectangles that lie apart is not normalised: the left end is 20, the right
  // limit is 10, so the width is 10 - 20 = -10. Code that uses the result must ask isEmpty()
  // before it trusts the size.
  EXPECT_EQ(apart.x, 20);
  EXPECT_EQ(apart.width, -10);
  EXPECT_EQ(apart.height, -10);
  EXPECT_TRUE(apart.isEmpty());
  EXPECT_EQ(printed(ImaRect(0, 0, 10, 10).intersect(ImaRect(5, -2, 10, 5))), "[5,0,5,3]");
  // Empty rectangles compare equal whatever their position and size.
  EXPECT_TRUE(ImaRect(3, 4, 0, 5) == ImaRect(9, 9, -1, 2));
  EXPECT_FALSE(ImaRect(0, 0, 1, 1) == ImaRect(0, 0, 0, 0));
  EXPECT_TRUE(ImaRect(1, 2, 3, 4) == ImaRect(1, 2, 3, 4));
  EXPECT_TRUE(ImaRect(1, 2, 3, 4) != ImaRect(1, 2, 3, 5));
  EXPECT_EQ(printed(ImaRect(1, 2, 3, 4)), "[1,2,3,4]");
  EXPECT_EQ(printed(ImaRect(1, 2, 0, 4)), "[empty]");
}

TEST(ImaRect, ContainmentAndDisjointness) {
  const ImaRect a(0, 0, 10, 10);
  struct Case {
    ImaRect other;
    bool contains, disjoint;
  };
  const Case cases[] = {
      {ImaRect(0, 0, 10, 10), true, false},  {ImaRect(9, 9, 1, 1), true, false},
      {ImaRect(9, 9, 2, 1), false, false},   {ImaRect(2, 2, 0, 3), false, false},
      {ImaRect(10, 0, 5, 5), false, true},   {ImaRect(-5, 0, 5, 5), false, true},
      {ImaRect(0, 10, 1, 1), false, true},   {ImaRect(-1, -1, 12, 12), false, false},
  };
  for (const Case &c : cases) {
    // The empty case with width 0 is neither contained nor disjoint, so these two answers are not
    // opposites and one cannot be derived from the other.
    EXPECT_EQ(a.contains(c.other), c.contains) << c.other;
    EXPECT_EQ(a.isDisjoint(c.other), c.disjoint) << c.other;
    EXPECT_EQ(c.other.isDisjoint(a), c.disjoint) << c.other;
  }
}

TEST(ImaRect, DifferenceCutsOneStepAtATime) {
  const ImaRect a(0, 0, 10, 10);
  struct Case {
    ImaRect a, b;
    bool outside;
    const char *first, *second;
  };
  const Case cases[] = {
      {a, ImaRect(2, -5, 3, 20), true, "[0,0,2,10]", "[5,0,5,10]"},
      {a, a, false, "[empty]", "[empty]"},
      {ImaRect(0, 0, 0, 5), a, false, "[empty]", "[empty]"},
      {a, ImaRect(0, 0, 0, 0), true, "[0,0,10,10]", "[empty]"},
      {a, ImaRect(20, 0, 5, 5), true, "[0,0,10,10]", "[empty]"},
      {a, ImaRect(0, 4, 10, 10), true, "[0,0,10,4]", "[0,4,10,6]"},
      {a, ImaRect(-1, -1, 12, 5), true, "[0,4,10,6]", "[0,0,10,4]"},
      {a, ImaRect(-3, 0, 10, 10), true, "[7,0,3,10]", "[empty]"},
      {a, ImaRect(3, 0, 7, 10), true, "[0,0,3,10]", "[empty]"},
  };
  for (const Case &c : cases) {
    // Both outputs start as a non-empty rectangle, so an expected "[empty]" proves that
    // difference() wrote to them, also when it returns false.
    ImaRect first(1, 1, 1, 1), second(1, 1, 1, 1);
    EXPECT_EQ(c.a.difference(c.b, first, second), c.outside) << c.a << " - " << c.b;
    EXPECT_EQ(printed(first), c.first) << c.a << " - " << c.b;
    EXPECT_EQ(printed(second), c.second) << c.a << " - " << c.b;
  }
}

TEST(ImaRect, RepeatedDifferenceCoversExactlyTheOutside) {
  // Cutting a centred hole out of a rectangle: the parts found step by step
  // cover every pixel outside the hole once and none inside it.
  const ImaRect a(0, 0, 12, 9), hole(3, 2, 4, 4);
  int covered[9][12] = {};
  ImaRect rest = a, first, second;
  // The first output is a finished part outside the hole, while the second may still overlap it
  // and has to be cut again. The loop ends when that rest is empty or lies wholly inside the hole.
  // Here 108 - 16 = 92 pixels end up counted once.
  while (!rest.isEmpty() && rest.difference(hole, first, second)) {
    for (int y = first.y; y <= first.bottom(); ++y)
      for (int x = first.x; x <= first.right(); ++x) ++covered[y][x];
    rest = second;
  }
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(covered[y][x], hole.contains(ImaRect(x, y, 1, 1)) ? 0 : 1) << x << "," << y;
}

}  // namespace ima_rect_test
