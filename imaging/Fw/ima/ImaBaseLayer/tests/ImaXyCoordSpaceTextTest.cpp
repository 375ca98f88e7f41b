// The text form of spaces and resolution entries, and spaces derived from a
// space with a new size.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "ImaRaised.h"
#include "ImaSpaceEntries.h"
#include "ImaXyCoordSpace.h"

namespace ima_xy_coord_space_text_test {

using Space = DroskSmartPtr<ImaXyCoordSpace>;
using ConstSpace = ConstDroskSmartPtr<ImaXyCoordSpace>;
using Pairs = ImaPixelPairs;
ImaValue in(double v) { return ImaValue(v, IMA_UNIT_INCH); }
ImaValue px(double v) { return ImaValue(v, IMA_UNIT_PIXEL); }

// This gives the printed form as a string, both to compare with expected text and to feed back to
// the reader in the round trips.
std::string textOf(const ImaXyCoordSpace &space) {
  std::ostringstream text;
  space.print(text);
  return text.str();
}

// 2 x 1 inches with entries (600, 300) and (1200, 600), the first selected.
Space twoEntries() {
  Space space(new ImaXyCoordSpace(in(2), in(1)));
  space->addResolution(600, 300);
  space->addResolution(1200, 600);
  space->selectDefaultResolution();
  return space;
}

TEST(ImaXyCoordSpaceText, Print) {
  // Unit names follow the number, 2 inches but 1 inch, and the comma after the height is printed
  // even when no entries follow.
  EXPECT_EQ(textOf(ImaXyCoordSpace(in(2), in(1))), "ImaXyCoordSpace[w=2 inches, h=1 inch, ]");
  EXPECT_EQ(textOf(ImaXyCoordSpace(640u, 480u)),
            "ImaXyCoordSpace[w=640 pixels, h=480 pixels, ImaXyCoordSpace::Resolution[640,480:1,1/pixel]: "
            "sel=ImaXyCoordSpace::Resolution[640,480:1,1/pixel]]");
  Space space = twoEntries();
  // A default entry is open on both axes. It is accepted, listed with zeros, and leaves the
  // selection on the first entry.
  space->addResolution({ImaResolution(), ImaResolution()});
  EXPECT_EQ(textOf(*space),
            "ImaXyCoordSpace[w=2 inches, h=1 inch, ImaXyCoordSpace::Resolution[600,300:300,300/inch], "
            "ImaXyCoordSpace::Resolution[1200,600:600,600/inch], "
            "ImaXyCoordSpace::Resolution[0,0:0,0/arbitrary unit]: sel=ImaXyCoordSpace::Resolution[600,300:300,300/inch]]");
  std::ostringstream pointer;
  // A null pointer prints as the word NULL, the form the pointer reader below accepts.
  pointer << ConstSpace() << " " << ConstSpace(new ImaXyCoordSpace(IMA_UNIT_NORMALIZED));
  EXPECT_EQ(pointer.str(), "NULL ImaXyCoordSpace[w=1 normalized unit, h=1 normalized unit, ]");
}

TEST(ImaXyCoordSpaceText, ReadResolution) {
  std::istringstream text("ImaXyCoordSpace::Resolution[640,480:1,1/pixel] Resolution[0,30:0,2.5/INCHES]");
  ImaXyCoordSpace::Resolution r;
  // The reader takes the name with or without its class prefix and stops right after the closing
  // bracket, so the second call goes on with the next entry in the same stream. The one unit at
  // the end applies to both axes, and its plural in capitals is understood.
  ImaXyCoordSpace::readResolution(text, r);
  EXPECT_EQ(r.x.samples, 640u);
  EXPECT_EQ(r.y.samples, 480u);
  EXPECT_EQ(r.x.dotsPerUnit, 1);
  EXPECT_EQ(r.y.unit, IMA_UNIT_PIXEL);
  ImaXyCoordSpace::readResolution(text, r);
  EXPECT_EQ(r.y.dotsPerUnit, 2.5);
  EXPECT_EQ(r.x.unit, IMA_UNIT_INCH);

  // The three texts break at a letter where a count belongs, before the unit, and inside the first
  // count. Each must both raise and leave the stream marked bad.
  for (const char *bad : {"ImaXyCoordSpace::Resolution[x40,480:1,1/pixel]", "Resolution[640,480:1", "Resolution[6"}) {
    std::istringstream in(bad);
    const ImaRaised raised = imaRaisedBy([&] { ImaXyCoordSpace::readResolution(in, r); });
    EXPECT_EQ(raised.code, 13u) << bad;
    EXPECT_EQ(raised.text, "Invalid ImaXyCoordSpace::Resolution") << bad;
    EXPECT_TRUE(in.bad()) << bad;
  }
  // The layout is right here and just the unit is unknown, which is reported with a code of its
  // own.
  std::istringstream unknown("Resolution[1,1:1,1/furlong]");
  EXPECT_EQ(imaRaisedBy([&] { ImaXyCoordSpace::readResolution(unknown, r); }).code, 300u);
}

TEST(ImaXyCoordSpaceText, RoundTrips) {
  Space withOrigin = twoEntries();
  // The origin is not part of the text. This space shows it: it is set to 5 here, yet the space
  // read back must have origin 0.
  withOrigin->setOrigin(0, in(5));
  std::vector<Space> spaces = {withOrigin, Space(new ImaXyCoordSpace(640u, 480u)),
                               Space(new ImaXyCoordSpace(in(2), ImaValue(3, IMA_UNIT_CENTIMETER))),
                               Space(new ImaXyCoordSpace(IMA_UNIT_WIDTH_RELATIVE)),
                               Space(new ImaXyCoordSpace(IMA_UNIT_HEIGHT_RELATIVE))};
  Space partial(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_ARBITRARY), ImaValue(3, IMA_UNIT_ARBITRARY)));
  // An entry with a count for x and an open y has to survive the trip as well.
  partial->addResolution({ImaResolution(0, 0, 400), ImaResolution()});
  spaces.push_back(partial);
  for (const Space &space : spaces) {
    std::istringstream text(textOf(*space));
    // The target starts with a size, an entry and a selection of its own, so anything the reader
    // fails to replace would show in the comparisons.
    Space back(new ImaXyCoordSpace(3u, 3u));
    ImaXyCoordSpace::readCoordSpace(text, *back);
    EXPECT_FALSE(text.fail()) << text.str();
    EXPECT_EQ(textOf(*back), text.str());
    EXPECT_EQ(imaEntriesOf(*back), imaEntriesOf(*space)) << text.str();
    EXPECT_EQ(imaSelectedOf(*back), imaSelectedOf(*space)) << text.str();
    EXPECT_EQ(back->getUnit(), space->getUnit());
    // 3 cm is 1.1811023... inches, which the text need not carry in full, so the height is
    // compared with a tolerance while counts and units must be exact.
    EXPECT_NEAR(back->yDimension().getWidth().number, space->yDimension().getWidth().number, 1e-5);
    EXPECT_EQ(back->xDimension().getOrigin().number, 0);
  }
}

TEST(ImaXyCoordSpaceText, RefusedTextLeavesTheSpace) {
  struct Case {
    const char *text;
    std::uint32_t code;
    const char *message;
    bool bad;
  };
  // The last flag tells whether the stream must be marked bad. It stays unset for a selection of
  // 700 x 300 that is not among the listed entries and for an unknown unit. A null message means
  // that just the code is compared.
  const Case cases[] = {
      {"ImaXyCoordSpace[w=2 inches, h=0 inches, ]", 13, "Height must be greater than 0.0", true},
      {"ImaXyCoordSpace[w=0 inches, h=1 inch, ]", 13, "Width must be greater than 0.0", true},
      {"ImaXyCoordSpace[w=2 inches, h=1 inch, ImaXyCoordSpace::Resolution[600,3", 13,
       "Invalid ImaXyCoordSpace::Resolution", true},
      {"ImaXyCoordSpace[w=2 inches, h=1 inch, ImaXyCoordSpace::Resolution[600,300:300,300/inch]: "
       "sel=ImaXyCoordSpace::Resolution[700,300:350,300/inch]]",
       409, nullptr, false},
      {"ImaXyCoordSpace[w=2 furlongs, h=1 inch, ]", 13, "Bad unit for ImaValue", false},
  };
  for (const Case &c : cases) {
    std::istringstream text(c.text);
    Space space(new ImaXyCoordSpace(7u, 5u));
    const ImaRaised raised = imaRaisedBy([&] { ImaXyCoordSpace::readCoordSpace(text, *space); });
    EXPECT_EQ(raised.code, c.code) << c.text;
    if (c.message != nullptr) EXPECT_EQ(raised.text, c.message);
    EXPECT_EQ(text.bad(), c.bad) << c.text;
    // The third text fails after both sizes have been read, so the reader must not touch its
    // target until the whole text is accepted; otherwise 7 x 5 would be lost.
    EXPECT_EQ(imaEntriesOf(*space), (Pairs{{7, 5}})) << c.text;
  }
  // The height is absent in the width-relative unit.
  std::istringstream relative("ImaXyCoordSpace[w=1 width relative unit, h=0 width relative units, ]");
  // The zero height that is refused in inches has to pass here.
  Space space(new ImaXyCoordSpace(7u, 5u));
  ImaXyCoordSpace::readCoordSpace(relative, *space);
  EXPECT_EQ(space->getUnit(), IMA_UNIT_WIDTH_RELATIVE);
}

TEST(ImaXyCoordSpaceText, PointerReader) {
  ConstSpace held(new ImaXyCoordSpace(3u, 3u));
  // A second pointer to the same space makes the release visible: reading NULL drops the reference
  // of the first, and the count falls to 1 while the space lives on.
  const ConstSpace watcher = held;
  std::istringstream text("NULL ImaXyCoordSpace[w=2 inches, h=1 inch, ]");
  ImaXyCoordSpace::readCoordSpacePointer(text, held);
  EXPECT_TRUE(held.isNull());
  EXPECT_EQ(watcher->refCount(), 1);
  ImaXyCoordSpace::readCoordSpacePointer(text, held);
  // A null pointer has to end the test here, since the next line dereferences it.
  ASSERT_FALSE(held.isNull());
  EXPECT_EQ(held->getUnit(), IMA_UNIT_INCH);
}

TEST(ImaXyCoordSpaceDerived, KeepingPixelsOrRates) {
  const Space pixels(new ImaXyCoordSpace(640u, 480u));
  // Between two pixel spaces the size is the pixel count, so keeping the count rules out any other
  // size. The same size, just below, is accepted.
  const ImaRaised different = imaRaisedBy([&] { pixels->newSpaceKeepingPixels(px(320), px(240)); });
  EXPECT_EQ(different.code, 128u);
  EXPECT_EQ(different.text,
            "It is illegal to create a new IMA_UNIT_PIXEL coordinate space from an old IMA_UNIT_PIXEL coord space that "
            "has a different number of pixels: (320,240) vs. (640,480)");
  EXPECT_EQ(imaEntriesOf(*pixels->newSpaceKeepingPixels(px(640), px(480))), (Pairs{{640, 480}}));
  // A height in another unit counts by the pixels it spans: the whole height.
  EXPECT_EQ(imaEntriesOf(*pixels->newSpaceKeepingPixels(px(640), ImaValue(1, IMA_UNIT_HEIGHT_RELATIVE))),
            (Pairs{{640, 480}}));
  // Keeping the rate of 1 instead lets the counts follow the new size.
  const ConstSpace plain = pixels->newSpaceKeepingDpu(px(320), px(240));
  EXPECT_EQ(imaEntriesOf(*plain), (Pairs{{320, 240}}));
  EXPECT_EQ(imaSelectedOf(*plain), std::make_pair(320u, 240u));

  const Space inches = twoEntries();
  // With false the counts stay and the rates are derived anew: 600 / 4 = 150 for x and 300 / 3 =
  // 100 for y.
  const ConstSpace counts = inches->newSpaceWithSize(in(4), in(3), false);
  EXPECT_EQ(imaEntriesOf(*counts), (Pairs{{600, 300}, {1200, 600}}));
  EXPECT_DOUBLE_EQ(counts->getResolution(0).x.dotsPerUnit, 150);
  EXPECT_DOUBLE_EQ(counts->getResolution(0).y.dotsPerUnit, 100);
  EXPECT_EQ(imaSelectedOf(*counts), std::make_pair(600u, 300u));
  // With true each count is rate times size: 300 * 4 = 1200 and 300 * 3 = 900, and the second
  // entry doubles both. The selection moves to the new counts of its entry.
  const ConstSpace rates = inches->newSpaceWithSize(in(4), in(3), true);
  EXPECT_EQ(imaEntriesOf(*rates), (Pairs{{1200, 900}, {2400, 1800}}));
  EXPECT_DOUBLE_EQ(rates->getResolution(0).y.dotsPerUnit, 300);
  EXPECT_EQ(imaSelectedOf(*rates), std::make_pair(1200u, 900u));
  // 300 dots per inch gives no sample over a thousandth of an inch; 600 does.
  const ConstSpace tiny = inches->newSpaceWithSize(in(0.001), in(0.001), true);
  EXPECT_EQ(imaEntriesOf(*tiny), (Pairs{{1, 1}}));
  // The selection belonged to the 300 per inch entry, which was dropped (0.3 of a sample rounds to
  // 0), and it does not pass to the survivor.
  EXPECT_FALSE(tiny->hasSelectedResolution());
  // The space called on never changes.
  EXPECT_EQ(imaEntriesOf(*inches), (Pairs{{600, 300}, {1200, 600}}));
  EXPECT_DOUBLE_EQ(inches->xDimension().getWidth().number, 2);

  // A width in pixels sets the x count directly, and y takes its 300 from the selected entry. The
  // unselected 1200 x 600 is not carried over.
  const ConstSpace fromPixels = inches->newSpaceWithSize(px(640), in(1), false);
  EXPECT_EQ(imaEntriesOf(*fromPixels), (Pairs{{640, 300}}));
  EXPECT_EQ(imaSelectedOf(*fromPixels), std::make_pair(640u, 300u));
  const ConstSpace pixelsToInches = pixels->newSpaceWithSize(in(2), in(1), false);
  EXPECT_EQ(imaEntriesOf(*pixelsToInches), (Pairs{{640, 480}}));
  EXPECT_DOUBLE_EQ(pixelsToInches->getSelectedResolution().y.dotsPerUnit, 480);
  // The rate of 1 is carried over as a number, now per inch, so 2 x 3 inches get 2 x 3 samples.
  const ConstSpace oneDotPerInch = pixels->newSpaceWithSize(in(2), in(3), true);
  EXPECT_EQ(imaEntriesOf(*oneDotPerInch), (Pairs{{2, 3}}));
  // A relative unit in the width makes the whole result relative: the 5 is ignored in favour of 1,
  // and entries and selection are gone.
  const ConstSpace relative = pixels->newSpaceWithSize(ImaValue(5, IMA_UNIT_NORMALIZED), px(1), false);
  EXPECT_EQ(relative->getUnit(), IMA_UNIT_NORMALIZED);
  EXPECT_EQ(relative->numResolutions(), 0u);
  EXPECT_FALSE(relative->hasSelectedResolution());
  EXPECT_EQ(relative->xDimension().getWidth().number, 1);
}

TEST(ImaXyCoordSpaceDerived, WithoutResolutions) {
  const Space inches = twoEntries();
  const ConstSpace bare = inches->copyWithoutResolutions();
  EXPECT_EQ(bare->numResolutions(), 0u);
  EXPECT_FALSE(bare->hasSelectedResolution());
  EXPECT_EQ(inches->numResolutions(), 2u);
  const ConstSpace resized = inches->newSpaceWithoutResolutions(in(3), in(3));
  EXPECT_EQ(resized->numResolutions(), 0u);
  EXPECT_DOUBLE_EQ(resized->xDimension().getWidth().number, 3);
  const Space pixels(new ImaXyCoordSpace(640u, 480u));
  // A pixel space cannot lose its entry, so both ways of leaving the resolutions out still give
  // one entry equal to the size.
  EXPECT_EQ(imaEntriesOf(*pixels->copyWithoutResolutions()), (Pairs{{640, 480}}));
  EXPECT_EQ(imaEntriesOf(*pixels->newSpaceWithoutResolutions(px(10), px(20))), (Pairs{{10, 20}}));
}

}  // namespace ima_xy_coord_space_text_test
