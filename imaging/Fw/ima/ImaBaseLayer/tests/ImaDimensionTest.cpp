// Resolutions, dimensions and their resolution lists, and the shared
// dimension list of coordinate spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ImaRaised.h"
#include "ImaXyCoordSpace.h"

namespace ima_dimension_test {

// Tests the layers of image geometry from the bottom up: ImaResolution, ImaDimension,
// ImaXyDimension with its resolution list, and ImaCoordSpace, which shares dimension lists between
// clones. In an ImaXyDimension, extent and resolutions depend on each other: width times dots per
// unit gives samples, so changing one must update the others. Pixel axes are stricter, with origin
// 0, discrete coordinates and a single resolution of 1. Refused operations are run through
// imaRaisedBy, which yields the code and text, and several tests then check that the object kept
// its earlier state.
ImaValue px(double v) { return ImaValue(v, IMA_UNIT_PIXEL); }
ImaValue in(double v) { return ImaValue(v, IMA_UNIT_INCH); }
ImaValue arb(double v) { return ImaValue(v, IMA_UNIT_ARBITRARY); }

// The rate is compared with a tolerance relative to its size, as unit conversion goes through
// division; unit and sample count must match exactly.
void expectResolution(const ImaResolution &r, double rate, std::int32_t unit, std::uint32_t samples,
                      const char *what) {
  EXPECT_NEAR(r.dotsPerUnit, rate, 1e-9 * rate) << what;
  EXPECT_EQ(r.unit, unit) << what;
  EXPECT_EQ(r.samples, samples) << what;
}

TEST(ImaResolution, ConstructionAndConversion) {
  EXPECT_EQ(imaRaisedBy([] { ImaResolution(-1, IMA_UNIT_INCH); }).text, "negative dots per unit");
  EXPECT_EQ(imaRaisedBy([] { ImaResolution(1, 99); }).code, 301u);
  // 300 dots per inch are 300 / 2.54, about 118.11, per centimetre: a rate is divided where a
  // length would be multiplied.
  EXPECT_NEAR(ImaResolution(300, IMA_UNIT_INCH).convert(IMA_UNIT_CENTIMETER), 300 / 2.54, 1e-9);
  EXPECT_EQ(ImaResolution(300, IMA_UNIT_INCH).convert(IMA_UNIT_INCH), 300);
  // This resolution holds a sample count of 10 but no rate, so there is nothing to convert without
  // a dimension's width.
  EXPECT_EQ(imaRaisedBy([] { ImaResolution(0, 0, 10).convert(IMA_UNIT_INCH); }).text,
            "cannot convert resolution object with no dpu info");
  // A default-constructed resolution is arbitrary and is refused with a code and text of its own,
  // unlike the one that has just a count.
  const ImaRaised arbitrary = imaRaisedBy([] { ImaResolution().convert(IMA_UNIT_INCH); });
  EXPECT_EQ(arbitrary.code, 403u);
  EXPECT_EQ(arbitrary.text, "cannot do unit conversion on arbitrary res object");
  EXPECT_EQ(imaRaisedBy([] { ImaResolution(300, IMA_UNIT_INCH).convert(IMA_UNIT_PIXEL); }).code, 306u);
}

// Pixel axes count from 0, so 640 pixels end at 639. The table lists the combinations the
// constructors refuse: widths that come to nothing (0.4 of a pixel included), pixel axes that are
// continuous or start elsewhere, and relative axes that are discrete, start elsewhere or have a
// width other than 0 or 1.
TEST(ImaDimension, ConstructionRules) {
  const ImaDimension pixels("x", 640u);
  EXPECT_EQ(pixels.getExtent().getMax().number, 639);
  EXPECT_TRUE(pixels.getExtent().isDiscrete());
  struct Case {
    std::function<void()> build;
    std::uint32_t code;
    const char *text;
  };
  const Case cases[] = {
      {[] { ImaDimension("x", 0u); }, 309, "pixel based dimension object constructed with width equal to zero pixels"},
      {[] { ImaDimension("x", in(0)); }, 309, "Dimension object constructed with width <= 0.0"},
      {[] { ImaDimension("x", px(0.4)); }, 309, "Dimension object constructed with width <= 0.0"},
      {[] { ImaDimension("x", ImaValue(0.5, IMA_UNIT_NORMALIZED)); }, 411,
       "dimension based on relative unit of measure must have a width of 0.0 or 1.0"},
      {[] { ImaDimension("x", px(0), px(4), IMA_CONTINUOUS); }, 411,
       "pixel based dimension object must use discrete coordinates"},
      {[] { ImaDimension("x", px(1), px(4), IMA_DISCRETE); }, 411, "pixel based dimension object must have origin at zero"},
      {[] { ImaDimension("x", ImaValue(0, 2), ImaValue(1, 2), IMA_DISCRETE); }, 411,
       "dimension based on relative unit of measure must use continuous coordinates"},
      {[] { ImaDimension("x", ImaValue(1, 2), ImaValue(1, 2), IMA_CONTINUOUS); }, 411,
       "dimension based on relative unit of measure must have origin at zero"},
      {[] { ImaDimension("x", in(2), in(-1), IMA_CONTINUOUS); }, 309, "Dimension object constructed with width <= 0.0"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.build);
    EXPECT_EQ(raised.code, c.code) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
}

// A change must be checked in full before anything is stored. Each row builds its own dimension,
// applies one refused change and then compares unit, width and maximum with the values from
// before.
TEST(ImaDimension, RefusedChangesLeaveTheDimension) {
  struct Case {
    ImaDimension dimension;
    std::function<void(ImaDimension &)> change;
    std::uint32_t code;
    const char *text;
  };
  const ImaValue relativeOne(1, IMA_UNIT_WIDTH_RELATIVE);
  // Not const, because each change gets a mutable reference to the dimension stored in its row.
  Case cases[] = {
      {ImaDimension("x", in(2)), [](ImaDimension &d) { d.setWidth(in(0)); }, 309,
       "attempt to set width of dimension object to a values which is <= 0.0"},
      {ImaDimension("x", 4u), [](ImaDimension &d) { d.setWidth(px(0.4)); }, 309,
       "attempt to set width of dimension object to a values which is <= 0.0"},
      {ImaDimension("x", 4u), [](ImaDimension &d) { d.scale(0.1); }, 309,
       "scale( ) of dimension object resulted in dimension where width is <= 0.0"},
      {ImaDimension("x", arb(0.4)), [](ImaDimension &d) { d.convertTo(IMA_UNIT_PIXEL); }, 309,
       "Dimension object with was converted to unit \"pixel\" and the width of the dimension extent is now <= 0.0"},
      {ImaDimension("x", 4u), [](ImaDimension &d) { d.convertTo(IMA_UNIT_INCH); }, 306,
       "Cannot convert from unit pixels (id = 1) to unit inches (id = 43)"},
      {ImaDimension("x", in(2)), [](ImaDimension &d) { d.convertTo(IMA_UNIT_PIXEL); }, 306,
       "Cannot convert dimension object from unit \"inch\" to unit \"pixel\""},
      {ImaDimension("x", in(2)), [](ImaDimension &d) { d.convertTo(IMA_UNIT_NORMALIZED); }, 306,
       "Cannot convert dimension object from unit \"inch\" to unit \"normalized unit\""},
      {ImaDimension("x", 4u), [](ImaDimension &d) { d.setOrigin(px(1)); }, 312,
       "Cannot change origin of dimension defined in units of \"pixels\""},
      {ImaDimension("x", 4u), [](ImaDimension &d) { d.translate(px(1)); }, 312,
       "Cannot translate origin of dimension defined in units of \"pixels\""},
      {ImaDimension("x", relativeOne), [](ImaDimension &d) { d.setWidth(ImaValue(0.5, 2)); }, 312,
       "Cannot change width of dimension defined in units of \"width relative units\""},
      {ImaDimension("x", relativeOne), [](ImaDimension &d) { d.scale(2); }, 312,
       "Cannot scale dimension defined in units of \"width relative units\""},
  };
  for (Case &c : cases) {
    // Held by value, so the comparison below does not read the object that the change may have
    // altered.
    const ImaValueRange before = c.dimension.getExtent();
    const ImaRaised raised = imaRaisedBy([&] { c.change(c.dimension); });
    EXPECT_EQ(raised.code, c.code) << c.text;
    EXPECT_EQ(raised.text, c.text);
    EXPECT_EQ(c.dimension.getUnit(), before.getUnit()) << c.text;
    EXPECT_EQ(c.dimension.getWidth().number, before.getWidth().number) << c.text;
    EXPECT_EQ(c.dimension.getExtent().getMax().number, before.getMax().number) << c.text;
  }
}

// The steps on d build on each other, so their order matters to the expected numbers.
TEST(ImaDimension, Changes) {
  ImaDimension d("x", in(2));
  // The range is given as origin and width: 5.08 centimetres become 2 inches, the unit the
  // dimension already has.
  d.setExtent(ImaValueRange(in(1), ImaValue(5.08, IMA_UNIT_CENTIMETER), IMA_CONTINUOUS, false, false));
  EXPECT_DOUBLE_EQ(d.getOrigin().number, 1);
  EXPECT_DOUBLE_EQ(d.getWidth().number, 2);
  EXPECT_TRUE(d.getExtent().isMaxClosed());  // closedness not taken
  d.translate(in(1));
  // After the move the axis runs from 2 to 4. Times -2 that is -4 and -8, and the ends are swapped
  // so that the origin is the lower one, -8, with a positive width of 4.
  d.scale(-2);
  EXPECT_DOUBLE_EQ(d.getOrigin().number, -8);
  EXPECT_DOUBLE_EQ(d.getWidth().number, 4);
  ImaDimension a("z", arb(100));
  // Arbitrary units convert to pixels one to one. The axis turns discrete, so the maximum is 99,
  // not 100.
  a.convertTo(IMA_UNIT_PIXEL);
  EXPECT_EQ(a.getExtent().getMax().number, 99);
  EXPECT_TRUE(a.getExtent().isDiscrete());
  ImaDimension pixels("x", 4u);
  pixels.setExtent(ImaValueRange(px(3), px(6)));  // the origin of a pixel axis stays 0
  EXPECT_EQ(pixels.getOrigin().number, 0);
  EXPECT_EQ(pixels.getWidth().number, 6);
}

// A pixel axis always carries exactly one resolution, 1 dot per pixel with as many samples as the
// width, and it follows each scaling. That list cannot be edited from outside, hence the refusals
// in the table.
TEST(ImaXyDimension, PixelAxis) {
  ImaXyDimension x("x", 640u);
  EXPECT_EQ(x.getExtent().getMax().number, 639);
  ASSERT_EQ(x.numResolutions(), 1u);
  expectResolution(x.resolution(0), 1, IMA_UNIT_PIXEL, 640, "640 pixels");
  x.scale(0.5);
  EXPECT_EQ(x.getWidth().number, 320);
  expectResolution(x.resolution(0), 1, IMA_UNIT_PIXEL, 320, "scaled");
  ImaXyDimension y("y", 640u);
  // 640 * 0.333 is 213.12, which becomes 213 whole pixels.
  y.scalePixels(0.333);
  EXPECT_EQ(y.getWidth().number, 213);
  expectResolution(y.resolution(0), 1, IMA_UNIT_PIXEL, 213, "pixels scaled");
  struct Case {
    std::function<void()> change;
    std::uint32_t code;
    const char *text;
  };
  // These lambdas refer to x itself; as each call is refused, x still has its one entry when index
  // 1 is asked for.
  const Case cases[] = {
      {[&] { x.addResolution(ImaResolution(1.0, IMA_UNIT_PIXEL)); }, 312,
       "Cannot add resolution to dimension object defined in units of \"pixels\""},
      {[&] { x.replaceResolution(0, ImaResolution(1.0, IMA_UNIT_PIXEL)); }, 312,
       "Cannot replace resolution in dimension object defined in units of \"pixels\""},
      {[&] { x.removeResolution(0); }, 312, "Cannot remove resolution from dimension object defined in units of \"pixels\""},
      {[&] { x.clearResolutions(); }, 312, "Cannot clear resolution info from dimension object defined in units of \"pixels\""},
      {[&] { x.resolution(1); }, 7, "index value 1 passed to ImaXyDimension::resolution(), but object has only 1 resolution entries"},
      {[&] { x.scalePixels(0); }, 310, "Cannot scale number of pixels by 0"},
      {[] { ImaXyDimension("x", px(0), px(4), ImaResolution(2.0, IMA_UNIT_PIXEL), IMA_DISCRETE); }, 312,
       "Cannot construct ImaXyDimension with pixel based coords and resolution != 1.0 dpu"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.change);
    EXPECT_EQ(raised.code, c.code) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
  // The count of 4 agrees with the 4 pixels, so construction succeeds, and the stored rate is 1
  // instead of the 7 passed in.
  const ImaXyDimension counted("x", px(0), px(4), ImaResolution(7, 0, 4), IMA_DISCRETE);
  expectResolution(counted.resolution(0), 1, IMA_UNIT_PIXEL, 4, "built from a matching count");
}

// On a physical axis a width change has two possible meanings: keep the rates and recompute the
// sample counts, or keep the counts and recompute the rates. The second argument of setWidth and
// setExtent selects the first; leaving it out gives the second.
TEST(ImaXyDimension, PhysicalAxisFollowsItsExtent) {
  ImaXyDimension x("x", in(2));
  EXPECT_EQ(x.numResolutions(), 0u);
  // The missing count is filled in from the width: 2 inches * 300 = 600 samples.
  x.addResolution(ImaResolution(300, IMA_UNIT_INCH));
  x.addResolution(ImaResolution());
  expectResolution(x.resolution(0), 300, IMA_UNIT_INCH, 600, "added");
  EXPECT_TRUE(x.resolution(1).isArbitrary());
  // Works on a copy so that x stays in inches for the steps below.
  ImaXyDimension cm(x);
  cm.convertTo(IMA_UNIT_CENTIMETER);
  // The 600 samples stay and 2 inches become 5.08 centimetres, so the rate is 600 / 5.08. The
  // arbitrary entry has no rate and passes through unchanged.
  expectResolution(cm.resolution(0), 600 / 5.08, IMA_UNIT_CENTIMETER, 600, "centimetres");
  EXPECT_NEAR(cm.resolution(0).dotsPerUnit, 118.11, 0.01);
  EXPECT_TRUE(cm.resolution(1).isArbitrary());

  // Doubling 2 inches to 4 gives 300 * 4 = 1200 samples in one copy and 600 / 4 = 150 dots per
  // inch in the other.
  ImaXyDimension rates(x), counts(x);
  rates.setWidth(in(4), true);
  expectResolution(rates.resolution(0), 300, IMA_UNIT_INCH, 1200, "rates kept");
  counts.setWidth(in(4));
  expectResolution(counts.resolution(0), 150, IMA_UNIT_INCH, 600, "counts kept");
  ImaXyDimension extent(x);
  extent.setExtent(ImaValueRange(in(1), in(1)), true);
  EXPECT_EQ(extent.getOrigin().number, 1);
  expectResolution(extent.resolution(0), 300, IMA_UNIT_INCH, 300, "extent with rates kept");
  ImaXyDimension scaled(x);
  // Changes the sampling and not the size: 600 samples become 300 over the same 2 inches, so the
  // rate falls to 150.
  scaled.scalePixels(0.5);
  expectResolution(scaled.resolution(0), 150, IMA_UNIT_INCH, 300, "pixels halved");
  // 300 * 0.001 is 0.3, which rounds to no pixel at all; the refusal must leave rate and count as
  // they were.
  const ImaRaised zero = imaRaisedBy([&] { scaled.scalePixels(0.001); });
  EXPECT_EQ(zero.code, 405u);
  EXPECT_EQ(zero.text, "scaling pixel value 300 by scale factor 0.001 results in zero pixels");
  expectResolution(scaled.resolution(0), 150, IMA_UNIT_INCH, 300, "refused scaling");

  // Given just a count, the rate is derived from the width: 100 samples over 2 inches are 50 per
  // inch.
  x.replaceResolution(1, ImaResolution(0, 0, 100));
  expectResolution(x.resolution(1), 50, IMA_UNIT_INCH, 100, "replaced by a count");
  x.removeResolution(0);
  EXPECT_EQ(x.numResolutions(), 1u);
  // Removing entry 0 moved the other one down to index 0, so index 1 is now past the end.
  EXPECT_EQ(imaRaisedBy([&] { x.removeResolution(1); }).text,
            "index value 1 passed to ImaXyDimension::removeResolution(), but object has only 1 resolution entries");
  x.clearResolutions();
  EXPECT_EQ(x.numResolutions(), 0u);
}

// specify() completes a resolution from the axis width without changing the axis, which is const
// here.
TEST(ImaXyDimension, SpecifyRoundsHalfUpAndRefusesNoSamples) {
  const ImaXyDimension x("x", arb(2));
  // 2 * 0.25 is 0.5 and rounds up to 1 sample, while the stated rate stays 0.25. At 0.2 the
  // product is 0.4, which rounds to 0 and is refused.
  expectResolution(x.specify(ImaResolution(0.25, IMA_UNIT_ARBITRARY)), 0.25, IMA_UNIT_ARBITRARY, 1, "0.5 rounds up");
  const ImaRaised raised = imaRaisedBy([&] { x.specify(ImaResolution(0.2, IMA_UNIT_ARBITRARY)); });
  EXPECT_EQ(raised.code, 405u);
  EXPECT_EQ(raised.text,
            "Specified sampling rate is too low given image extent information -- no samples\n"
            "Dimension width =2.000000arbitrary unit\nInput res=0.200000Dots Per arbitrary unit\n"
            "Converted Res=0.200000Dots Per arbitrary unit\nComputed Samples=0");
  EXPECT_TRUE(x.specify(ImaResolution()).isArbitrary());
  // 10 samples over a width of 2 give a rate of 5 in the axis's own unit.
  expectResolution(x.specify(ImaResolution(0, 0, 10)), 5, IMA_UNIT_ARBITRARY, 10, "from a count");
  // A relative axis that the unit does not measure has width 0.
  const ImaXyDimension y("y", ImaValue(1, IMA_UNIT_WIDTH_RELATIVE));
  EXPECT_EQ(y.getWidth().number, 0);
  EXPECT_EQ(y.numResolutions(), 0u);
  EXPECT_EQ(imaRaisedBy([&] { y.specify(ImaResolution(1, IMA_UNIT_ARBITRARY)); }).text,
            "Cannot call ImaXyDimension::specify( ) for dimension y where unit of measure is \"width relative unit\"");
}

// The new resolutions must be worked out before the extent is stored. If the extent went first, a
// refusal would leave a width that no longer fits the list.
TEST(ImaXyDimension, RefusedExtentChangeLeavesTheList) {
  ImaXyDimension x("x", in(2));
  x.addResolution(ImaResolution(1, IMA_UNIT_INCH));
  // Keeping a rate of 1 dot per inch over 0.2 inches gives no sample.
  EXPECT_EQ(imaRaisedBy([&] { x.setWidth(in(0.2), true); }).code, 405u);
  EXPECT_EQ(x.getWidth().number, 2);
  expectResolution(x.resolution(0), 1, IMA_UNIT_INCH, 2, "kept");
  // 2 inches * 0.1 leave 0.2 inches again, so scaling with rates kept meets the same limit as
  // setWidth.
  EXPECT_EQ(imaRaisedBy([&] { x.scale(0.1, true); }).code, 405u);
  EXPECT_EQ(x.getWidth().number, 2);
  // Inches and seconds measure different things, so no conversion exists and the list must stay in
  // inches.
  EXPECT_EQ(imaRaisedBy([&] { x.convertTo(IMA_UNIT_SECOND); }).code, 306u);
  expectResolution(x.resolution(0), 1, IMA_UNIT_INCH, 2, "after a refused conversion");
}

// A coordinate space of free dimensions, for the base class's operations.
class ListSpace : public ImaCoordSpace {
 public:
  // Shares the dimension list instead of copying it, so a clone is cheap; the separation happens
  // in the base class when one of the two spaces is changed.
  ImaCoordSpace *clone() const override {
    auto *copy = new ListSpace();
    copy->shareDimensionsOf(*this);
    return copy;
  }
  void print(std::ostream &) const override {}
};

// Follows one list through building, sharing and separation. Changes made through second must
// never reach first, and the last block changes first directly.
TEST(ImaCoordSpace, DimensionListAndCopyOnWrite) {
  DroskSmartPtr<ImaCoordSpace> first(new ListSpace());
  first->addDimension(new ImaDimension("t", ImaValue(10, IMA_UNIT_SECOND)));
  first->addDimension(new ImaDimension("z", in(2)));
  // Inserting at 0 moves the others up, giving the order w, t, z; the indices used below rely on
  // it.
  first->insertDimension(new ImaDimension("w", in(1)), 0);
  EXPECT_EQ(first->indexOf("z"), 2u);
  EXPECT_EQ(imaRaisedBy([&] { first->addDimension(nullptr); }).text, "NULL dimension pointer passed to coord space");
  // An insert position must name an existing dimension, so 3 is refused in a list of three;
  // appending is done by addDimension.
  EXPECT_EQ(imaRaisedBy([&] { first->insertDimension(new ImaDimension("v", in(1)), 3); }).text,
            "request for information about dimension 3 of an ImaCoordSpace with only 3 dimensions");

  DroskSmartPtr<ImaCoordSpace> second(first->clone());
  EXPECT_TRUE(second->sharesDimensionsWith(*first));
  // The first change gives second a list of its own: its z grows from 2 to 4 inches while the z in
  // first stays at 2.
  second->scaleDimension(2, 2);
  EXPECT_FALSE(second->sharesDimensionsWith(*first));
  EXPECT_EQ(second->dimension(2).getWidth().number, 4);
  EXPECT_EQ(first->dimension(2).getWidth().number, 2);

  // The dimension to replace is found by its name, so an unknown name is an error and does not
  // append.
  const ImaRaised missing = imaRaisedBy([&] { second->replaceDimension(ImaDimension("q", in(5))); });
  EXPECT_EQ(missing.code, 404u);
  EXPECT_EQ(missing.text, "Could not locate dimension named \"q\" in coordinate space");
  EXPECT_EQ(second->numDimensions(), 3u);
  second->setDimension(ImaDimension("z", in(5)));
  EXPECT_EQ(second->dimension(2).getWidth().number, 5);
  second->convertUnits(IMA_UNIT_ARBITRARY);
  EXPECT_EQ(second->dimension(0).getUnit(), IMA_UNIT_ARBITRARY);
  second->removeDimension(0);
  EXPECT_EQ(second->numDimensions(), 2u);
  // Removal is a change to second's own list, so first still has w, t and z.
  EXPECT_EQ(first->numDimensions(), 3u);

  ImaBox box(3);
  box.setRange(2, ImaValueRange(in(1), in(3)));
  first->setExtentsBox(box);
  EXPECT_EQ(first->dimension(2).getOrigin().number, 1);
  // The box must have as many ranges as the space has dimensions; 2 against 3 is refused.
  EXPECT_EQ(imaRaisedBy([&] { first->setExtentsBox(ImaBox(2)); }).text,
            "2-dimensional box passed to setExtentsBox( ) on 3-dimensional coord space");
}

}  // namespace ima_dimension_test
