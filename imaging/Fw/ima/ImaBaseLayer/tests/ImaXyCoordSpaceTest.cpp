// Two-dimensional coordinate spaces: construction, entries and geometry.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "ImaRaised.h"
#include "ImaSpaceEntries.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_test {

// The unit of these values matters as much as the number: below, a pixel value given to an inch
// space has to go through the selected resolution before it means a length.
ImaValue px(double v) { return ImaValue(v, IMA_UNIT_PIXEL); }
ImaValue in(double v) { return ImaValue(v, IMA_UNIT_INCH); }
using Space = DroskSmartPtr<ImaXyCoordSpace>;
using Pairs = ImaPixelPairs;

// A 2 x 1 inch space with the entries given by pixel counts.
Space inchSpace(const Pairs &entries) {
  // Each entry is added with a rate of zero, so the space derives the rate from its own size: 600
  // samples over 2 inches gives 300 per inch. A count of zero is accepted by this form of
  // addResolution and leaves that axis open. Nothing is selected yet, so a test that needs a
  // selection has to make one.
  Space space(new ImaXyCoordSpace(in(2), in(1)));
  for (const auto &e : entries)
    space->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, e.first), ImaResolution(0, 0, e.second)});
  return space;
}

TEST(ImaXyCoordSpace, PixelSpace) {
  Space space(new ImaXyCoordSpace(640u, 480u));
  // A pixel space has one entry, which is its own size at 1 dot per pixel, and that entry is
  // selected from construction on.
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{640, 480}}));
  EXPECT_TRUE(space->hasSelectedResolution());
  EXPECT_EQ(space->getSelectedResolution().x.dotsPerUnit, 1.0);
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(640u, 480u));
  // None of these three calls raises or changes anything, because a pixel space cannot be without
  // its entry or its selection.
  space->removeResolution(0);
  space->clearResolutions();
  space->clearSelectedResolution();
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{640, 480}}));
  EXPECT_TRUE(space->hasSelectedResolution());
  // Here adding replaces the single entry instead of appending a second one, so the size and the
  // selection move to 320 x 240 with it.
  space->addResolution(320, 240);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{320, 240}}));
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(320u, 240u));
  // The extent is inclusive and starts at 0, so a height of 240 pixels ends at 239.
  EXPECT_EQ(space->yDimension().getExtent().getMax().number, 239);
  // With -1 as the second argument the first factor applies to both axes: 320 x 240 becomes 640 x
  // 480.
  space->scaleResolutions(2, -1);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{640, 480}}));
}

TEST(ImaXyCoordSpace, WorldSizeAndUnitConstructors) {
  // Fractional pixel sizes are rounded to the nearest whole pixel with halves going up: 639.5
  // gives 640 and 479.4 gives 479.
  const ImaXyCoordSpace rounded(px(639.5), px(479.4));
  EXPECT_EQ(imaEntriesOf(rounded), (Pairs{{640, 479}}));
  // The width decides the unit of the space. The height is converted to it, so 25.4 millimetres
  // are stored as 1 inch.
  const ImaXyCoordSpace inches(in(2), ImaValue(25.4, IMA_UNIT_MILLIMETER));
  EXPECT_EQ(inches.getUnit(), IMA_UNIT_INCH);
  EXPECT_DOUBLE_EQ(inches.yDimension().getWidth().number, 1);
  EXPECT_EQ(inches.numResolutions(), 0u);
  EXPECT_FALSE(inches.hasSelectedResolution());
  // In the width-relative unit the width is 1 by definition and the height is held as 0, which
  // stands for no known height.
  const ImaXyCoordSpace normalized(IMA_UNIT_WIDTH_RELATIVE);
  EXPECT_EQ(normalized.xDimension().getWidth().number, 1);
  EXPECT_EQ(normalized.yDimension().getWidth().number, 0);
  const ImaXyCoordSpace onePixel(IMA_UNIT_PIXEL);
  EXPECT_EQ(imaEntriesOf(onePixel), (Pairs{{1, 1}}));

  // The size is derived as samples over rate: 600 / 300 is 2 inches. The y half is in centimetres
  // and is converted to the unit of x, 300 / (300 / 2.54) = 2.54 cm = 1 inch, which is why y is
  // compared with a tolerance. An entry given this way is also selected.
  const ImaXyCoordSpace fromRates(ImaXyCoordSpace::Resolution{ImaResolution(300, IMA_UNIT_INCH, 600),
                                                               ImaResolution(300 / 2.54, IMA_UNIT_CENTIMETER, 300)});
  EXPECT_DOUBLE_EQ(fromRates.xDimension().getWidth().number, 2);
  EXPECT_NEAR(fromRates.yDimension().getWidth().number, 1, 1e-12);
  EXPECT_EQ(imaEntriesOf(fromRates), (Pairs{{600, 300}}));
  EXPECT_EQ(imaSelectedOf(fromRates), std::make_pair(600u, 300u));

  struct Case {
    std::function<void()> build;
    std::uint32_t code;
    const char *text;
  };
  using R = ImaXyCoordSpace::Resolution;
  // Several cases break two rules at once and so fix the order of the checks. A zero width is
  // reported as 412 before the relative unit and before the negative height. A zero rate (406)
  // comes before a zero sample count (407). When the two halves differ in unit, y has to be
  // converted first, so its zero rate raises 402 there, but 406 when the units agree.
  const Case cases[] = {
      {[] { ImaXyCoordSpace(0u, 5u); }, 407, "Cannot construct zero pixel-wide coordinate space"},
      {[] { ImaXyCoordSpace(5u, 0u); }, 408, "Cannot construct zero pixel-high coordinate space"},
      {[] { ImaXyCoordSpace(ImaValue(0, IMA_UNIT_WIDTH_RELATIVE), in(-1)); }, 412, "Cannot create coordinate space with world-width = 0"},
      {[] { ImaXyCoordSpace(in(1), in(-2.5)); }, 413, "Cannot create coordinate space with world-height = -2.5"},
      {[] { ImaXyCoordSpace(ImaValue(1, 2), ImaValue(1, 2)); }, 312,
       "Cannot create coordinate space with relative unit of measure AND size information"},
      {[] { ImaXyCoordSpace(R{ImaResolution(2, 1, 4), ImaResolution(1, 1, 4)}); }, 402,
       "Cannot create pixel-based coordinate space with resolution other than 1.0 dots per unit"},
      {[] { ImaXyCoordSpace(R{ImaResolution(2, 2, 4), ImaResolution(1, 2, 4)}); }, 402,
       "Cannot create coordinate space with relative unit of measure AND resolution information."},
      {[] { ImaXyCoordSpace(R{ImaResolution(1, 43, 4), ImaResolution(0, 32, 4)}); }, 402,
       "cannot convert resolution object with no dpu info"},
      {[] { ImaXyCoordSpace(R{ImaResolution(0, 43, 0), ImaResolution(1, 43, 4)}); }, 406,
       "Cannot construct coordinate space from resolution object with horizontal dots-per-unit = 0"},
      {[] { ImaXyCoordSpace(R{ImaResolution(1, 43, 4), ImaResolution(0, 43, 4)}); }, 406,
       "Cannot construct coordinate space from resolution object with vertical dots-per-unit = 0"},
      {[] { ImaXyCoordSpace(R{ImaResolution(1, 43, 0), ImaResolution(1, 43, 4)}); }, 407,
       "Cannot construct coordinate space from resolution object with width-in-pixels = 0"},
      {[] { ImaXyCoordSpace(R{ImaResolution(1, 43, 4), ImaResolution(1, 43, 0)}); }, 408,
       "Cannot construct coordinate space from resolution object with height-in-pixels = 0"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.build);
    EXPECT_EQ(raised.code, c.code) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
}

TEST(ImaXyCoordSpace, EntriesOfAPhysicalSpace) {
  Space space = inchSpace({{600, 300}, {1200, 600}});
  // The y rate comes from the height: 600 samples over 1 inch. The tolerance allows for the
  // division.
  EXPECT_NEAR(space->getResolution(1).y.dotsPerUnit, 600, 1e-9);
  EXPECT_FALSE(space->hasSelectedResolution());
  space->selectResolutionByPixels(1200, 600);
  // Entry 0 is not the selected one, so overwriting it must leave the selection of 1200 x 600
  // alone.
  space->replaceResolution(0, 300, 150);
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(1200u, 600u));
  // This overwrites the entry the selection stood for. The remaining entries, 300 x 150 and 100
  // with an open height, do not offer 1200 x 600, so the selection is dropped and not moved to a
  // neighbour.
  space->replaceResolution(1, 100, 0);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{300, 150}, {100, 0}}));
  EXPECT_FALSE(space->hasSelectedResolution());  // nothing serves the old selection
  // Valid indexes are 0 and 1 here; an index equal to the count is already out of range.
  EXPECT_EQ(imaRaisedBy([&] { space->removeResolution(2); }).text,
            "resolution index value 2 passed to coord space which has 2 resolution values");
  // The form taking two pixel counts refuses zero on either axis, although a Resolution with a
  // zero count is accepted as an open one.
  EXPECT_EQ(imaRaisedBy([&] { space->addResolution(0, 5); }).code, 407u);
  EXPECT_EQ(imaRaisedBy([&] { space->addResolution(5, 0); }).text,
            "Cannot add resolution to coordinate space and specify a height in pixels of zero");
  // A half the y axis cannot take leaves both lists as they were.
  const ImaXyCoordSpace::Resolution tooCoarse{ImaResolution(300, IMA_UNIT_INCH), ImaResolution(0.1, IMA_UNIT_INCH)};
  // The x half is fine, 300 per inch over 2 inches being 600 samples, but y gives 0.1 * 1 = 0.1
  // sample, which rounds to none. An x half added before y was checked would show up as a count of
  // 3 below.
  EXPECT_EQ(imaRaisedBy([&] { space->addResolution(tooCoarse); }).code, 405u);
  EXPECT_EQ(space->xDimension().numResolutions(), 2u);
  EXPECT_EQ(space->yDimension().numResolutions(), 2u);

  space->selectResolutionByPixels(300, 150);
  // The selection is scaled along with its entry, 300 x 150 to 600 x 300, and an open count stays
  // open because 0 * 2 is 0.
  space->scaleResolutions(2, -1);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{600, 300}, {200, 0}}));
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(600u, 300u));
  // Unlike a pixel space, a physical one may end up with no entries, and its selection goes with
  // them.
  space->clearResolutions();
  EXPECT_EQ(space->numResolutions(), 0u);
  EXPECT_FALSE(space->hasSelectedResolution());

  const ImaXyCoordSpace relative(IMA_UNIT_NORMALIZED);
  // A relative unit has no physical length to derive a rate from, so such a space takes no entries
  // at all.
  EXPECT_EQ(imaRaisedBy([&] { ImaXyCoordSpace(IMA_UNIT_NORMALIZED).addResolution(4, 4); }).text,
            "Cannot modify resolution information for coordinate space whose unit of measure is \"normalized unit\"");
}

TEST(ImaXyCoordSpace, SetSizeAndOrigin) {
  Space pixels(new ImaXyCoordSpace(640u, 480u));
  // 0.4 rounds to 0 pixels, which is refused, while 0.5 below rounds up to 1 and is the smallest
  // width that passes.
  const ImaRaised tooSmall = imaRaisedBy([&] { pixels->setSize(0, px(0.4), false); });
  EXPECT_EQ(tooSmall.code, 411u);
  EXPECT_EQ(tooSmall.text,
            "attempt to set width of pixel based coordinate space to 0.4(unit id = 1) resulted in an illegal dimension "
            "length of 0");
  pixels->setSize(0, px(0.5), false);
  // Only the x count changes, and the selection must follow, since in a pixel space both are the
  // size.
  EXPECT_EQ(imaEntriesOf(*pixels), (Pairs{{1, 480}}));
  EXPECT_EQ(imaSelectedOf(*pixels), std::make_pair(1u, 480u));
  // Setting the origin of a pixel space is ignored without an error: it stays at 0.
  pixels->setOrigin(0, px(7));
  EXPECT_EQ(pixels->xDimension().getOrigin().number, 0);

  Space space = inchSpace({{600, 300}});
  // A pixel position can be turned into inches only through the rate of a selected entry, so this
  // fails until one is selected.
  EXPECT_EQ(imaRaisedBy([&] { space->setOrigin(0, px(0)); }).text,
            "cannot pass values to coord space in units of pixels, if coord space has no selected resolution");
  space->selectDefaultResolution();
  // A pixel index stands for the centre of that pixel: (0 + 0.5) / 300 is 1/600 inch, not 0.
  space->setOrigin(0, px(0));
  EXPECT_DOUBLE_EQ(space->xDimension().getOrigin().number, 1.0 / 600);
  // A width-relative value is a fraction of the width even when it is applied to y: 0.5 * 2 inches
  // = 1 inch.
  space->setOrigin(1, ImaValue(0.5, IMA_UNIT_WIDTH_RELATIVE));
  EXPECT_DOUBLE_EQ(space->yDimension().getOrigin().number, 1);
  space->setOrigin(1, ImaValue(2.54, IMA_UNIT_CENTIMETER));
  EXPECT_DOUBLE_EQ(space->yDimension().getOrigin().number, 1);  // absolute, not an offset
  // Translating adds to the present origin, in contrast to setOrigin: 1 inch + 25.4 mm = 2 inches.
  space->translateDimension(1, ImaValue(25.4, IMA_UNIT_MILLIMETER));
  EXPECT_DOUBLE_EQ(space->yDimension().getOrigin().number, 2);

  Space keepRates = inchSpace({{600, 300}}), keepCounts = inchSpace({{600, 300}});
  keepRates->selectDefaultResolution();
  keepCounts->selectDefaultResolution();
  // With true the rates are kept and the counts follow the size, so the width becomes 1200 / 300 =
  // 4 inches and the x count 1200. The y axis is untouched.
  keepRates->setSize(0, px(1200), true);  // 1200 pixels at 300 dpi
  EXPECT_DOUBLE_EQ(keepRates->xDimension().getWidth().number, 4);
  EXPECT_EQ(imaSelectedOf(*keepRates), std::make_pair(1200u, 300u));
  // With false the counts are kept and the rates follow. One whole width is 2 inches, so the
  // height doubles and the y rate falls from 300 to 300 / 2 = 150.
  keepCounts->setSize(1, ImaValue(1, IMA_UNIT_WIDTH_RELATIVE), false);
  EXPECT_DOUBLE_EQ(keepCounts->yDimension().getWidth().number, 2);
  EXPECT_EQ(imaSelectedOf(*keepCounts), std::make_pair(600u, 300u));
  EXPECT_DOUBLE_EQ(keepCounts->getSelectedResolution().y.dotsPerUnit, 150);
  EXPECT_EQ(imaRaisedBy([] { ImaXyCoordSpace(IMA_UNIT_WIDTH_RELATIVE).setSize(0, in(1), true); }).text,
            "Cannot change width/height of coordinate space based on relative unit of measure");
  EXPECT_EQ(imaRaisedBy([] { ImaXyCoordSpace(IMA_UNIT_HEIGHT_RELATIVE).setOrigin(1, in(1)); }).text,
            "Cannot change origin of coordinate space based on relative unit of measure");
}

TEST(ImaXyCoordSpace, Scaling) {
  Space space = inchSpace({{600, 300}});
  space->selectDefaultResolution();
  // scaleX multiplies positions as well as the length: the range from 0 to 2 is mirrored to -2 to
  // 0. The width stays positive and the origin becomes the lower end.
  space->scaleX(-1, false);
  EXPECT_DOUBLE_EQ(space->xDimension().getOrigin().number, -2);
  EXPECT_DOUBLE_EQ(space->xDimension().getWidth().number, 2);
  // Keeping 300 per inch over a height doubled to 2 inches takes 600 samples.
  space->scaleHeight(2, true);
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(600u, 600u));
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{600, 600}}));
  // The width goes from 2 inches to 1, so 600 samples now mean 600 per inch.
  space->scale(0.5);  // pixel counts kept, rates follow
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{600, 600}}));
  EXPECT_DOUBLE_EQ(space->getSelectedResolution().x.dotsPerUnit, 600);
  struct Case {
    std::function<void()> change;
    const char *text;
  };
  // Zero is refused everywhere because it would collapse an axis. A negative factor is refused for
  // the width alone, though scaleX accepts it as mirroring.
  const Case cases[] = {
      {[&] { space->scaleX(0, true); }, "Cannot scale coord space x dimension by 0"},
      {[&] { space->scaleY(0, true); }, "Cannot scale coord space y dimension by 0"},
      {[&] { space->scaleWidth(-1, true); }, "Cannot scale coord space width by -1"},
      {[&] { space->scaleHeight(0, false); }, "Cannot scale coord space height by 0"},
  };
  for (const Case &c : cases) {
    const ImaRaised raised = imaRaisedBy(c.change);
    EXPECT_EQ(raised.code, 310u) << c.text;
    EXPECT_EQ(raised.text, c.text);
  }
  Space pixels(new ImaXyCoordSpace(640u, 480u));
  // In a pixel space the rate is fixed at 1, so the counts follow the size even though false asks
  // for them to be kept.
  pixels->scaleWidthHeight(0.5, false);
  EXPECT_EQ(imaEntriesOf(*pixels), (Pairs{{320, 240}}));
  EXPECT_EQ(imaSelectedOf(*pixels), std::make_pair(320u, 240u));
}

TEST(ImaXyCoordSpace, FurtherDimensionsAndSwap) {
  Space space = inchSpace({{600, 300}});
  space->addDimension(new ImaDimension("t", ImaValue(3, IMA_UNIT_SECOND)));
  // Index 2 is the added dimension; 0 and 1 are x and y.
  const ImaRaised reserved = imaRaisedBy([&] { space->convertDimension(2, IMA_UNIT_PIXEL); });
  EXPECT_EQ(reserved.code, 311u);
  EXPECT_EQ(reserved.text,
            "Cannot convert dimension \"t\" to unit of measure \"pixel\". ImaXyCoordSpace reserves that unit for the x "
            "and y dimensions only");
  // The x and y axes are guarded whether they are addressed by index, as here, or by the name of
  // the dimension passed in, as in the next check.
  EXPECT_EQ(imaRaisedBy([&] { space->setDimension(0, ImaDimension("x", in(1))); }).text,
            "Cannot override x-dimension of ImaXyCoordSpace by calling setDimension( )");
  EXPECT_EQ(imaRaisedBy([&] { space->setDimension(ImaDimension("y", in(1))); }).text,
            "Cannot override y-dimension of ImaXyCoordSpace by calling setDimension( )");
  // Without an index the dimension is looked up by name. An unknown name is an error and does not
  // append, so the count stays at 3.
  const ImaRaised missing = imaRaisedBy([&] { space->setDimension(ImaDimension("z", in(1))); });
  EXPECT_EQ(missing.code, 404u);
  EXPECT_EQ(space->numDimensions(), 3u);
  // Replacing by index may also change the unit; converting 1 minute back to seconds then gives
  // 60.
  space->setDimension(2, ImaDimension("t", ImaValue(1, IMA_UNIT_MINUTE)));
  EXPECT_EQ(space->dimension(2).getUnit(), IMA_UNIT_MINUTE);
  space->convertDimension(2, IMA_UNIT_SECOND);
  EXPECT_DOUBLE_EQ(space->dimension(2).getWidth().number, 60);

  space->selectDefaultResolution();
  // Sizes, entries and the selection trade places while the names stay, so the first axis is still
  // called x: 2 x 1 inches at 600 x 300 becomes 1 x 2 at 300 x 600.
  space->swapXy();
  EXPECT_EQ(space->xDimension().getName(), "x");
  EXPECT_DOUBLE_EQ(space->xDimension().getWidth().number, 1);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{300, 600}}));
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(300u, 600u));
}

TEST(ImaXyCoordSpace, ConvertingTheUnit) {
  Space space = inchSpace({{600, 300}});
  space->selectDefaultResolution();
  space->convertAll(IMA_UNIT_CENTIMETER);
  EXPECT_DOUBLE_EQ(space->xDimension().getWidth().number, 5.08);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{600, 300}}));
  // Counts do not depend on the unit, but rates do: 300 per inch is about 118.11 per centimetre.
  EXPECT_NEAR(space->getSelectedResolution().x.dotsPerUnit, 300 / 2.54, 1e-9);
  EXPECT_EQ(space->getSelectedResolution().x.unit, IMA_UNIT_CENTIMETER);
  // Only an arbitrary space converts to pixels; a refusal leaves the space.
  EXPECT_EQ(imaRaisedBy([&] { space->convertXyUnit(IMA_UNIT_PIXEL); }).code, 306u);
  EXPECT_EQ(space->getUnit(), IMA_UNIT_CENTIMETER);
  EXPECT_EQ(imaEntriesOf(*space), (Pairs{{600, 300}}));

  Space arbitrary(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_ARBITRARY), ImaValue(2, IMA_UNIT_ARBITRARY)));
  // The selected entry supplies the pixel size, so without one there is nothing to convert to.
  EXPECT_EQ(imaRaisedBy([&] { arbitrary->convertXyUnit(IMA_UNIT_PIXEL); }).text,
            "Cannot convert ImaXyCoordSpace unit to IMA_UNIT_PIXEL, unless there is a selected resolution.");
  arbitrary->addResolution(400, 200);
  arbitrary->selectDefaultResolution();
  // The copy is taken before the conversion because convertXyUnit changes the space in place, and
  // the relative case below needs the unconverted one with its entry and selection.
  Space relative(arbitrary->cloneXy());
  arbitrary->convertXyUnit(IMA_UNIT_PIXEL);
  EXPECT_TRUE(arbitrary->isPixelSpace());
  EXPECT_EQ(imaEntriesOf(*arbitrary), (Pairs{{400, 200}}));
  EXPECT_EQ(imaSelectedOf(*arbitrary), std::make_pair(400u, 200u));
  // Going to a relative unit discards the physical size, so the entries and the selection go too.
  // In the height-relative unit it is the width that becomes 0.
  relative->convertXyUnit(IMA_UNIT_HEIGHT_RELATIVE);
  EXPECT_EQ(relative->numResolutions(), 0u);
  EXPECT_FALSE(relative->hasSelectedResolution());
  EXPECT_EQ(relative->xDimension().getWidth().number, 0);
  EXPECT_EQ(relative->yDimension().getWidth().number, 1);
}

TEST(ImaXyCoordSpace, ClonesShareTheListUntilOneChanges) {
  Space first = inchSpace({{600, 300}});
  first->selectDefaultResolution();
  ConstDroskSmartPtr<ImaXyCoordSpace> second(first->cloneXy());
  EXPECT_TRUE(second->sharesDimensionsWith(*first));
  EXPECT_EQ(imaSelectedOf(*second), std::make_pair(600u, 300u));
  // The first change gives the changed space a list of its own, so the copy keeps 2 inches and its
  // single entry while the original moves to 4.
  first->scaleWidth(2, false);
  first->addResolution(10, 10);
  EXPECT_FALSE(second->sharesDimensionsWith(*first));
  EXPECT_DOUBLE_EQ(second->xDimension().getWidth().number, 2);
  EXPECT_EQ(imaEntriesOf(*second), (Pairs{{600, 300}}));
  EXPECT_DOUBLE_EQ(first->xDimension().getWidth().number, 4);
}

// Render threads read a shared space and change only copies of their own.
TEST(ImaXyCoordSpace, ThreadsChangeTheirOwnCopies) {
  Space shared = inchSpace({{600, 300}});
  shared->selectDefaultResolution();
  const ConstDroskSmartPtr<ImaXyCoordSpace> published(shared);
  // The vector has its full size before any thread starts and each thread writes one slot of its
  // own, so the writes need no lock. The index is captured by value because the loop variable goes
  // on changing.
  std::vector<double> widths(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < widths.size(); ++t)
    threads.emplace_back([&published, &widths, t] {
      for (int round = 0; round < 200; ++round) {
        Space own(published->cloneXy());
        own->scaleWidth(static_cast<double>(t + 2), false);
        own->addResolution(10, 10);
        widths[t] = own->xDimension().getWidth().number;
      }
    });
  // The joins must come before the widths are read; they order the writes of the threads before
  // the checks and keep the captured locals alive long enough.
  for (std::thread &thread : threads) thread.join();
  for (std::size_t t = 0; t < widths.size(); ++t) EXPECT_DOUBLE_EQ(widths[t], 2.0 * static_cast<double>(t + 2));
  EXPECT_DOUBLE_EQ(published->xDimension().getWidth().number, 2);
  EXPECT_EQ(imaEntriesOf(*published), (Pairs{{600, 300}}));
}

TEST(ImaXyCoordSpace, IntersectResolutions) {
  Space inches = inchSpace({{600, 300}});
  // A null argument counts as a space with nothing in common: a physical space is emptied, whereas
  // a pixel space must keep an entry and raises instead.
  inches->intersectResolutions(nullptr);
  EXPECT_EQ(inches->numResolutions(), 0u);
  Space pixels(new ImaXyCoordSpace(640u, 480u));
  const ImaRaised none = imaRaisedBy([&] { pixels->intersectResolutions(nullptr); });
  EXPECT_EQ(none.code, 600u);
  EXPECT_EQ(none.text, "No remaining resolutions");

  struct Case {
    Pairs own, other, result;
  };
  // A zero count matches any count and takes the value of the other side. In the fourth case, 0 x
  // 300 against 50 x 0 gives 50 x 300, while 70 x 20 is dropped since 20 is not 300. The fifth
  // case fixes the order: the exact match 0 x 300 comes ahead of 600 x 300 although the other
  // space lists it second.
  const Case cases[] = {
      {{{600, 300}, {1200, 600}}, {{1200, 600}, {10, 10}}, {{1200, 600}}},
      {{{600, 300}}, {{0, 0}}, {{600, 300}}},                     // the other takes anything
      {{{0, 0}}, {{600, 300}, {100, 0}}, {{600, 300}, {100, 0}}},  // this takes anything
      {{{0, 300}}, {{600, 300}, {50, 0}, {70, 20}}, {{600, 300}, {50, 300}}},
      {{{0, 300}}, {{600, 300}, {0, 300}}, {{0, 300}, {600, 300}}},
      {{{0, 300}}, {{600, 300}, {0, 0}}, {{0, 300}}},
      {{{600, 0}, {5, 5}}, {{600, 200}, {0, 100}}, {{600, 200}, {600, 100}}},
  };
  for (const Case &c : cases) {
    // Fresh spaces are built for each case because the intersection rewrites the space it is
    // called on.
    Space own = inchSpace(c.own), other = inchSpace(c.other);
    own->intersectResolutions(other.get());
    EXPECT_EQ(imaEntriesOf(*own), c.result);
  }
}

}  // namespace ima_xy_coord_space_test
