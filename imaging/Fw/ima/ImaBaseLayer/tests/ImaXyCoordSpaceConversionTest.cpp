// Spans and ranges converted between pixels, the space's unit and the
// relative units, along both axes.
#include <gtest/gtest.h>

#include <functional>

#include "ImaRaised.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_conversion_test {

using Space = DroskSmartPtr<ImaXyCoordSpace>;
// kW and kH are fractions of the space's width and height whichever axis is converted, so a
// horizontal length may be given in kH. On the x axis kN behaves like kW.
constexpr std::int32_t kPx = IMA_UNIT_PIXEL, kIn = IMA_UNIT_INCH, kW = IMA_UNIT_WIDTH_RELATIVE,
                       kH = IMA_UNIT_HEIGHT_RELATIVE, kN = IMA_UNIT_NORMALIZED, kCm = IMA_UNIT_CENTIMETER;

// 2 x 1 inches at 300 dots per inch, selected.
Space selectedSpace() {
  // The entry must be added before the default is selected, as the selection is made from the
  // entries. 600 pixels over 2 inches and 300 over 1 inch both give 300 per inch. Each call builds
  // a new space, so a test may move its origin or change its entries freely.
  Space space(new ImaXyCoordSpace(ImaValue(2, kIn), ImaValue(1, kIn)));
  space->addResolution(600, 300);
  space->selectDefaultResolution();
  return space;
}

TEST(ImaXyCoordSpaceConversion, Spans) {
  const Space space = selectedSpace();
  struct Case {
    std::uint32_t axis;
    double number;
    std::int32_t from, to;
    bool floorPixels;
    double result;
  };
  // Relative spans go through the extent and then the rate: 0.5 kW is 1 inch, hence 300 pixels,
  // but 0.5 kH is half an inch, hence 150, on either axis. 1 kW equals 2 kH because the space is
  // twice as wide as high. 0.0025 inches is 0.75 pixels, which the floor flag turns into 0.
  const Case cases[] = {
      {0, 0.5, kW, kPx, false, 300},    {0, 0.5, kH, kPx, false, 150},        {0, 100, kPx, kIn, false, 1.0 / 3},
      {0, 1, kIn, kW, false, 0.5},      {0, 0.5, kN, kW, false, 0.5},         {0, 1, kH, kW, false, 0.5},
      {0, 100, kPx, kW, false, 1.0 / 6}, {0, 1, kW, kH, false, 2},            {0, 150, kPx, kH, false, 0.5},
      {0, 2.54, kCm, kPx, false, 300},  {0, 0.0025, kIn, kPx, true, 0},       {0, 0.0025, kIn, kPx, false, 0.75},
      {0, 0.5, kW, kCm, false, 2.54},   {0, 150, kPx, kCm, false, 1.27},      {0, 1, kIn, kCm, false, 2.54},
      {1, 0.5, kH, kPx, false, 150},    {1, 0.5, kW, kPx, false, 300},        {1, 1, kIn, kH, false, 1},
      {1, 1, kIn, kW, false, 0.5},      {1, 300, kPx, kW, false, 0.5},        {1, 1, kW, kH, false, 2},
      {1, 7, kPx, kPx, true, 7},
  };
  for (const Case &c : cases) {
    const ImaValue span(c.number, c.from);
    const ImaValue v = c.axis == 0 ? space->convertHorizontalSpan(span, c.to, c.floorPixels)
                                   : space->convertVerticalSpan(span, c.to, c.floorPixels);
    // Results pass through several multiplications and divisions, so a small absolute error is
    // allowed.
    EXPECT_NEAR(v.number, c.result, 1e-12) << c.axis << ": " << c.number << " " << c.from << " -> " << c.to;
    EXPECT_EQ(v.unit, c.to);
  }
}

TEST(ImaXyCoordSpaceConversion, Ranges) {
  const Space space = selectedSpace();
  // Unlike spans, ranges have a position, so the origin matters on this axis. Pixels and relative
  // units count from the origin, inches and centimeters do not.
  space->setOrigin(1, ImaValue(1, kIn));  // y runs from 1 to 2 inches
  struct Case {
    std::uint32_t axis;
    double min, width;
    std::int32_t from, to;
    bool round;
    double resultMin, resultWidth;
    bool discrete;
  };
  // On y, 1.5 inches lies 0.5 inch past the origin and becomes pixel 150; back from kH, 0.5
  // becomes 1 + 0.5 = 1.5 inches. Rounding to pixels widens a sliver to the pixel it falls in: 0.3
  // to 0.9 pixels becomes pixel 0 with width 1. Rounding from pixels moves the start to the
  // pixel's centre, 0.5 / 300 = 1/600 inch. The result is discrete just where the target is pixels
  // and rounding is on.
  const Case cases[] = {
      {0, 0, 1, kIn, kPx, true, 0, 300, true},         {0, 0, 1, kIn, kPx, false, 0, 300, false},
      {0, 0.001, 0.002, kIn, kPx, true, 0, 1, true},   {0, 0.25, 0.5, kW, kPx, true, 150, 300, true},
      {0, 0, 600, kPx, kIn, false, 0, 2, false},       {0, 0, 300, kPx, kIn, true, 1.0 / 600, 1, false},
      {0, 300, 300, kPx, kW, false, 0.5, 0.5, false},  {0, 0.5, 0.5, kIn, kW, false, 0.25, 0.25, false},
      {0, 0.5, 0.5, kIn, kH, false, 0.5, 0.5, false},  {0, 0.5, 0.25, kW, kH, false, 1, 0.5, false},
      {0, 0.25, 0.5, kN, kW, false, 0.25, 0.5, false}, {0, 0.5, 1, kH, kIn, false, 0.5, 1, false},
      {1, 1.5, 0.5, kIn, kPx, true, 150, 150, true},   {1, 0.5, 0.5, kH, kIn, false, 1.5, 0.5, false},
      {1, 0, 300, kPx, kIn, false, 1, 1, false},       {1, 1.5, 0.5, kIn, kH, false, 0.5, 0.5, false},
      {1, 0.25, 0.5, kW, kH, false, 0.5, 1, false},    {1, 1, 1, kIn, kCm, false, 2.54, 2.54, false},
  };
  for (const Case &c : cases) {
    const ImaValueRange range(ImaValue(c.min, c.from), ImaValue(c.width, c.from));
    const ImaValueRange r = c.axis == 0 ? space->convertHorizontalRange(range, c.to, c.round)
                                        : space->convertVerticalRange(range, c.to, c.round);
    const char *axis = c.axis == 0 ? "x" : "y";
    EXPECT_NEAR(r.getMin().number, c.resultMin, 1e-12) << axis << " " << c.min << " " << c.from << " -> " << c.to;
    EXPECT_NEAR(r.getWidth().number, c.resultWidth, 1e-12) << axis << " " << c.min << " " << c.from << " -> " << c.to;
    EXPECT_EQ(r.isDiscrete(), c.discrete) << axis << " " << c.min << " " << c.from << " -> " << c.to;
    EXPECT_EQ(r.getUnit(), c.to);
  }
  // The other names of the range conversion, and a range in its unit kept
  // as it was.
  const ImaValueRange open(ImaValue(0, kIn), ImaValue(1, kIn), IMA_CONTINUOUS, false, false);
  EXPECT_EQ(space->horizontalRangeToPixels(open, kPx, true).getWidth().number, 300);
  // With the range already in the requested unit nothing is rebuilt, so the open lower end
  // survives. The next line shows that rounding to pixels closes it.
  EXPECT_FALSE(space->verticalRangeToPixels(open, kIn, true).isMinClosed());
  EXPECT_TRUE(space->horizontalRangeToPixels(open, kPx, true).isMinClosed());
}

TEST(ImaXyCoordSpaceConversion, PixelRanges) {
  const Space space = selectedSpace();
  // Both outputs start at -1, a value no conversion here yields, so an output left unwritten would
  // show.
  double min = -1, width = -1;
  space->pixelRangeToUnitsX(0, 600, min, width, false);
  EXPECT_DOUBLE_EQ(min, 0);
  EXPECT_DOUBLE_EQ(width, 2);
  // The last argument turns on the half-pixel shift of the start: 0.5 / 300 = 1/600. The width
  // stays 1 inch because the shifted end is still well inside the 2 inch extent.
  space->pixelRangeToUnitsX(0, 300, min, width, true);
  EXPECT_DOUBLE_EQ(min, 1.0 / 600);
  EXPECT_DOUBLE_EQ(width, 1);
  // The start is the centre of pixel 150, at 150.5 / 300 inch. Keeping the full half inch of width
  // would end past the 1 inch height, so the width is cut to 149.5 / 300 and the range ends at the
  // edge.
  space->pixelRangeToUnitsY(150, 150, min, width, true);
  EXPECT_DOUBLE_EQ(min, 150.5 / 300);
  EXPECT_DOUBLE_EQ(width, 1 - 150.5 / 300);  // reaches the last pixel
  double v = 150;
  // The argument is both input and result: 150 pixels / 300 per inch = 0.5 inch.
  space->pixelsToUnitsY(v);
  EXPECT_DOUBLE_EQ(v, 0.5);
  // A space measured in pixels has nothing to convert, so both numbers come back untouched,
  // without the half-pixel shift even though the flag is set.
  const ImaXyCoordSpace pixels(640u, 480u);
  pixels.pixelRangeToUnitsX(3, 4, min, width, true);
  EXPECT_EQ(min, 3);
  EXPECT_EQ(width, 4);
}

TEST(ImaXyCoordSpaceConversion, WithoutSelection) {
  Space single(new ImaXyCoordSpace(ImaValue(2, kIn), ImaValue(1, kIn)));
  // With one entry of known rate no selection is needed; the conversion takes that entry's 150 per
  // inch.
  single->addResolution({ImaResolution(150, kIn), ImaResolution(150, kIn)});
  EXPECT_DOUBLE_EQ(single->convertHorizontalSpan(ImaValue(1, kIn), kPx).number, 150);
  Space two = selectedSpace();
  two->addResolution(1200, 600);
  // Two entries and no selection leave the rate ambiguous, which is the 410 case below.
  two->clearSelectedResolution();
  Space arbitrary(new ImaXyCoordSpace(ImaValue(2, kIn), ImaValue(1, kIn)));
  // Default halves carry no rate, so this single entry cannot stand in for a selection. That is
  // the 403 case.
  arbitrary->addResolution({ImaResolution(), ImaResolution()});
  const ImaValue inch(1, kIn), pixel(1, kPx);
  const ImaValueRange inches(inch, inch), pixelRange(pixel, pixel);
  // The lambdas below capture by reference. d is read as a pixel count by pixelsToUnitsX and
  // passed as an output to pixelRangeToUnitsY.
  double d = 1, w = 0;
  struct Case {
    std::function<void()> call;
    std::uint32_t code;
    const char *text;
  };
  // The text names the axis, span or range, and the direction, while the reason picks the code:
  // 410 for several entries, 403 for arbitrary ones only. The in-place pixelsToUnitsX reports
  // itself as a span, like the calls taking values.
  const Case cases[] = {
      {[&] { two->convertHorizontalSpan(inch, kPx); }, 410,
       "ImaXyCoordSpace cannot convert horizontal span to pixels, when there is no selected resolution and the coord "
       "space is not single-res"},
      {[&] { arbitrary->convertVerticalSpan(inch, kPx); }, 403,
       "ImaXyCoordSpace cannot convert vertical span to pixels, when there is no selected resolution and coord space "
       "supports only arbitrary res"},
      {[&] { two->convertVerticalRange(inches, kPx, true); }, 410,
       "ImaXyCoordSpace cannot convert vertical range to pixels, when there is no selected resolution and the coord "
       "space is not single-res"},
      {[&] { arbitrary->convertHorizontalRange(inches, kPx, false); }, 403,
       "ImaXyCoordSpace cannot convert horizontal range to pixels, when there is no selected resolution and coord "
       "space supports only arbitrary res"},
      {[&] { two->pixelsToUnitsX(d); }, 410,
       "ImaXyCoordSpace cannot convert horizontal span in pixels to another unit, when there is no selected "
       "resolution and the coord space is not single-res"},
      {[&] { arbitrary->convertVerticalSpan(pixel, kIn); }, 403,
       "ImaXyCoordSpace cannot convert vertical span in pixels to another unit, when there is no selected resolution "
       "and coord space supports only arbitrary res"},
      {[&] { two->pixelRangeToUnitsY(0, 1, d, w, true); }, 410,
       "ImaXyCoordSpace cannot convert vertical range in pixels to another unit, when there is no selected "
       "resolution and the coord space is not single-res"},
      {[&] { arbitrary->convertHorizontalRange(pixelRange, kIn, true); }, 403,
       "ImaXyCoordSpace cannot convert horizontal range in pixels to another unit, when there is no selected "
       "resolution and coord space supports only arbitrary res"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.call);
    EXPECT_EQ(raised.code, c.code) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
  // Already in the target unit: no selection needed.
  EXPECT_EQ(two->convertHorizontalSpan(pixel, kPx).number, 1);
  // Rounding is requested here too, yet a range already in pixels raises nothing and keeps its
  // start.
  EXPECT_EQ(two->convertVerticalRange(pixelRange, kPx, true).getMin().number, 1);
}

TEST(ImaXyCoordSpaceConversion, RelativeUnitsTheSpaceDoesNotMeasure) {
  // These spaces use a relative unit as their own unit. One measured in widths has no way to
  // express a height, and the reverse, so the missing proportion cannot be worked out.
  const ImaXyCoordSpace widthSpace(kW), heightSpace(kH);
  const ImaValue half(0.5, kW), halfHigh(0.5, kH);
  const ImaValueRange range(ImaValue(0, kN), ImaValue(0.5, kN));
  struct Case {
    std::function<void()> call;
    const char *text;
  };
  // Each row asks for the relative unit its space does not measure in. The code is 306, the one
  // ImaValue raises for units of different bases.
  const Case cases[] = {
      {[&] { widthSpace.convertHorizontalSpan(half, kH); },
       "Cannot convert horizontal position to unit \"height relative unit\" when the underlying coord space is in unit "
       "\"width relative unit\""},
      {[&] { widthSpace.convertVerticalSpan(half, kH); },
       "Cannot convert vertical span to unit \"height relative unit\" when the underlying coord space is in unit "
       "\"width relative unit\""},
      {[&] { heightSpace.convertHorizontalSpan(halfHigh, kW); },
       "Cannot convert horizontal span to unit \"width relative unit\" when the underlying coord space is in unit "
       "\"height relative unit\""},
      {[&] { heightSpace.convertVerticalSpan(halfHigh, kW); },
       "Cannot convert vertical span to unit \"width relative unit\" when the underlying coord space is in unit "
       "\"height relative unit\""},
      {[&] { widthSpace.convertHorizontalRange(range, kH, false); },
       "Cannot convert horizontal range to unit \"height relative unit\" when the underlying coord space is in unit "
       "\"width relative unit\""},
      {[&] { heightSpace.convertVerticalRange(range, kW, false); },
       "Cannot convert vertical range to unit \"width relative unit\" when the underlying coord space is in unit "
       "\"height relative unit\""},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.call);
    EXPECT_EQ(raised.code, 306u) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
  // A selected resolution does not help here: seconds share no base with the inches of the space.
  EXPECT_EQ(imaRaisedBy([] { selectedSpace()->convertHorizontalSpan(ImaValue(1, IMA_UNIT_SECOND), kPx); }).code, 306u);
}

}  // namespace ima_xy_coord_space_conversion_test
