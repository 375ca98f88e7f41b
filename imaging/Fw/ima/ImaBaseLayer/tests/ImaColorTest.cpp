// Colour values with and without a colour space.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ImaColor.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaErrorText.h"

namespace ima_color_test {

using Space = ConstDroskSmartPtr<ImaColorSpace>;

std::string printed(const ImaColor &color) {
  std::ostringstream text;
  text << color;
  return text.str();
}

// A three-channel colour without a space, so its values are not checked against any range until
// setColorSpace is called.
ImaColor rgb(double r, double g, double b) {
  ImaColor color(3);
  color[0] = r;
  color[1] = g;
  color[2] = b;
  return color;
}

TEST(ImaColor, IndexesItsChannels) {
  ImaColor color(3);
  EXPECT_EQ(color.numChannels(), 3);
  // Channels start at 0.
  EXPECT_EQ(color[2], 0.0);
  color.setColorSpace(Space(new ImaRGBColorSpace(0, 255)));
  struct Case {
    std::int32_t index;
    const char *text;
  };
  // The index just past the end and a negative one; both must be refused before anything is
  // written.
  for (const Case &c : {Case{3, "Illegal index 3 into ImaColor with 3 channels (color space = RGB)"},
                        Case{-1, "Illegal index -1 into ImaColor with 3 channels (color space = RGB)"}}) {
    try {
      color[c.index] = 1;
      ADD_FAILURE() << c.index;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 7u);
      EXPECT_EQ(imaErrorText(error), c.text);
    }
  }
  try {
    // Without a colour space the message still has to name one, and says "unknown".
    ImaColor(2)[2];
    ADD_FAILURE() << "index 2 of 2";
  } catch (const ImaError &error) {
    EXPECT_EQ(imaErrorText(error), "Illegal index 2 into ImaColor with 2 channels (color space = unknown)");
  }
}

TEST(ImaColor, ColorSpaceChecks) {
  const Space space(new ImaRGBColorSpace(0, 255)), cmyk(new ImaCMYKColorSpace(0, 255));
  ImaColor color = rgb(255, 0, 12.5);
  color.setColorSpace(space);
  EXPECT_EQ(color.getColorSpace().get(), space.get());
  struct Case {
    ImaColor color;
    Space space;
    std::uint32_t code;
    const char *text;
  };
  // The first row fails on the number of bands, with code 400. The others fail on a value just
  // outside 0 to 255, with code 13, and the message shows that value with six decimals.
  const Case cases[] = {
      {rgb(1, 2, 3), cmyk, 400, "Cannot set color space CMYK(4 bands) into ImaColor with 3 bands"},
      {rgb(1, 255.0001, 3), space, 13,
       "Cannot set color space RGB(value range = 0.000000 to 255.000000) into ImaColor which contains 255.000100 as "
       "a code value"},
      {rgb(-0.5, 2, 3), space, 13,
       "Cannot set color space RGB(value range = 0.000000 to 255.000000) into ImaColor which contains -0.500000 as "
       "a code value"},
  };
  for (const Case &c : cases) {
    // The colour keeps the space it had, or none.
    ImaColor target = c.color;
    // Only the first row starts with a space, to show that a refused one does not displace it. The
    // other two colours hold values outside the range, so they could not take `space` beforehand
    // and start with none.
    const Space before = c.code == 400 ? space : Space();
    if (!before.isNull()) target.setColorSpace(before);
    try {
      target.setColorSpace(c.space);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), c.code);
      EXPECT_EQ(imaErrorText(error), c.text);
    }
    EXPECT_EQ(target.getColorSpace().get(), before.get());
  }
  // Both ends of the range are allowed values.
  ImaColor edge = rgb(0, 255, 255);
  edge.setColorSpace(space);
  EXPECT_EQ(edge.getColorSpace().get(), space.get());
  // A null space removes the one held, with no check of bands or values.
  color.setColorSpace(nullptr);
  EXPECT_TRUE(color.getColorSpace().isNull());
}

TEST(ImaColor, CopiesShareTheColorSpace) {
  const Space space(new ImaRGBColorSpace(0, 255));
  ImaColor color = rgb(1, 2, 3);
  color.setColorSpace(space);
  // One reference is held by `space` and one by the colour. The copy and the assignment below add
  // one each, which makes 4, so the space is shared and not cloned.
  EXPECT_EQ(space->refCount(), 2);
  const ImaColor copy(color);
  // Starts with one channel, so the assignment has to change the number of channels as well.
  ImaColor assigned(1);
  assigned = color;
  EXPECT_EQ(space->refCount(), 4);
  EXPECT_EQ(copy.getColorSpace().get(), space.get());
  EXPECT_EQ(assigned.channels, color.channels);
}

TEST(ImaColor, TextFormReadsBack) {
  const ImaColor red = rgb(255, 0, 0);
  EXPECT_EQ(printed(red), "ImaColor[<255,0,0>]");
  ImaColor spaced = rgb(1.5, 2, 3);
  spaced.setColorSpace(Space(new ImaRGBColorSpace(0, 255)));
  EXPECT_EQ(printed(spaced), "ImaColor[ImaRGBColorSpace[b=3, min=0, max=255]:<1.5,2,3>]");
  const ImaColor *const originals[] = {&red, &spaced};
  // Covers the form without a space and the one with a space and colon in front of the values.
  for (const ImaColor *original : originals) {
    std::stringstream text;
    text << *original << " next";
    // Seven channels, so that any left over from before the read would show in the comparison.
    ImaColor back(7);
    text >> back;
    EXPECT_FALSE(text.fail());
    EXPECT_EQ(back.channels, original->channels);
    EXPECT_EQ(back.getColorSpace().isNull(), original->getColorSpace().isNull());
    if (!back.getColorSpace().isNull()) {
      EXPECT_TRUE(back.getColorSpace()->equals(*original->getColorSpace()));
    }
    std::string rest;
    text >> rest;
    EXPECT_EQ(rest, "next");
  }
  // An empty list counts as a failed read, yet the two channels held before are gone afterwards.
  std::istringstream empty("ImaColor[<>]");
  ImaColor none(2);
  empty >> none;
  EXPECT_TRUE(empty.fail());
  EXPECT_EQ(none.numChannels(), 0);
  std::istringstream broken("ImaColor[<4,5,x>]");
  ImaColor partial;
  broken >> partial;
  EXPECT_TRUE(broken.fail());
  // The values read before the bad one are kept, so after a failure the colour may be partly
  // filled.
  EXPECT_EQ(partial.channels, (std::vector<double>{4, 5}));
}

}  // namespace ima_color_test
