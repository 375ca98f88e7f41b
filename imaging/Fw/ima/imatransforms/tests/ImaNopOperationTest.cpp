// The pass-through operation in graphs: pixels unchanged, the colour space
// relabelled, the coordinate space restated by a space or by a width and
// height, the set-up checks with their messages, and the registry entry.
#include <gtest/gtest.h>

#include <string>

#include "ImaNopOperation.h"
#include "ImaUnits.h"
#include "PointOperationTestKit.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_nop_operation_test {

using namespace point_operation_test_kit;

// The value shows where a sample came from: in a 5 x 4 image, 34 is column 4 of row 3. One band
// reaches 34 at most, so bands set 50 apart do not overlap.
const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 50 * b; };
const char *const kRgb = "ImaRGBColorSpace[b=3, min=0, max=255]";

TEST(ImaNopOperation, PassesPixelsAndRestatesTheColourSpace) {
  const DroskSmartPtr<ImaTransform> in = source<short>(5, 4, 3, ramp, kRgb);
  const DroskSmartPtr<ImaNopOperation> nop(new ImaNopOperation(in));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(nop);
  EXPECT_EQ(pixel<short>(*out, 4, 3), "34,84,134");
  ImaImageOutputCP *feeding = dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0));
  // Without a colour space of its own, the operation hands on the very object of its input, which
  // is why the pointers are compared and not just the names.
  EXPECT_EQ(nop->getPrimaryImageOutput()->getColorSpace().get(), feeding->getColorSpace().get());
  EXPECT_TRUE(nop->getPrimaryImageOutput()->getCoordSpace()->xDimension().getWidth() ==
              feeding->getCoordSpace()->xDimension().getWidth());

  const DroskSmartPtr<ImaNopOperation> relabelled(
      new ImaNopOperation(in, colorSpace("ImaSRGBColorSpace[b=3, min=0, max=255]")));
  // The samples are the same numbers as before although the output now calls itself SRGB: the
  // space is only restated, and no conversion is done.
  EXPECT_EQ(pixel<short>(*rendered(relabelled), 4, 3), "34,84,134");
  EXPECT_EQ(relabelled->getPrimaryImageOutput()->getColorSpace()->getName(), "SRGB");

  // The pixels are not converted, so a colour space can only be given to an input with the same
  // number of bands. One band under a three-band space is refused.
  const DroskSmartPtr<ImaNopOperation> grey(
      new ImaNopOperation(source<short>(5, 4, 1, ramp, "NULL"), colorSpace(kRgb)));
  // The message names the operation by its label, so the label has to be set before the status is
  // asked for.
  grey->setLabel("N");
  std::uint32_t code = 0;
  EXPECT_NE(statusOf(*grey, code).find("Nop operation labelled N has an input with 1 bands, but its color space has 3 bands"),
            std::string::npos)
      << statusOf(*grey, code);
  EXPECT_EQ(code, 153u);
}

TEST(ImaNopOperation, WidthAndHeightAgainstThePixelsOfTheInput) {
  const struct {
    ImaValue width, height;
    // Null stands for a case that must succeed.
    const char *message;
  } cases[] = {
      {ImaValue(5, IMA_UNIT_PIXEL), ImaValue(4, IMA_UNIT_PIXEL), nullptr},
      {ImaValue(0, IMA_UNIT_PIXEL), ImaValue(0, IMA_UNIT_NORMALIZED), nullptr},
      {ImaValue(6, IMA_UNIT_PIXEL), ImaValue(4, IMA_UNIT_PIXEL), "There are no available resolutions"},
      {ImaValue(5, IMA_UNIT_PIXEL), ImaValue(3, IMA_UNIT_PIXEL), "There are no available resolutions"},
      {ImaValue(0, IMA_UNIT_SECOND), ImaValue(0, IMA_UNIT_PIXEL), "Invalid unit conversion in ImaNopOperation: "},
  };
  // A size has to agree with the 5 x 4 pixels of the input, and a size of 0 counts as not given: 0
  // by 0 passes, while 6 by 4 and 5 by 3 find no resolution that fits. The operation does not
  // scale.
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaNopOperation> nop(new ImaNopOperation(source<unsigned char>(5, 4, 1, ramp, "NULL")));
    findSimpleAttribute<ImaValue>(nop.get(), "width")->setValue(c.width);
    findSimpleAttribute<ImaValue>(nop.get(), "height")->setValue(c.height);
    std::uint32_t code = 0;
    const std::string status = statusOf(*nop, code);
    if (c.message == nullptr) {
      EXPECT_TRUE(nop->isStatusGood()) << status;
      EXPECT_EQ(pixel<unsigned char>(*rendered(nop), 4, 3), "34");
      // A good status has no message to look for, so the checks below are left out.
      continue;
    }
    EXPECT_NE(status.find(c.message), std::string::npos) << status;
    EXPECT_EQ(code, 153u);
  }
  const DroskSmartPtr<ImaNopOperation> seconds(new ImaNopOperation(source<unsigned char>(5, 4, 1, ramp, "NULL")));
  // The value 0 does not excuse the unit. A width in seconds is refused even though a width of 0
  // pixels means none was given, so the unit is converted in either case. The message names both
  // units, from pixel to second.
  findSimpleAttribute<ImaValue>(seconds.get(), "width")->setValue(ImaValue(0, IMA_UNIT_SECOND));
  std::uint32_t code = 0;
  EXPECT_NE(statusOf(*seconds, code).find("Invalid unit conversion in ImaNopOperation: " + unitName(IMA_UNIT_PIXEL) +
                                          " to " + unitName(IMA_UNIT_SECOND)),
            std::string::npos);
}

TEST(ImaNopOperation, ACoordinateSpaceOfTheInputsSize) {
  // A given coordinate space has to cover the input's own pixels: 5 x 4 matches, while 6 x 4 fails
  // in the same way as a wrong width does.
  for (const std::uint32_t width : {5u, 6u}) {
    const DroskSmartPtr<ImaNopOperation> nop(new ImaNopOperation(source<unsigned char>(5, 4, 1, ramp, "NULL")));
    findSimpleAttribute<ConstDroskSmartPtr<ImaXyCoordSpace>>(nop.get(), "coordSpace")
        ->setValue(ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(width, 4)));
    std::uint32_t code = 0;
    const std::string status = statusOf(*nop, code);
    if (width == 5)
      EXPECT_TRUE(nop->isStatusGood()) << status;
    else
      EXPECT_NE(status.find("There are no available resolutions"), std::string::npos) << status;
  }
}

TEST(ImaNopOperation, RegisteredMadeByNameAndReadBackFromText) {
  expectRegistered("Nop", "ImaNopOperation", 2, 13);
  // No input is connected, so neither the three bands nor the sizes below are measured against an
  // image. The test is only about what the text keeps.
  const DroskSmartPtr<ImaNopOperation> op(new ImaNopOperation(DroskSmartPtr<ImaTransform>(), colorSpace(kRgb)));
  // The fraction and the unit both have to survive the text; a width written as a bare number
  // would not compare equal.
  findSimpleAttribute<ImaValue>(op.get(), "width")->setValue(ImaValue(2.5, IMA_UNIT_INCH));
  findSimpleAttribute<ConstDroskSmartPtr<ImaXyCoordSpace>>(op.get(), "coordSpace")
      ->setValue(ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(7, 3)));
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  EXPECT_TRUE(getAttributeValue<ImaValue>(back.get(), "width") == ImaValue(2.5, IMA_UNIT_INCH)) << saved;
  EXPECT_EQ(findColorSpaceAttribute("colorSpace", back.get())->getValue()->getName(), "RGB");
  const ConstDroskSmartPtr<ImaXyCoordSpace> space =
      getAttributeValue<ConstDroskSmartPtr<ImaXyCoordSpace>>(back.get(), "coordSpace");
  ASSERT_FALSE(space.isNull());
  std::uint32_t w = 0, h = 0;
  // The size is read out of the restored space itself, which shows that the space was saved with
  // its content, 7 by 3, and not just as being present.
  space->getMaxResolution(w, h);
  EXPECT_EQ(w, 7u);
  EXPECT_EQ(h, 3u);
}

}  // namespace ima_nop_operation_test
