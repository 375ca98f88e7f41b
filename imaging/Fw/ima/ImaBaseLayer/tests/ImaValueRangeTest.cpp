// Value ranges, value vectors, boxes and the box text form.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaRaised.h"
#include "ImaXyBox.h"

namespace ima_value_range_test {

// Checks value ranges and the boxes built from them: how ends, width and closedness depend on each
// other, how units are converted and what happens when an operation is refused. Ranges are
// continuous or discrete, and the same numbers give different upper ends in the two kinds, which
// carries through to boxes. Refusals are caught as a code and a text, usually followed by a check
// that the object has kept its old state. The last tests write boxes as text and read them back.
ImaValue px(double v) { return ImaValue(v, IMA_UNIT_PIXEL); }
ImaValue in(double v) { return ImaValue(v, IMA_UNIT_INCH); }

void expectRange(const ImaValueRange &r, double min, double max, double width, bool minClosed, bool maxClosed,
                 const char *what) {
  EXPECT_DOUBLE_EQ(r.getMin().number, min) << what;
  EXPECT_DOUBLE_EQ(r.getMax().number, max) << what;
  EXPECT_DOUBLE_EQ(r.getWidth().number, width) << what;
  EXPECT_EQ(r.isMinClosed(), minClosed) << what;
  EXPECT_EQ(r.isMaxClosed(), maxClosed) << what;
}

TEST(ImaValueRange, DiscreteEndsFollowClosednessAndRoundHalfUp) {
  struct Case {
    double min, width;
    bool minClosed, maxClosed;
    double storedMin, max, storedWidth;
  };
  // A discrete width counts pixels, so a closed range from 2 with width 3 ends at 4. Each open end
  // pushes the upper number out by one: 5 with one end open and 6 with both. Fractions round half
  // up, so 2.5 becomes 3 but -2.5 becomes -2.
  const Case cases[] = {
      {2, 3, true, true, 2, 4, 3},     {2, 3, false, false, 2, 6, 3}, {2, 3, true, false, 2, 5, 3},
      {2, 3, false, true, 2, 5, 3},    {2.4, 2.5, true, true, 2, 4, 3}, {-2.5, 1, true, true, -2, -2, 1},
      {-2.6, 2, true, true, -3, -2, 2}, {7, 0, true, false, 7, 7, 0},
  };
  for (const Case &c : cases) {
    const ImaValueRange r(px(c.min), px(c.width), IMA_DISCRETE, c.minClosed, c.maxClosed);
    // A range without extent takes the closedness of its lower end.
    const bool maxClosed = c.storedWidth == 0 ? c.minClosed : c.maxClosed;
    expectRange(r, c.storedMin, c.max, c.storedWidth, c.minClosed, maxClosed, "discrete");
  }
}

TEST(ImaValueRange, DefaultAndNegativeWidth) {
  const ImaValueRange r;
  expectRange(r, 0, 0, 0, true, true, "default");
  EXPECT_EQ(r.getUnit(), IMA_UNIT_ARBITRARY);
  EXPECT_FALSE(r.isDiscrete());
  // The width is checked at construction and again in setWidth(), with the same code 309.
  const ImaRaised raised = imaRaisedBy([] { ImaValueRange(in(1), in(-0.5)); });
  EXPECT_EQ(raised.code, 309u);
  EXPECT_EQ(raised.text, "Negative width value");
  ImaValueRange kept(in(1), in(2));
  // The refused width must leave the earlier range from 1 to 3 untouched.
  EXPECT_EQ(imaRaisedBy([&] { kept.setWidth(in(-1)); }).code, 309u);
  expectRange(kept, 1, 3, 2, true, true, "refused width");
}

TEST(ImaValueRange, ScaleMirrorsWithNegativeFactor) {
  ImaValueRange r(in(1), in(2), IMA_CONTINUOUS, true, false);
  // A negative factor swaps the ends and takes their closedness along: [1, 3) becomes (-6, -2].
  // The width stays positive at 4.
  r.scale(-2);
  expectRange(r, -6, -2, 4, false, true, "mirrored");
  ImaValueRange d(px(1), px(3), IMA_DISCRETE);
  d.scale(1.5);
  // The upper end follows from the rounded start and width, 2 + 5 - 1 = 6. Scaling the old upper
  // end of 3 would give 4.5 instead.
  expectRange(d, 2, 6, 5, true, true, "discrete scale rounds");  // 1.5 and 4.5 round up
}

TEST(ImaValueRange, SetMaxRecomputesWidthOrRefuses) {
  ImaValueRange r(in(5), in(2));
  // The lower end stays and the width gives way: 6 - 5 = 1.
  r.setMax(in(6));
  expectRange(r, 5, 6, 1, true, true, "set max");
  const ImaRaised raised = imaRaisedBy([&] { r.setMax(in(4)); });
  EXPECT_EQ(raised.code, 308u);
  EXPECT_EQ(raised.text, "Range with min value of 5 and max value of 4 (unit identifier = 43)");
  expectRange(r, 5, 6, 1, true, true, "refused max leaves the range");
  // Start and end coincide and both are open. Setting the maximum to that same value is accepted,
  // as only a value below the minimum is refused.
  ImaValueRange empty(in(3), in(0), IMA_CONTINUOUS, false, false);
  empty.setMax(in(3));
  expectRange(empty, 3, 3, 0, false, false, "an empty range stays empty");
  ImaValueRange d(px(0), px(4), IMA_DISCRETE);
  // The maximum rounds to 10 before the width is taken, and the width counts both end pixels: 10 -
  // 0 + 1 = 11.
  d.setMax(px(9.5));
  expectRange(d, 0, 10, 11, true, true, "discrete max rounds");
}

TEST(ImaValueRange, SetMinTranslateAndConvert) {
  ImaValueRange r(in(1), in(2));
  // Values in another unit are converted to the range's own: 25.4 mm is 1 inch, so the range keeps
  // its numbers and stays in inches.
  r.setMin(ImaValue(25.4, IMA_UNIT_MILLIMETER));
  expectRange(r, 1, 3, 2, true, true, "min in another unit");
  // 2.54 cm is again 1 inch, which moves both ends and leaves the width alone.
  r.translate(ImaValue(2.54, IMA_UNIT_CENTIMETER));
  expectRange(r, 2, 4, 2, true, true, "translated");
  r.convertTo(IMA_UNIT_MILLIMETER);
  expectRange(r, 50.8, 101.6, 50.8, true, true, "converted");
  EXPECT_EQ(r.getWidth().unit, IMA_UNIT_MILLIMETER);
  // A length cannot become a time. The unit check that follows makes sure that the failed
  // conversion has not relabelled the range.
  EXPECT_EQ(imaRaisedBy([&] { r.convertTo(IMA_UNIT_SECOND); }).code, 306u);
  EXPECT_EQ(r.getUnit(), IMA_UNIT_MILLIMETER);
}

TEST(ImaValueRange, AssignKeepingUnits) {
  ImaValueRange r(in(0), in(1));
  // The target keeps inches but takes over the numbers and the closedness: 25.4 mm and 50.8 mm
  // become a start of 1 and a width of 2.
  r.assignKeepingUnits(ImaValueRange(ImaValue(25.4, IMA_UNIT_MILLIMETER), ImaValue(50.8, IMA_UNIT_MILLIMETER),
                                     IMA_CONTINUOUS, false, true));
  expectRange(r, 1, 3, 2, false, true, "assigned");
  EXPECT_EQ(r.getUnit(), IMA_UNIT_INCH);
  // Pixels and inches do not convert into each other here, and the failed assignment leaves
  // numbers and closedness as they were.
  EXPECT_EQ(imaRaisedBy([&] { r.assignKeepingUnits(ImaValueRange(px(0), px(3))); }).code, 306u);
  expectRange(r, 1, 3, 2, false, true, "refused assignment");
}

TEST(ImaValueRange, Intersections) {
  struct Case {
    double aMin, aWidth;
    bool aMinClosed, aMaxClosed;
    double bMin, bWidth;
    bool bMinClosed, bMaxClosed;
    std::int32_t kind;
    double min, max, width;
    bool minClosed, maxClosed;
    const char *what;
  };
  // Without a common value the result is a range at 0 with width 0 and both ends open. Touching at
  // 10 counts only if both ends there are closed. Where lower ends tie, the open one wins, so (0,
  // 10] and [0, 4] give (0, 4].
  const Case cases[] = {
      {0, 10, true, true, 10, 10, true, true, IMA_CONTINUOUS, 10, 10, 0, true, true, "touch at closed ends"},
      {0, 10, true, true, 10, 10, false, true, IMA_CONTINUOUS, 0, 0, 0, false, false, "touch at an open end"},
      {0, 10, true, true, 20, 5, true, true, IMA_CONTINUOUS, 0, 0, 0, false, false, "apart"},
      {0, 10, true, false, 5, 10, true, true, IMA_CONTINUOUS, 5, 10, 5, true, false, "overlap"},
      {0, 10, false, true, 0, 4, true, true, IMA_CONTINUOUS, 0, 4, 4, false, true, "tie of lower ends"},
      {0, 6, true, true, 5, 5, true, true, IMA_DISCRETE, 5, 5, 1, true, true, "one shared pixel"},
      {0, 6, true, true, 2, 2, true, true, IMA_DISCRETE, 2, 3, 2, true, true, "inside"},
  };
  for (const Case &c : cases) {
    const ImaValueRange a(px(c.aMin), px(c.aWidth), c.kind, c.aMinClosed, c.aMaxClosed);
    const ImaValueRange b(px(c.bMin), px(c.bWidth), c.kind, c.bMinClosed, c.bMaxClosed);
    const ImaValueRange r = a.intersect(b);
    expectRange(r, c.min, c.max, c.width, c.minClosed, c.maxClosed, c.what);
    // The kind is checked as well, since it decides whether width 1 means a single pixel, as in
    // the case from 0 to 5 against 5 to 9.
    EXPECT_EQ(r.getKind(), c.kind) << c.what;
  }
  // The other range is taken in this range's unit.
  const ImaValueRange r = ImaValueRange(in(0), in(2)).intersect(
      ImaValueRange(ImaValue(25.4, IMA_UNIT_MILLIMETER), ImaValue(254, IMA_UNIT_MILLIMETER)));
  expectRange(r, 1, 2, 1, true, true, "mixed units");
  EXPECT_EQ(r.getUnit(), IMA_UNIT_INCH);
}

TEST(ImaValueVector, SizeAndIndex) {
  EXPECT_EQ(imaRaisedBy([] { ImaValueVector(in(1), 0); }).text, "Value vector size must be greater than zero");
  ImaValueVector v(in(1), 3);
  EXPECT_EQ(v.at(2).unit, IMA_UNIT_INCH);
  // Indexes start at 0, so 3 is the first one outside a vector of three.
  const ImaRaised raised = imaRaisedBy([&] { v.at(3); });
  EXPECT_EQ(raised.code, 7u);
  EXPECT_EQ(raised.text, "index value 3 into vector containing 3 elements");
  // The coordinates of a point keep their own units, here inches for x and pixels for y.
  const ImaXyPoint p(in(1), px(2));
  EXPECT_EQ(p.getCount(), 2u);
  EXPECT_EQ(p.at(0).unit, IMA_UNIT_INCH);
  EXPECT_EQ(p.at(1).unit, IMA_UNIT_PIXEL);
  EXPECT_EQ(p.at(1).number, 2);
}

TEST(ImaBox, Construction) {
  EXPECT_EQ(imaRaisedBy([] { ImaBox(0u); }).code, 401u);
  EXPECT_EQ(imaRaisedBy([] { ImaBox(0u); }).text, "Cannot define a box in zero dimensions");
  const ImaBox cube(3);
  // Stops the test if the count is wrong, so that the loop below does not ask for sides that do
  // not exist.
  ASSERT_EQ(cube.numSides(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) expectRange(cube.getRange(i), 0, 1, 1, true, true, "unit side");
  const ImaRaised side = imaRaisedBy([&] { cube.getRange(3); });
  EXPECT_EQ(side.code, 7u);
  EXPECT_EQ(side.text, "request for information about side 3 of an ImaBox with only 3 sides");

  // Integer rectangles become discrete pixel ranges: x = 2 with width 4 covers 2 to 5, and y = 3
  // with height 5 covers 3 to 7.
  const ImaBox rect(ImaRect(2, 3, 4, 5));
  expectRange(rect.getRange(0), 2, 5, 4, true, true, "rect x");
  expectRange(rect.getRange(1), 3, 7, 5, true, true, "rect y");
  EXPECT_TRUE(rect.getRange(1).isDiscrete());
  EXPECT_EQ(rect.getUnit(0), IMA_UNIT_PIXEL);

  const ImaPoint origin(in(1), 2);
  // The sides are continuous here, so the end is simply 1 + 3 = 4, without the minus one of pixel
  // ranges.
  const ImaBox sized(origin, ImaValueVector(in(3), 2));
  expectRange(sized.getRange(1), 1, 4, 3, true, true, "origin and size");
  // The origin fixes the number of dimensions, and a size vector of another length is refused.
  const ImaRaised wrong = imaRaisedBy([&] { ImaBox(origin, ImaValueVector(in(3), 3)); });
  EXPECT_EQ(wrong.code, 400u);
  EXPECT_EQ(wrong.text, "3-dimensional vector/point passed to operation on 2-dimensional box");
}

TEST(ImaBox, AssignAndIntersect) {
  ImaBox box(2);
  const ImaRaised wrong = imaRaisedBy([&] { box.assign(ImaBox(3)); });
  EXPECT_EQ(wrong.text, "3-dimensional box passed to operation on 2-dimensional box");
  EXPECT_EQ(imaRaisedBy([&] { box.intersect(ImaBox(1)); }).code, 400u);
  // Gives the side its unit of inches before the assignment, so that the millimetres assigned
  // below have something to be converted to.
  box.setRange(1, ImaValueRange(in(0), in(4)));
  ImaBox other(2);
  other.setRange(1, ImaValueRange(ImaValue(25.4, IMA_UNIT_MILLIMETER), ImaValue(25.4, IMA_UNIT_MILLIMETER),
                                  IMA_CONTINUOUS, true, false));
  box.assign(other);
  EXPECT_EQ(box.getUnit(1), IMA_UNIT_INCH);  // units kept, numbers taken
  expectRange(box.getRange(1), 1, 2, 1, true, false, "assigned side");
  EXPECT_EQ(imaRaisedBy([&] { box.assign(ImaBox(ImaRect(1, 1, 2, 2))); }).code, 306u);
  expectRange(box.getRange(1), 1, 2, 1, true, false, "refused assignment");

  // Sides that only touch at closed ends: a continuous point is empty, a
  // shared pixel is not.
  const ImaXyBox left(ImaValueRange(px(0), px(10)), ImaValueRange(px(0), px(10)));
  const ImaXyBox right(ImaValueRange(px(10), px(10)), ImaValueRange(px(0), px(10)));
  // The result is a null pointer and not an empty box, so callers have to test it before use.
  EXPECT_TRUE(left.intersect(right).isNull());
  // Width 11 makes the left box cover pixels 0 to 10, and the right one begins at 10, so column 10
  // belongs to both.
  const ImaBox leftPixels(ImaRect(0, 0, 11, 11)), rightPixels(ImaRect(10, 0, 5, 11));
  const DroskSmartPtr<ImaBox> shared = leftPixels.intersect(rightPixels);
  ASSERT_FALSE(shared.isNull());
  expectRange(shared->getRange(0), 10, 10, 1, true, true, "one pixel column");
  expectRange(shared->getRange(1), 0, 10, 11, true, true, "whole height");
  const DroskSmartPtr<ImaBox> xy = left.intersect(ImaXyBox(ImaValueRange(px(5), px(10)), ImaValueRange(px(2), px(1))));
  ASSERT_FALSE(xy.isNull());
  // Intersecting two ImaXyBox objects still gives a plain ImaBox, so the result cannot be cast
  // down.
  EXPECT_EQ(dynamic_cast<ImaXyBox *>(xy.get()), nullptr);
}

TEST(ImaXyBox, AccessorsAndTextForm) {
  const ImaXyBox box(ImaValueRange(px(10), px(20), IMA_DISCRETE), ImaValueRange(px(5), px(8), IMA_DISCRETE));
  EXPECT_EQ(box.getXMin(), 10);
  EXPECT_EQ(box.getYMin(), 5);
  EXPECT_EQ(box.getHeight().number, 8);
  EXPECT_EQ(box.width().number, 20);
  // For a discrete box the corner is the last pixel inside: 10 + 20 - 1 = 29 and 5 + 8 - 1 = 12.
  EXPECT_EQ(box.getMaxCorner().at(0).number, 29);
  EXPECT_EQ(box.getMaxCorner().at(1).number, 12);
  std::ostringstream text;
  text << box;
  EXPECT_EQ(text.str(), "ImaXyBox[x=10, w=20 pixels; y=5, h=8 pixels]");
  // This stream hides the helper in() for the rest of the test.
  std::istringstream in(text.str());
  ImaXyBox back;
  in >> back;
  // The text carries no word on whether the box was discrete, and reading makes a continuous one.
  // The maximum thus changes from 29 to 10 + 20 = 30, while start, width and unit survive.
  expectRange(back.getRange(0), 10, 30, 20, true, true, "read x");
  expectRange(back.getRange(1), 5, 13, 8, true, true, "read y");
  EXPECT_FALSE(back.getRange(0).isDiscrete());
  EXPECT_EQ(back.getUnit(0), IMA_UNIT_PIXEL);
}

TEST(ImaXyBox, MalformedTextLeavesTheStreamFailedAndTheBox) {
  // The cases are a start that is no number, an unknown unit and two texts that break off early.
  // In some of them x can be read completely, which shows that values must not reach the box
  // before the whole text has been accepted.
  const char *texts[] = {"ImaXyBox[x=ten, w=20 pixels; y=5, h=8 pixels]", "ImaXyBox[x=10, w=20 furlongs; y=5, h=8 pixels]",
                         "ImaXyBox[x=10, w=20 pixels; y=5, h=", "ImaXyBox[x=10, w=20 pixels"};
  for (const char *t : texts) {
    std::istringstream in(t);
    ImaXyBox box;
    // Reading reports the fault twice, by an exception and by the failed state left in the stream.
    const ImaRaised raised = imaRaisedBy([&] { in >> box; });
    EXPECT_EQ(raised.code, 13u) << t;
    EXPECT_EQ(raised.text, "Invalid ImaXyBox value") << t;
    EXPECT_TRUE(in.fail()) << t;
    expectRange(box.getRange(0), 0, 1, 1, true, true, t);
  }
}

TEST(ImaXyBox, PointerTextForm) {
  DroskSmartPtr<ImaXyBox> held(new ImaXyBox());
  // A second reference keeps the first box alive, so its count can still be read after the other
  // pointer has let go.
  DroskSmartPtr<ImaXyBox> watcher(held);
  std::istringstream nullText("NULL ImaXyBox[x=1, w=2 inches; y=3, h=4 inches]");
  nullText >> held;
  EXPECT_TRUE(held.isNull());
  // Reading NULL releases only the pointer that was read into, leaving the watcher as the sole
  // holder.
  EXPECT_EQ(watcher->refCount(), 1);
  // The stream stands just after NULL and goes on with the box text. The pointer was null before,
  // so the read has to create the box itself.
  nullText >> held;
  ASSERT_FALSE(held.isNull());
  EXPECT_EQ(held->getHeight().number, 4);
  std::ostringstream text;
  // A null pointer is written as the same word that reading understands, so both states survive
  // being written and read back.
  text << DroskSmartPtr<ImaXyBox>() << " " << held;
  EXPECT_EQ(text.str(), "NULL ImaXyBox[x=1, w=2 inches; y=3, h=4 inches]");
}

}  // namespace ima_value_range_test
