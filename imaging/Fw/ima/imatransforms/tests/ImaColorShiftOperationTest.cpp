// The colour-shift operations in graphs: normalized and plain constants
// and their rounding, clipping against wrapping, the pass-through, lists
// shorter than the bands, the type checks, the kernel's own shift list,
// the registry entries and the text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaColorShiftOpT.h"
#include "ImaColorShiftOperation.h"
#include "ImaColorShiftOperationT.h"
#include "ImaNopOp.h"
#include "PointOperationTestKit.h"
#include "setAttributeValue.h"

namespace ima_color_shift_operation_test {

using namespace point_operation_test_kit;

// Builds one-operation graphs over a synthetic source, renders them and compares single pixels as
// text, one number per band. A Values function gives the input sample for (x, y, band), shifted()
// wraps a source in a configured operation, and rendered() delivers the buffer. One test goes
// below the graph and drives the ImaColorShiftOpT kernel on an image directly, where refused
// settings show up in outputInfo(). The tests share this colour-space text, whose range of 0 to
// 255 is what normalized shifts are scaled by.
const char *const kRgb = "ImaRGBColorSpace[b=3, min=0, max=255]";

DroskSmartPtr<ImaColorShiftOperation> shifted(const DroskSmartPtr<ImaTransform> &in, bool normalized,
                                              std::vector<double> shifts, bool clip) {
  const DroskSmartPtr<ImaColorShiftOperation> op(new ImaColorShiftOperation(in));
  op->setShift(normalized, 0);
  // Written after setShift(), which takes a shift value of its own, so that this list is the one
  // that remains. Going through the attribute also allows a length that differs from the band
  // count.
  findSimpleAttribute<std::vector<double>>(op.get(), "shifts")->setValue(shifts);
  findSimpleAttribute<bool>(op.get(), "clip")->setValue(clip);
  return op;
}

TEST(ImaColorShiftOperation, NormalizedShiftsClippedOrWrapped) {
  const Values v = [](std::int32_t x, std::int32_t, std::int32_t) { return x == 0 ? 250 : 10; };
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip);
    // 0.1 x 255 = 25.5 rounds away from zero to 26.
    const DroskSmartPtr<ImaRectBuffer> out =
        rendered(shifted(source<unsigned char>(2, 1, 3, v, kRgb), true, {0.1, 0, -0.1}, clip));
    // 250 + 26 = 276 is held at 255 or wraps to 276 - 256 = 20; 250 - 26 = 224 fits either way.
    EXPECT_EQ(pixel<unsigned char>(*out, 0, 0), clip ? "255,250,224" : "20,250,224");
    // 10 - 26 = -16 is held at 0 or wraps to 256 - 16 = 240.
    EXPECT_EQ(pixel<unsigned char>(*out, 1, 0), clip ? "36,10,0" : "36,10,240");
  }
  const Values s = [](std::int32_t, std::int32_t, std::int32_t b) { return b == 0 ? 32760 : -10; };
  const DroskSmartPtr<ImaRectBuffer> words = rendered(shifted(source<short>(1, 1, 3, s, "NULL"), false, {20, 0, -5}, true));
  // 32760 + 20 = 32780 is held at the largest short. Plain shifts are in data units, so NULL will
  // do as the colour space.
  EXPECT_EQ(pixel<short>(*words, 0, 0), "32767,-10,-15");
  const DroskSmartPtr<ImaRectBuffer> reals =
      rendered(shifted(source<float>(1, 1, 3, s, "ImaRGBColorSpace[b=3, min=-12, max=255]"), true, {0.5, 0, -0.01}, true));
  // For float samples the limits come from the colour space: band 0 stops at its max of 255, and
  // band 2, shifted down from -10 by more than 2, stops at its min of -12.
  EXPECT_EQ(pixel<float>(*reals, 0, 0), "255,-10,-12");
}

TEST(ImaColorShiftOperation, ZeroShiftsPassThrough) {
  // Samples stay between 250 and 253, so a shift of one neither clips nor wraps and a wrong
  // rounding shows directly.
  const Values v = [](std::int32_t x, std::int32_t, std::int32_t b) { return 250 + x + b; };
  const DroskSmartPtr<ImaColorShiftOperation> fresh(new ImaColorShiftOperation(source<unsigned char>(2, 1, 3, v, kRgb)));
  EXPECT_EQ(fresh->getShifts(), std::vector<double>(4, 0.0));
  EXPECT_EQ(pixel<unsigned char>(*rendered(fresh), 1, 0), "251,252,253");
  // 0.4 and -0.4 in data units round to 0: passed through; 0.5 and -0.5
  // give +1 and -1.
  EXPECT_EQ(pixel<unsigned char>(*rendered(shifted(source<unsigned char>(2, 1, 3, v, kRgb), false, {0.4, -0.4}, true)), 1, 0),
            "251,252,253");
  EXPECT_EQ(pixel<unsigned char>(*rendered(shifted(source<unsigned char>(2, 1, 3, v, kRgb), false, {0.5, -0.5}, false)), 1, 0),
            "252,251,253");
  // Four bands, two shifts: bands 2 and 3 by 0.
  EXPECT_EQ(pixel<unsigned char>(
                *rendered(shifted(source<unsigned char>(1, 1, 4, v, "NULL"), false, {-1, -2}, false)), 0, 0),
            "249,249,252,253");
}

TEST(ImaColorShiftOperation, TheKernelSizesItsListWhenMade) {
  const Values v = [](std::int32_t, std::int32_t, std::int32_t b) { return 10 * b; };
  const DroskSmartPtr<ImaTransform> in = source<unsigned char>(3, 2, 4, v, "NULL");
  ASSERT_TRUE(in->isStatusGood());
  const DroskSmartPtr<Ima2DImage> image(dynamic_cast<ImaImageOutputCP *>(in->getOutputCP(0))->get2DImage(3, 2));
  const ImaColorShiftOpT<unsigned char> kernel(image, {5}, 0, 255);
  // The image has four bands and the list one entry; the missing entries are filled with 0 in the
  // constructor, before any pixel is processed.
  EXPECT_EQ(kernel.getShifts(), (std::vector<std::int32_t>{5, 0, 0, 0}));
  ImaColorShiftOpT<unsigned char> reversed(image, {5}, 200, 100);
  ImaOutputInfo info;
  // A lower limit above the upper one does not stop construction; the kernel reports it here,
  // through info.status.
  EXPECT_FALSE(reversed.outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 13u);
  ImaColorShiftOpT<short> wrongType(image, {5});
  EXPECT_FALSE(wrongType.outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 119u);
  EXPECT_NE(std::string(info.status.getMessage()).find("input has invalid precision for Op"), std::string::npos);
}

TEST(ImaColorShiftOperation, TypeChecksRegistryAndText) {
  const Values v = [](std::int32_t, std::int32_t, std::int32_t) { return 1; };
  std::uint32_t code = 0;
  const DroskSmartPtr<ImaColorShiftOperationT<unsigned char>> byteOnShort(
      new ImaColorShiftOperationT<unsigned char>(source<short>(2, 1, 3, v, kRgb)));
  statusOf(*byteOnShort, code);
  EXPECT_EQ(code, 603u);
  const DroskSmartPtr<ImaColorShiftOperationT<short>> shortForm(
      new ImaColorShiftOperationT<short>(source<short>(2, 1, 3, v, "ImaRGBColorSpace[b=3, min=0, max=4095]")));
  shortForm->setShifts(true, 0.5, 0, 0, 0);
  // 0.5 x 4095 = 2047.5 rounds to 2048, and 2048 + 1 = 2049. The fourth shift has no band to act
  // on.
  EXPECT_EQ(pixel<short>(*rendered(shortForm), 0, 0), "2049,1,1");
  expectRegistered("ColorShift", "ImaColorShiftOperation", 2, 9);
  expectRegistered("ColorShiftByte", "ImaColorShiftOperationT<unsigned char>", 3, 9);
  const DroskSmartPtr<ImaColorShiftOperation> op(new ImaColorShiftOperation());
  op->setShifts(false, 1.5, -2, 0, 0.25);
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  // These values are exact in binary, so the text form has to bring back equal doubles, in order.
  EXPECT_EQ(dynamic_cast<ImaColorShiftOperation &>(*back).getShifts(), (std::vector<double>{1.5, -2, 0, 0.25})) << saved;
  EXPECT_FALSE(getAttributeValue<bool>(back.get(), "normalized"));
}

}  // namespace ima_color_shift_operation_test
