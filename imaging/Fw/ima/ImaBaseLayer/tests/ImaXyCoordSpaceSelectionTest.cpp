// Choosing and selecting among the resolution entries of a space.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ImaRaised.h"
#include "ImaSpaceEntries.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_selection_test {

using Space = DroskSmartPtr<ImaXyCoordSpace>;
using Pairs = ImaPixelPairs;

// A 4 x 2 inch space with the entries given by pixel counts (0: arbitrary).
Space spaceWith(const Pairs &entries) {
  // The extents are chosen to differ so that swapped axes show up: 400 pixels wide is 100 per
  // inch, 400 high is 200.
  Space space(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(2, IMA_UNIT_INCH)));
  // Entries carry pixel counts without rates; the space derives the rates from its extent. Their
  // order matters, since a tie can go to the earlier entry and replaceResolution addresses them by
  // index.
  for (const auto &e : entries)
    space->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, e.first), ImaResolution(0, 0, e.second)});
  return space;
}

TEST(ImaXyCoordSpaceSelection, FindBestResolution) {
  const Pairs three = {{1000, 800}, {500, 400}, {250, 200}};
  struct Case {
    Pairs entries;
    std::uint32_t w, h, flags;
    bool found;
    std::uint32_t x, y;
  };
  // For 600 x 450, flags 1 gives the smaller 500 x 400, 2 the larger 1000 x 800, 3 the nearer of
  // the two, and 0 accepts an exact match alone. A 0 x 0 entry serves any request as asked, but
  // with 11 it is passed over for the fixed one. A zero in the request leaves that axis out of the
  // comparison and returns it as zero: 500 x 0 is 100 from width 600 and 200 from 300. 90 and 110
  // are equally far from 100, and the first entry wins.
  const Case cases[] = {
      {three, 600, 450, 1, true, 500, 400},
      {three, 600, 450, 2, true, 1000, 800},
      {three, 600, 450, 3, true, 500, 400},
      {three, 600, 450, 0, false, 0, 0},
      {three, 500, 400, 0, true, 500, 400},
      {three, 1, 1, 11, true, 250, 200},
      {three, 2147483647, 2147483647, 11, true, 1000, 800},
      {three, 0, 0, 3, false, 0, 0},
      {{{0, 0}, {500, 400}}, 600, 450, 3, true, 600, 450},
      {{{0, 0}, {500, 400}}, 600, 450, 11, true, 500, 400},
      {{{90, 100}, {110, 100}}, 100, 100, 3, true, 90, 100},
      {{{300, 200}, {600, 400}}, 500, 0, 3, true, 600, 0},
      {{{300, 200}, {600, 400}}, 0, 250, 1, true, 0, 200},
      {{{300, 0}, {600, 400}}, 0, 250, 3, true, 0, 250},
  };
  for (const Case &c : cases) {
    const Space space = spaceWith(c.entries);
    // Starts with nines so that a result not reset on failure would be noticed.
    ImaXyCoordSpace::Resolution r{ImaResolution(9, 0, 9), ImaResolution(9, 0, 9)};
    const bool found = space->findBestResolution(r, c.w, c.h, c.flags);
    EXPECT_EQ(found, c.found) << c.w << "x" << c.h << " flags " << c.flags;
    EXPECT_EQ(std::make_pair(r.x.samples, r.y.samples), std::make_pair(c.x, c.y))
        << c.w << "x" << c.h << " flags " << c.flags;
    // The halves come completed: the rate over the 4 x 2 inch extent.
    EXPECT_DOUBLE_EQ(r.x.dotsPerUnit, c.x / 4.0);
    EXPECT_DOUBLE_EQ(r.y.dotsPerUnit, c.y / 2.0);
    // Finding is a pure query; selecting is a separate step.
    EXPECT_FALSE(space->hasSelectedResolution());
  }
}

TEST(ImaXyCoordSpaceSelection, SelectByPixelsRatesAndDefault) {
  Space space = spaceWith({{640, 480}});
  EXPECT_EQ(imaRaisedBy([&] { space->selectResolutionByPixels(640, 0); }).text,
            "request to select zero pixel-high resolution of coordinate space");
  EXPECT_EQ(imaRaisedBy([&] { space->selectResolutionByPixels(0, 480); }).code, 407u);
  // A non-zero size that no entry serves gets its own code, 409, and the text lists the entries on
  // offer.
  const ImaRaised missing = imaRaisedBy([&] { space->selectResolutionByPixels(320, 240); });
  EXPECT_EQ(missing.code, 409u);
  EXPECT_EQ(missing.text, "requested resolution, 320x240 pixels, is not supported by coordinate space\n    [(640,480)]");
  EXPECT_FALSE(space->hasSelectedResolution());

  Space several = spaceWith({{400, 0}, {0, 0}});
  // Neither entry fixes both counts, and the call leaves the space unselected without raising.
  several->selectDefaultResolution();
  EXPECT_FALSE(several->hasSelectedResolution());
  several->selectResolutionByPixels(400, 100);
  // The free height takes the requested 100 pixels, a rate of 100 / 2 inches = 50.
  EXPECT_EQ(several->getSelectedResolution().y.samples, 100u);
  EXPECT_DOUBLE_EQ(several->getSelectedResolution().y.dotsPerUnit, 50);
  // By rate: 25 dots per centimetre over 4 inches is 254 pixels, served by
  // the arbitrary entry.
  several->selectResolution({ImaResolution(25, IMA_UNIT_CENTIMETER), ImaResolution(30, IMA_UNIT_INCH)});
  EXPECT_EQ(several->getSelectedResolution().x.samples, 254u);
  // 30 per inch over 2 inches is 60 pixels.
  EXPECT_EQ(several->getSelectedResolution().y.samples, 60u);
  // A default half has no rate, so it comes to zero pixels and is refused like an explicit zero.
  EXPECT_EQ(imaRaisedBy([&] { several->selectResolution({ImaResolution(), ImaResolution(30, IMA_UNIT_INCH)}); }).text,
            "request to select zero pixel-wide resolution of coordinate space");
  EXPECT_EQ(several->getSelectedResolution().x.samples, 254u);  // a failed selection keeps the old one

  // Both axes have to be free in one entry for this; a free height alone does not count.
  EXPECT_TRUE(several->supportsArbitraryResolution());
  EXPECT_FALSE(spaceWith({{400, 0}})->supportsArbitraryResolution());
  EXPECT_TRUE(spaceWith({{400, 0}})->isResolutionSupported(400, 7));
  EXPECT_FALSE(spaceWith({{400, 0}})->isResolutionSupported(400, 0));
  // The rates are turned into counts first: 100 * 4 = 400 matches the fixed width, and 1 * 2 = 2
  // is fine for the free height.
  EXPECT_TRUE(spaceWith({{400, 0}})->isResolutionSupported({ImaResolution(100, IMA_UNIT_INCH), ImaResolution(1, IMA_UNIT_INCH)}));
}

TEST(ImaXyCoordSpaceSelection, MaxResolution) {
  struct Case {
    Pairs entries;
    std::uint32_t w, h;
  };
  // A free axis, written 0, ranks above fixed counts, so 0 x 500 beats 1000 x 800. Among fixed
  // entries, 1000 x 800 has 800000 pixels and beats the 200000 of 2000 x 100. 10 x 10 and 20 x 5
  // both have 100, and the first is returned.
  const Case cases[] = {
      {{{1000, 800}, {2000, 0}}, 2000, 0},   {{{1000, 800}, {0, 500}}, 0, 500},
      {{{1000, 800}, {0, 0}}, 0, 0},         {{{1000, 800}, {2000, 100}}, 1000, 800},
      {{{10, 10}, {20, 5}}, 10, 10},         {{{700, 0}, {0, 700}}, 0, 700},
  };
  for (const Case &c : cases) {
    std::uint32_t w = 7, h = 7;
    spaceWith(c.entries)->getMaxResolution(w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h));
  }
  const ImaRaised none = imaRaisedBy([] {
    std::uint32_t w = 0, h = 0;
    spaceWith({})->getMaxResolution(w, h);
  });
  EXPECT_EQ(none.code, 410u);
  EXPECT_EQ(none.text, "Coordinate space contains no resolution info");
}

TEST(ImaXyCoordSpaceSelection, Compatibility) {
  Space served = spaceWith({{400, 200}});
  served->selectDefaultResolution();
  Space candidate = spaceWith({{400, 0}});
  // The question is directional: can the receiver serve the resolution selected in the argument?
  // The receiver itself needs no selection.
  EXPECT_TRUE(candidate->isCompatibleWith(*served));
  EXPECT_FALSE(served->isCompatibleWith(*candidate));  // nothing selected there
  Space wider(new ImaXyCoordSpace(ImaValue(4.005, IMA_UNIT_INCH), ImaValue(2, IMA_UNIT_INCH)));
  wider->addResolution(400, 200);
  // 0.005 inch at about 100 pixels per inch is half a pixel. Scaling by 1.01 makes the width 4.045
  // inches, about four and a half pixels off, which is too much.
  EXPECT_TRUE(wider->isCompatibleWith(*served));  // less than one of its pixels apart
  wider->scaleWidth(1.01, false);
  EXPECT_FALSE(wider->isCompatibleWith(*served));
  Space clone(served->cloneXy());
  EXPECT_TRUE(clone->isCompatibleWith(*served));
  EXPECT_FALSE(ImaXyCoordSpace(400u, 200u).isCompatibleWith(*served));  // other unit
}

TEST(ImaXyCoordSpaceSelection, ScaleSelection) {
  Space space = spaceWith({{400, 200}});
  space->selectDefaultResolution();
  // Entry and selection scale together, 400 * 2 = 800 and 200 * 0.5 = 100, while the extent stays
  // 4 inches, so the rate doubles to 200.
  space->scaleResolutions(2, 0.5);
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(800u, 100u));
  EXPECT_DOUBLE_EQ(space->getSelectedResolution().x.dotsPerUnit, 200);
  space->scaleSelection(1, 1, false);
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(800u, 100u));
  // Tripling would ask for 2400 x 300, which the sole 800 x 100 entry cannot serve. The old
  // selection has to survive the failure.
  const ImaRaised lost = imaRaisedBy([&] { space->scaleSelection(3, 3, true); });
  EXPECT_EQ(lost.code, 402u);
  EXPECT_EQ(lost.text, "Could not reselect resolution after scaling coordinate space resolution information");
  EXPECT_EQ(imaSelectedOf(*space), std::make_pair(800u, 100u));
  // An entry change that no longer serves the selection drops it.
  space->replaceResolution(0, 30, 30);
  EXPECT_FALSE(space->hasSelectedResolution());
  // With nothing selected, scaling does nothing and raises nothing.
  space->scaleSelection(2, 2, true);
  EXPECT_FALSE(space->hasSelectedResolution());
}

}  // namespace ima_xy_coord_space_selection_test
