/*
 * Checks the marks drawn into a picture: crosshairs, rectangles and circle rings, the colours
 * chosen for iris and pupil circles, and the mode that selects marking. The tests draw on a
 * picture of one uniform value and then look at single samples or count those that differ. Samples
 * are addressed from 1, while circles are given in 0-based coordinates, so a circle point (28, 20)
 * is found at sample (29, 21). Inverting marks undo themselves where two strokes overlap, which
 * several of the expected counts and corner values depend on.
 */
#include "RE_Marks.h"
#include "RE_Parameters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

template <class T>
std::unique_ptr<JImage<T>> grey(std::int32_t width, std::int32_t height, T value) {
  // Three planes are needed because the marks write red, green and blue. The maximum stays 255 for
  // 16-bit pictures too.
  std::unique_ptr<JImage<T>> image(JImage<T>::create("marks", width, height, 3, 255));
  image->fill(value);
  return image;
}

// Looks at plane 1 only, so a mark that altered just the other planes would go uncounted.
template <class T>
std::int32_t changed(const JImage<T> &image, T value) {
  std::int32_t n = 0;
  for (std::int32_t y = 1; y <= image.height; ++y)
    for (std::int32_t x = 1; x <= image.width; ++x) n += image.at(x, y, 1) != value ? 1 : 0;
  return n;
}

// Colour -1 inverts here. Each arm runs from 30 - 18 = 12 to 47, which is 36 samples, and the
// shared centre is inverted back, leaving 72 - 2 = 70 changed.
TEST(DrawCrosshairTest, DefaultCrossInvertsAndLeavesItsCentre) {
  auto image = grey<std::uint8_t>(60, 60, 40);
  image->Draw_Crosshair(30, 30, 18, 1, -1, -1, -1);
  EXPECT_EQ(image->at(30, 30, 1), 40);  // inverted twice
  // The cast is needed because ~40 is the int -41, whereas the 8-bit sample holds 215.
  EXPECT_EQ(image->at(12, 30, 2), static_cast<std::uint8_t>(~40));
  EXPECT_EQ(image->at(47, 30, 3), static_cast<std::uint8_t>(~40));
  EXPECT_EQ(image->at(48, 30, 1), 40);  // x + L is not part of it
  EXPECT_EQ(image->at(30, 12, 1), static_cast<std::uint8_t>(~40));
  EXPECT_EQ(changed(*image, std::uint8_t{40}), 2 * 36 - 2);
}

// Thickness 3 reaches one row to either side, so the band around row 2 covers rows 1 to 3, and
// columns below 1 are dropped. Row 4 stays untouched.
TEST(DrawCrosshairTest, ThickPaintedCrossIsClippedAtTheBorder) {
  auto image = grey<std::int16_t>(20, 20, 0);
  image->Draw_Crosshair(2, 2, 5, 3, 100, 200, 300);
  EXPECT_EQ(image->at(1, 1, 1), 100);
  EXPECT_EQ(image->at(1, 1, 3), 300);
  EXPECT_EQ(image->at(6, 3, 2), 200);
  EXPECT_EQ(image->at(6, 4, 2), 0);
  // t = 2 gives the same three-wide bands as t = 3.
  auto two = grey<std::int16_t>(20, 20, 0);
  two->Draw_Crosshair(10, 10, 5, 2, 7, 7, 7);
  EXPECT_EQ(two->at(14, 11, 1), 7);
  EXPECT_EQ(two->at(14, 12, 1), 0);
}

// The outline runs from x to x + w and from y to y + h inclusive: 11 columns by 9 rows here, so 22
// + 18 - 4 = 36 samples with the corners counted once.
TEST(DrawRectangleTest, ThinOutlineCoversWPlusOneColumns) {
  auto image = grey<std::uint8_t>(40, 40, 10);
  Draw_Rectangle(*image, 5, 6, 10, 8, 1, 1, 2, 3);
  EXPECT_EQ(image->at(5, 6, 1), 1);
  EXPECT_EQ(image->at(15, 6, 2), 2);
  EXPECT_EQ(image->at(15, 14, 3), 3);
  EXPECT_EQ(image->at(16, 6, 1), 10);
  EXPECT_EQ(image->at(10, 10, 1), 10);
  EXPECT_EQ(changed(*image, std::uint8_t{10}), 2 * 11 + 2 * 9 - 4);
}

// The meaning of the colours differs from Draw_Crosshair: -1 is painted as a value, and three
// zeros ask for inversion.
TEST(DrawRectangleTest, ColourMinusOnePaintsAllBitsAndZeroInverts) {
  auto image = grey<std::int16_t>(40, 40, 10);
  Draw_Rectangle(*image, 5, 5, 10, 10, 1, -1, -1, -1);
  EXPECT_EQ(image->at(5, 5, 1), -1);
  auto inverted = grey<std::int16_t>(40, 40, 10);
  Draw_Rectangle(*inverted, 5, 5, 10, 10, 1, 0, 0, 0);
  EXPECT_EQ(inverted->at(10, 5, 1), static_cast<std::int16_t>(~10));
  EXPECT_EQ(inverted->at(5, 5, 1), 10);  // corner inverted twice
}

TEST(DrawRectangleTest, RefusedAndThickCases) {
  auto image = grey<std::uint8_t>(30, 30, 0);
  Draw_Rectangle(*image, 0, 5, 10, 10, 1, 9, 9, 9);   // x < 1
  Draw_Rectangle(*image, 5, 5, 2, 10, 3, 9, 9, 9);    // w < t
  Draw_Rectangle(*image, 5, 31, 10, 10, 1, 9, 9, 9);  // below the picture
  EXPECT_EQ(changed(*image, std::uint8_t{0}), 0);
  // Thickness 4: rows y - 2 .. y + 1, clipped to the picture.
  Draw_Rectangle(*image, 2, 2, 10, 10, 4, 9, 9, 9);
  EXPECT_EQ(image->at(6, 1, 1), 9);
  EXPECT_EQ(image->at(6, 3, 1), 9);
  EXPECT_EQ(image->at(6, 4, 1), 0);
  EXPECT_EQ(image->at(6, 10, 1), 9);  // bottom 12 - 2
  EXPECT_EQ(image->at(6, 13, 1), 9);
  EXPECT_EQ(image->at(6, 14, 1), 0);
  // Right edge at the picture's border.
  auto clipped = grey<std::uint8_t>(30, 30, 0);
  // The rectangle would reach 70, so its right and bottom edges are drawn along the border at 30
  // instead of being lost.
  Draw_Rectangle(*clipped, 20, 20, 50, 50, 1, 9, 9, 9);
  EXPECT_EQ(clipped->at(30, 25, 1), 9);
  EXPECT_EQ(clipped->at(25, 30, 1), 9);
}

TEST(DrawCircleRingTest, PaintsARingAroundTheCircle) {
  auto image = grey<std::uint8_t>(40, 40, 0);
  Draw_Circle_Ring(*image, Circle::From_Center(20, 20, 8), 0.7f, 50, 60, 70);
  // 0-based (28, 20) is sample (29, 21).
  EXPECT_EQ(image->at(29, 21, 1), 50);
  EXPECT_EQ(image->at(29, 21, 3), 70);
  EXPECT_EQ(image->at(21, 21, 1), 0);  // centre
  EXPECT_EQ(image->at(31, 21, 1), 0);  // 10 away
}

// A negative c means nothing is drawn. That covers the default circle and also real circles around
// the origin, such as 1 + 1 - 9 = -7. The circle at (3, 3) has c = 11.75 and is drawn.
TEST(DrawCircleRingTest, InvalidCirclesAndTheFirstRowAndColumn) {
  auto image = grey<std::uint8_t>(40, 40, 0);
  Draw_Circle_Ring(*image, Circle(), 0.7f, 50, 50, 50);                       // c < 0
  Draw_Circle_Ring(*image, Circle::From_Center(1, 1, 3), 0.7f, 50, 50, 50);  // holds the origin
  EXPECT_EQ(changed(*image, std::uint8_t{0}), 0);
  Draw_Circle_Ring(*image, Circle::From_Center(3, 3, 2.5), 0.7f, 50, 50, 50);
  EXPECT_GT(changed(*image, std::uint8_t{0}), 0);
  // 0-based column 0 is 3 from the centre at the circle's own row, only 0.5 off the rim and within
  // the 0.7 tolerance, yet the first row and column must stay unpainted.
  for (std::int32_t i = 1; i <= 40; ++i) {
    EXPECT_EQ(image->at(i, 1, 1), 0);
    EXPECT_EQ(image->at(1, i, 1), 0);
  }
  // A circle reaching past the right and bottom border is clipped.
  Draw_Circle_Ring(*image, Circle::From_Center(38, 38, 5), 0.7f, 50, 50, 50);
  EXPECT_EQ(image->at(40, 34, 1), 50);
}

// Class 10 paints the iris green and the pupil yellow, class 11 the reverse, class 2 yellow and
// red, and class 0 both red. The first argument multiplies the colour, and the result is held at
// 4095: 30 x 200 = 6000 would exceed it.
TEST(IrisCircleColorTest, ColoursByTrimClass) {
  struct Case {
    std::int32_t trim;
    RE_MarkColor iris, pupil;
  };
  const Case cases[] = {{0, {200, 10, 10}, {200, 10, 10}},
                        {10, {10, 200, 10}, {200, 200, 10}},
                        {11, {200, 200, 10}, {10, 200, 10}},
                        {2, {200, 200, 10}, {200, 10, 10}}};
  for (const Case &k : cases) {
    const RE_MarkColor iris = Iris_Circle_Color(1, k.trim);
    const RE_MarkColor pupil = Pupil_Circle_Color(1, k.trim);
    EXPECT_EQ(iris.r, k.iris.r) << k.trim;
    EXPECT_EQ(iris.g, k.iris.g) << k.trim;
    EXPECT_EQ(iris.b, k.iris.b) << k.trim;
    EXPECT_EQ(pupil.r, k.pupil.r) << k.trim;
    EXPECT_EQ(pupil.g, k.pupil.g) << k.trim;
    EXPECT_EQ(pupil.b, k.pupil.b) << k.trim;
  }
  const RE_MarkColor wide = Iris_Circle_Color(16, 0);
  EXPECT_EQ(wide.r, 3200);
  EXPECT_EQ(wide.g, 160);
  EXPECT_EQ(Iris_Circle_Color(30, 0).r, 4095);
}

// Two eyes at 0-based (20, 20) and (60, 20), iris radius 10, pupil 4.
IrisPair twoEyes() {
  IrisPair pair;
  pair.eye1.iris = Circle::From_Center(20, 20, 10);
  pair.eye1.pupil = Circle::From_Center(20, 20, 4);
  pair.eye2.iris = Circle::From_Center(60, 20, 10);
  pair.eye2.pupil = Circle::From_Center(60, 20, 4);
  return pair;
}

// The samples read are the rightmost ring points: 20 + 10 is sample 31 and 60 + 4 is sample 65.
// The second call draws over the first, so the same picture shows what the value 2 adds.
TEST(DrawIrisCirclesTest, PupilRingsOnlyFromTwoOn) {
  RE_Parameters parameters;
  IrisPair pair = twoEyes();
  pair.trimClass2 = IrisPair::kLimitToIris;
  parameters.Iris_drawCircles = 1;
  auto image = grey<std::uint8_t>(80, 40, 0);
  Draw_Iris_Circles(*image, parameters, pair);
  EXPECT_EQ(image->at(31, 21, 1), 200);  // first iris ring red
  EXPECT_EQ(image->at(31, 21, 2), 10);
  EXPECT_EQ(image->at(71, 21, 2), 200);  // second iris ring green
  EXPECT_EQ(image->at(25, 21, 1), 0);    // no pupil ring
  parameters.Iris_drawCircles = 2;
  Draw_Iris_Circles(*image, parameters, pair);
  EXPECT_EQ(image->at(25, 21, 1), 200);
  EXPECT_EQ(image->at(65, 21, 2), 200);  // second pupil ring yellow
  EXPECT_EQ(image->at(65, 21, 1), 200);
}

// Only the second eye's class changes between cases. Green falls on the circle that the limiting
// class names and yellow on the other one. The first eye is read as well, to show that the classes
// are not mixed up.
TEST(DrawIrisCirclesTest, SixteenBitRingsColouredByEachEyesTrimClass) {
  // 16-bit data: colours scaled by 16.
  struct Case {
    std::int32_t trim;
    RE_MarkColor iris, pupil;
  } cases[] = {
      {IrisPair::kNoLimit, {3200, 160, 160}, {3200, 160, 160}},
      {IrisPair::kLimitToIris, {160, 3200, 160}, {3200, 3200, 160}},
      {IrisPair::kLimitToPupil, {3200, 3200, 160}, {160, 3200, 160}},
      {IrisPair::kSkipEye, {3200, 3200, 160}, {3200, 160, 160}},
  };
  for (const Case &c : cases) {
    RE_Parameters parameters;
    parameters.Iris_dataRange = 4095;
    parameters.Iris_drawCircles = 2;
    IrisPair pair = twoEyes();
    pair.trimClass2 = c.trim;
    auto image = grey<std::int16_t>(80, 40, 0);
    Draw_Iris_Circles(*image, parameters, pair);
    // 0-based (70, 20) on the second iris ring, (64, 20) on its pupil ring.
    const RE_MarkColor expected[] = {c.iris, c.pupil};
    const int columns[] = {71, 65};
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(image->at(columns[k], 21, 1), expected[k].r) << c.trim << " " << k;
      EXPECT_EQ(image->at(columns[k], 21, 2), expected[k].g) << c.trim << " " << k;
      EXPECT_EQ(image->at(columns[k], 21, 3), expected[k].b) << c.trim << " " << k;
    }
    EXPECT_EQ(image->at(31, 21, 1), 3200);  // the first eye (class 0) stays red
    EXPECT_EQ(image->at(31, 21, 2), 160);
    EXPECT_EQ(image->at(61, 21, 1), 0);  // centre untouched
  }
}

// The settings build up on one object. bForceMarkDefect = 2 wins over Debug, while 7 gives 1 again
// with Debug still set.
TEST(MarkModeTest, FromForceMarkAndDebug) {
  RE_Parameters parameters;
  EXPECT_EQ(Mark_Mode(parameters), 0);
  parameters.Debug = 1;
  EXPECT_EQ(Mark_Mode(parameters), 1);
  parameters.bForceMarkDefect = 2;
  EXPECT_EQ(Mark_Mode(parameters), 2);
  parameters.bForceMarkDefect = 7;
  EXPECT_EQ(Mark_Mode(parameters), 1);
}

}  // namespace
