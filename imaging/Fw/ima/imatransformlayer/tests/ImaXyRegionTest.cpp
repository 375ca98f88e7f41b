// Regions: clipping, units, moving between spaces, selection on a private
// space, tiles and the text form.
#include <gtest/gtest.h>

#include <sstream>

#include "ImaSimpleDataOrg.h"
#include "ImaUnits.h"
#include "ImaXyRegionRegistryEntry.h"
#include "ImaXySimpleRegion.h"
#include "TransformTestKit.h"
#include "tileIdOfRegion.h"

namespace ima_xy_region_test {

using transform_test_kit::errorText;

using Space = ConstDroskSmartPtr<ImaXyCoordSpace>;

Space pixels(std::uint32_t w, std::uint32_t h) { return Space(new ImaXyCoordSpace(w, h)); }

// A region whose box is set as given, unclipped.
class BoxedRegion : public ImaXySimpleRegion {
 public:
  // The base constructor sets up the body with the given space, then only the box is exchanged.
  // This allows boxes the usual constructors would clip, such as one starting at pixel -1, or one
  // in a unit that does not fit the space.
  BoxedRegion(const Space &space, const ImaXyBox &box) : ImaXySimpleRegion(space) {
    replaceBody(body->space, ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(box)));
  }
};

// The second number is a length, not an end: pixelSide(-10, 30) covers pixels -10 to 19.
ImaValueRange pixelSide(double start, double count) {
  return ImaValueRange(ImaValue(start, IMA_UNIT_PIXEL), ImaValue(count, IMA_UNIT_PIXEL), IMA_DISCRETE);
}

void expectRect(const ImaRect &r, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}

// Collects (column, row) pairs in the order of the walk and owns the iterator meanwhile. An empty
// region gives an empty list.
std::vector<std::pair<int, int>> tiles(ImaXyRegion &region, const ImaDataOrg &grid) {
  std::vector<std::pair<int, int>> ids;
  std::unique_ptr<ImaXyRegion::Iterator> walk(region.createTileIterator(grid));
  for (; !walk->atEnd(); walk->next()) ids.emplace_back(walk->getTileId().column, walk->getTileId().row);
  return ids;
}

void expectError(const std::function<void()> &call, std::uint32_t code, const std::string &text) {
  transform_test_kit::expectImaError(call, code, text);
}

TEST(ImaXyRegion, PixelRectanglesAreClippedToTheSpace) {
  const Space space = pixels(100, 80);
  struct Case {
    std::int32_t x, y, w, h;
    ImaRect expected;
  };
  // In the first case x runs from -10 to 19 and keeps 0 to 19, so 20 wide; y runs from 5 to 104
  // and keeps 5 to 79, so 75 high. A start beyond the right edge is pulled back to the last
  // column, 99, with width 0, while the height stays. A box wholly to the upper left shrinks to
  // nothing at the origin.
  const Case cases[] = {
      {-10, 5, 30, 100, ImaRect(0, 5, 20, 75)},
      {150, 0, 10, 10, ImaRect(99, 0, 0, 10)},
      {99, 0, 10, 10, ImaRect(99, 0, 1, 10)},
      {10, 20, 30, 40, ImaRect(10, 20, 30, 40)},
      {-40, -40, 10, 10, ImaRect(0, 0, 0, 0)},
  };
  for (const Case &c : cases) {
    DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(space, c.x, c.y, c.w, c.h));
    const ImaRect r = region->getPixelRect();
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    expectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
  // Without a rectangle the region covers its whole space.
  DroskSmartPtr<ImaXySimpleRegion> whole(new ImaXySimpleRegion(space));
  expectRect(whole->getPixelRect(), 0, 0, 100, 80);
  EXPECT_STREQ(whole->getClassName(), "ImaXySimpleRegion");
}

TEST(ImaXySimpleRegion, ABoxInANewPixelSpaceOfTheGivenSize) {
  // Takes x, y, width and height, and regroups them as the box wants them: start and length for x,
  // then start and length for y.
  const auto normalized = [](double x, double y, double w, double h) {
    return ImaXyBox(ImaValueRange(ImaValue(x, IMA_UNIT_NORMALIZED), ImaValue(w, IMA_UNIT_NORMALIZED)),
                    ImaValueRange(ImaValue(y, IMA_UNIT_NORMALIZED), ImaValue(h, IMA_UNIT_NORMALIZED)));
  };
  struct Case {
    const char *name;
    ImaXyBox box;
    std::uint32_t width, height;
    ImaRect expected;
  };
  // Normalized values are multiplied by the size: 0.5 of 200 is 100 and 0.25 of 200 is 50. In the
  // last case x starts at 150 and would be 100 wide, but only 50 pixels remain before the edge.
  const Case cases[] = {
      {"pixels, clipped", ImaXyBox(pixelSide(-10, 30), pixelSide(5, 100)), 100, 80, ImaRect(0, 5, 20, 75)},
      {"pixels inside", ImaXyBox(pixelSide(10, 20), pixelSide(30, 40)), 100, 80, ImaRect(10, 30, 20, 40)},
      {"normalized quarter", normalized(0.5, 0.5, 0.25, 0.25), 200, 100, ImaRect(100, 50, 50, 25)},
      {"normalized, past the edge", normalized(0.75, 0.0, 0.5, 1.0), 200, 100, ImaRect(150, 0, 50, 100)},
  };
  for (const Case &c : cases) {
    DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(c.box, c.width, c.height));
    SCOPED_TRACE(c.name);
    expectRect(region->getPixelRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The id carries the size of the whole space, not that of the box.
    const ImaTileId id = tileIdOfRegion(0, 0, region.get());
    EXPECT_EQ(id.width, static_cast<std::int32_t>(c.width));
    EXPECT_EQ(id.height, static_cast<std::int32_t>(c.height));
  }
}

TEST(ImaXyRegion, ErrorsOfConstructionAndSpaces) {
  // The braces matter: with parentheses this would declare a function and construct nothing.
  expectError([] { ImaXySimpleRegion region{Space()}; }, 4, "Cannot construct ImaXyRegion with NULL coord space pointer");
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(pixels(10, 10)));
  expectError([&] { region->setCoordSpace(ConstDroskSmartPtr<ImaCoordSpace>()); }, 4,
              "null coordinate space pointer passed to function");
  // A world space without resolutions: a pixel box cannot be placed.
  const Space inches(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
  // The space has a size in inches but no resolution, so there is no pixel grid to measure the box
  // against.
  expectError([&] { ImaXySimpleRegion placed(inches, 0, 0, 5, 5); }, 410,
              "Cannot specify region's bounding box in units of pixels, because there's no selected resolution in the "
              "underlying coordinate space object");
  const Space wide(new ImaXyCoordSpace(static_cast<std::int32_t>(IMA_UNIT_WIDTH_RELATIVE)));
  // Both sides are relative to the height while the space is relative to the width. Only
  // BoxedRegion can hold such a pair, and setting a pixel rectangle on it fails as it does without
  // a resolution.
  const ImaXyBox tall(ImaValueRange(ImaValue(0, IMA_UNIT_HEIGHT_RELATIVE), ImaValue(0.5, IMA_UNIT_HEIGHT_RELATIVE)),
                      ImaValueRange(ImaValue(0, IMA_UNIT_HEIGHT_RELATIVE), ImaValue(0.5, IMA_UNIT_HEIGHT_RELATIVE)));
  DroskSmartPtr<BoxedRegion> mixed(new BoxedRegion(wide, tall));
  expectError([&] { mixed->setPixelRect(ImaRect(0, 0, 1, 1)); }, 410,
              "Cannot specify region's bounding box in units of pixels, because there's no selected resolution in the "
              "underlying coordinate space object");
  const Space high(new ImaXyCoordSpace(static_cast<std::int32_t>(IMA_UNIT_HEIGHT_RELATIVE)));
  DroskSmartPtr<ImaXySimpleRegion> relative(new ImaXySimpleRegion(wide));
  // Spaces of different relative units cannot be exchanged, because nothing here ties width to
  // height.
  expectError([&] { relative->setCoordSpace(high); }, 306,
              "Region cannot setCoordSpace a new coord space based on unit \"height relative unit\" when current coord "
              "space is based on unit \"width relative unit\"");
  // Kept to compare pointers: moving to a space of the same relative unit must leave the very same
  // box object in place, not an equal copy.
  ConstDroskSmartPtr<ImaXyBox> before = relative->getBox();
  relative->setCoordSpace(Space(new ImaXyCoordSpace(static_cast<std::int32_t>(IMA_UNIT_WIDTH_RELATIVE))));
  EXPECT_EQ(relative->getBox().get(), before.get()) << "another space of the same relative unit changes nothing";
}

// The grid doubles from 100 to 200, so start 10 becomes 20 and length 10 becomes 20. The region
// covers the same share of the space and takes on the new space itself.
TEST(ImaXyRegion, MovingIntoAnotherSpaceScalesTheBox) {
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(pixels(100, 100), 10, 0, 10, 10));
  region->setCoordSpace(pixels(200, 200));
  expectRect(region->getPixelRect(), 20, 0, 20, 20);
  EXPECT_EQ(region->getXyCoordSpace()->xDimension().getWidth().number, 200);
}

TEST(ImaXyRegion, SetPixelRect) {
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(pixels(100, 100), 10, 10, 10, 10));
  // Copied before the change, to show that setting a rectangle on one region does not reach the
  // other.
  DroskSmartPtr<ImaXySimpleRegion> copy(new ImaXySimpleRegion(*region));
  // One zero side empties the whole rectangle: x 5, y 5 and height 7 are lost too. The constructor
  // differs, as it keeps the other side when one is clipped to 0.
  region->setPixelRect(ImaRect(5, 5, 0, 7));
  expectRect(region->getPixelRect(), 0, 0, 0, 0);
  expectRect(copy->getPixelRect(), 10, 10, 10, 10);
  const ImaSimpleDataOrg grid(256, 256, ImaDataType(ImaDataType::UnsignedChar), 1, PixelInterleaved);
  // An empty region has no tiles, even though its corner (0,0) lies in the first one.
  EXPECT_TRUE(tiles(*region, grid).empty());
  // An emptied region can be filled again, and the new rectangle is clipped: 90 + 20 passes 100,
  // leaving 10, and 95 + 20 leaves 5.
  region->setPixelRect(ImaRect(90, 95, 20, 20));
  expectRect(region->getPixelRect(), 90, 95, 10, 5);
}

TEST(ImaXyRegion, TilesRowByRow) {
  const ImaSimpleDataOrg grid(256, 256, ImaDataType(ImaDataType::UnsignedChar), 1, PixelInterleaved);
  // The strip covers x 250 to 549. With tiles of 256 that is 250 / 256 = 0 to 549 / 256 = 2, so
  // three columns in one row.
  DroskSmartPtr<ImaXySimpleRegion> strip(new ImaXySimpleRegion(pixels(1000, 1000), 250, 0, 300, 10));
  EXPECT_EQ(tiles(*strip, grid), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
  // Here y runs from 200 to 299 and crosses 256, so two rows are walked, each finished before the
  // next begins.
  DroskSmartPtr<ImaXySimpleRegion> block(new ImaXySimpleRegion(pixels(1000, 1000), 0, 200, 600, 100));
  EXPECT_EQ(tiles(*block, grid), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
  std::unique_ptr<ImaXyRegion::Iterator> walk(block->createTileIterator(grid));
  EXPECT_EQ(walk->getTileId().width, 1000) << "tile ids carry the selected resolution";
  EXPECT_EQ(walk->getTileId().height, 1000);
  // A box left of the grid's origin, as a text may give it.
  DroskSmartPtr<BoxedRegion> left(new BoxedRegion(pixels(1000, 1000), ImaXyBox(pixelSide(-1, 10), pixelSide(0, 10))));
  // Pixel -1 belongs to column -1, so the division has to round down; rounding towards zero would
  // put it in column 0 and lose a tile.
  EXPECT_EQ(tiles(*left, grid), (std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}}));
  expectError([&] { ImaXySimpleRegion::Iterator none(DroskSmartPtr<ImaXyRegion>(), grid); }, 4,
              "NULL region pointer passed to ImaXySimplRegion::Iterator ctr");
}

TEST(ImaXyRegion, ToPixelsSelectsOnTheRegionsOwnSpace) {
  DroskSmartPtr<ImaXyCoordSpace> world(new ImaXyCoordSpace(ImaValue(10, IMA_UNIT_INCH), ImaValue(5, IMA_UNIT_INCH)));
  // Over 10 x 5 inches the two grids are 100 and 200 dots per inch.
  world->addResolution(1000, 500);
  world->addResolution(2000, 1000);
  world->selectResolutionByPixels(1000, 500);
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(Space(world), 100, 50, 200, 100));
  // The copy is taken before the selection changes, so the checks below can tell whether the
  // change leaks into other holders.
  DroskSmartPtr<ImaXySimpleRegion> copy(new ImaXySimpleRegion(*region));
  const Space before = region->getXyCoordSpace();
  // Selecting the current grid returns the same space object, without making a new one.
  EXPECT_EQ(region->toPixels(1000, 500).get(), before.get()) << "already selected: unchanged";
  // The selection is made on a space of the region's own. Changing the shared one would also move
  // the copy and the space the caller passed in.
  const Space selected = region->toPixels(2000, 1000);
  EXPECT_EQ(selected->getSelectedResolution().x.samples, 2000u);
  EXPECT_EQ(copy->getXyCoordSpace()->getSelectedResolution().x.samples, 1000u) << "the copy keeps its grid";
  EXPECT_EQ(world->getSelectedResolution().x.samples, 1000u) << "and so does the space handed in";
  // The pixel sides became inches (a pixel position is its centre), so the
  // area stays when the grid changes: [1.005, 3.005] inches at 200 dots.
  EXPECT_EQ(region->getBox()->getUnit(0), IMA_UNIT_INCH);
  EXPECT_DOUBLE_EQ(region->getXMin(IMA_UNIT_INCH).number, 1.005);
  EXPECT_DOUBLE_EQ(region->getWidth(IMA_UNIT_INCH).number, 2.0);
  // Worked through: pixel 100 has its centre at 100.5 / 100 = 1.005 inches, which is 201 at 200
  // dots; pixel 50 gives 0.505 inches and so 101. The size simply doubles to 400 x 200.
  expectRect(region->getPixelRect(), 201, 101, 400, 200);
  expectRect(copy->getPixelRect(), 100, 50, 200, 100);
  EXPECT_EQ(copy->getBox()->getUnit(0), IMA_UNIT_PIXEL) << "the copy's box is its own";
}

TEST(ImaXyRegion, Outline) {
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(pixels(100, 80), 10, 20, 30, 40));
  // The size passed in is that of the target grid, here twice the region's own, so every
  // coordinate doubles.
  DroskSmartPtr<ImaXyOutline> outline = region->getOutline(200, 160);
  ASSERT_EQ(outline->points.size(), 4u);
  // The corners go round from the top left by way of the top right. The far edge is start plus
  // length, (10 + 30) * 2 = 80, not the last pixel inside.
  const double expected[4][2] = {{20, 40}, {80, 40}, {80, 120}, {20, 120}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(outline->points[i].x, expected[i][0]) << i;
    EXPECT_DOUBLE_EQ(outline->points[i].y, expected[i][1]) << i;
  }
}

TEST(ImaXySimpleRegion, TextFormReadsBack) {
  DroskSmartPtr<ImaXySimpleRegion> region(new ImaXySimpleRegion(pixels(100, 80), 10, 20, 30, 40));
  std::ostringstream text;
  region->print(text);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(text.str().rfind("ImaXySimpleRegion[", 0), 0u);
  DroskSmartPtr<ImaXySimpleRegion> back(new ImaXySimpleRegion());
  // The leading blanks check that reading skips white space before the class name.
  std::istringstream in("  " + text.str());
  back->read(in);
  expectRect(back->getPixelRect(), 10, 20, 30, 40);
  std::ostringstream again;
  back->print(again);
  // Comparing the whole text covers the space as well as the box, which the pixel rectangle alone
  // would not.
  EXPECT_EQ(again.str(), text.str());
  std::istringstream none("ImaXySimpleRegion[NULL, NULL]");
  // Reads into a region that already has content: the null form has to clear the earlier space,
  // not leave it in place.
  back->read(none);
  EXPECT_TRUE(back->getXyCoordSpace().isNull());
  std::ostringstream empty;
  back->print(empty);
  EXPECT_EQ(empty.str(), "ImaXySimpleRegion[NULL, NULL]");
}

TEST(ImaXyRegionRegistryEntry, TheSimpleRegionIsRegisteredByTheLibrary) {
  // The test registers nothing itself, so the entry must have been put in the table by the
  // library's own code.
  const auto *table = ImaXyRegionRegistryEntry::table();
  ASSERT_NE(table, nullptr);
  ImaXyRegionRegistryEntry *simple = nullptr;
  for (ImaXyRegionRegistryEntry *entry : *table)
    if (std::string(entry->getName()) == "ImaXySimpleRegion") simple = entry;
  ASSERT_NE(simple, nullptr);
  EXPECT_STREQ(simple->getClassName(), "ImaXySimpleRegion");
  // The entry builds a region without arguments, and such a region covers a single pixel at the
  // origin.
  DroskSmartPtr<ImaXyRegion> made = simple->create();
  expectRect(made->getPixelRect(), 0, 0, 1, 1);
}

}  // namespace ima_xy_region_test
