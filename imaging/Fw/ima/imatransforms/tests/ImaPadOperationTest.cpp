// The pad operations in graphs: the grown output and its borders per style
// over a tiled source, the border split, the constants ("value" against
// "color", conversions to the sample type), the region an output region
// reads, the set-up failures, the registry entries and the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaPad4Operation.h"
#include "ImaPad4OperationT.h"
#include "ImaPadOpT.h"
#include "ImaPadOperation.h"
#include "ImaPadOperationT.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"
#include "SinkTestKit.h"
#include "imaRenderToBuffer.h"

namespace ima_pad_operation_test {

using sink_test_kit::newContext;
using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;

ImaValue pixels(double n) { return ImaValue(n, IMA_UNIT_PIXEL); }

// The coordinates are those of the image, so the origin of the buffer's rectangle is taken off
// first. The reference serves for writing a source as well as for reading a result. T has to be
// the buffer's sample type and the position has to lie inside it, as neither is checked here.
template <class T>
T &at(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<T *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// A source of w x h x bands T samples of the values, served in tiles.
template <class T>
DroskSmartPtr<ImaTransform> source(std::int32_t w, std::int32_t h, std::int32_t bands, const Values &value,
                                   std::int32_t tile = 4) {
  DroskSmartPtr<ImaRectBuffer> image(
      new ImaRectBuffer(w, h, bands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      for (std::int32_t b = 0; b < bands; ++b) at<T>(*image, x, y, b) = static_cast<T>(value(x, y, b));
  // By default the tile sizes are 4 and 3, so the 10 x 6 image of the style test does not fit into
  // one tile and its borders have to be put together from several.
  return DroskSmartPtr<ImaTransform>(new ImaBufferSource(image, tile, tile - 1));
}

DroskSmartPtr<ImaRectBuffer> rendered(const DroskSmartPtr<ImaTransform> &op) {
  // The result starts out null, and a test that must not go on without an image checks it before
  // use.
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op, DroskSmartPtr<ImaRectBuffer>(), 0, 0, 0, newContext());
  return result;
}

std::string statusOf(ImaTransform &op, std::uint32_t &code) {
  DroskError status;
  op.getStatusError(status);
  code = status.getCode();
  return status.getMessage();
}

// The border split of "Pad", open to the suite.
class SplitProbe : public ImaPadOperation {
 public:
  using ImaPadOperation::ImaPadOperation;
  using ImaPadOperationBase::leftAndTop;
};

// In an image of up to 10 columns and 10 rows a band stays below 100, so each sample has its own
// value and a misplaced one is noticed. The bands of the images used here also fit into a byte:
// the largest value is 212.
const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 100 * b; };

TEST(ImaPadOperation, EveryStyleGrowsTheImageAndFillsItsBorders) {
  for (ImaPadOp::Pad style : {ImaPadOp::CONSTANT, ImaPadOp::EXTEND, ImaPadOp::MIRROR, ImaPadOp::WRAP}) {
    SCOPED_TRACE(ImaPadOp::styleWord(style));
    // A border of 2 on each side turns 10 x 6 into 14 x 10. The constant 7 only matters to the
    // CONSTANT style.
    const DroskSmartPtr<ImaTransform> pad(
        new ImaPadOperation(source<short>(10, 6, 2, ramp), pixels(2), style, 7.0));
    const DroskSmartPtr<ImaRectBuffer> out = rendered(pad);
    ASSERT_FALSE(out.isNull());
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, 14, 10));
    // Mismatches are counted, so a faulty style gives one failure and not up to 280.
    int wrong = 0;
    for (std::int32_t y = 0; y < 10; ++y)
      for (std::int32_t x = 0; x < 14; ++x)
        for (std::int32_t b = 0; b < 2; ++b) {
          const bool inside = x >= 2 && x < 12 && y >= 2 && y < 8;
          // The expected value uses the operation's own coordinate mapping, shifted by the border
          // of 2. This checks that the samples are placed rightly across the tiles; it would not
          // notice an error in the mapping itself. Fixed numbers for the mapping are in the tests
          // that follow.
          const double expected =
              style == ImaPadOp::CONSTANT && !inside
                  ? 7
                  : ramp(ImaPadOpT<short>::mapCoordinate(style, x - 2, 10),
                         ImaPadOpT<short>::mapCoordinate(style, y - 2, 6), b);
          if (at<short>(*out, x, y, b) != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImaPadOperation, FourSidedBordersPlaceTheInput) {
  // The borders are given as left, right, top and bottom. All four differ, so two that were
  // swapped would show: the width is 3 + 5 + 1 = 9 and the height 0 + 4 + 2 = 6.
  const DroskSmartPtr<ImaTransform> pad(new ImaPad4OperationT<unsigned char>(
      source<unsigned char>(5, 4, 1, ramp), pixels(3), pixels(1), pixels(0), pixels(2), ImaPadOp::EXTEND, 0));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(pad);
  ASSERT_EQ(out->getRect(), ImaRect(0, 0, 9, 6));
  EXPECT_EQ(at<unsigned char>(*out, 3, 0, 0), 0);
  EXPECT_EQ(at<unsigned char>(*out, 0, 0, 0), 0);
  // Output (8, 5) lies at input (5, 5) once the left border of 3 is taken off. It is clamped to
  // the last sample (4, 3), which holds 34.
  EXPECT_EQ(at<unsigned char>(*out, 8, 5, 0), 34);
  // Output (5, 2) is input (2, 2), inside the image, so this sample shows the shift alone without
  // any clamping.
  EXPECT_EQ(at<unsigned char>(*out, 5, 2, 0), 22);
  // The region under output columns 0 ... 4 of the first row starts at
  // input column 0 after clamping from -3.
  auto &border = dynamic_cast<ImaBorderOperation &>(*pad);
  const DroskSmartPtr<ImaXyRegion> wanted(
      new ImaXySimpleRegion(border.getPrimaryImageOutput()->getCoordSpace(), ImaRect(0, 0, 5, 1)));
  // Output columns 0 to 4 are input columns -3 to 1. Clamped, they need only columns 0 and 1,
  // hence a width of 2.
  EXPECT_EQ(border.backwardTransformRegion(wanted, 0, 0)->getPixelRect(), ImaRect(0, 0, 2, 1));
  const ImaBorderOperation::Borders split = border.bordersFor(ImaTileId(0, 0, 9, 6));
  EXPECT_EQ(split.left, 3);
  EXPECT_EQ(split.right, 1);
  EXPECT_EQ(split.top, 0);
  EXPECT_EQ(split.bottom, 2);
}

TEST(ImaPadOperation, TheRegionAnOutputRegionReadsPerStyle) {
  struct Case {
    ImaPadOp::Pad style;
    ImaRect output, input;
  };
  // Input 6 x 4 inside borders of 3 ("Pad" width 3: output 12 x 10).
  const std::vector<Case> cases = {
      {ImaPadOp::CONSTANT, ImaRect(0, 3, 2, 2), ImaRect(0, 0, -1, 2)},
      {ImaPadOp::CONSTANT, ImaRect(1, 3, 5, 2), ImaRect(0, 0, 3, 2)},
      {ImaPadOp::EXTEND, ImaRect(0, 0, 2, 2), ImaRect(0, 0, 1, 1)},
      {ImaPadOp::MIRROR, ImaRect(0, 3, 4, 1), ImaRect(0, 0, 4, 1)},
      {ImaPadOp::MIRROR, ImaRect(10, 3, 2, 1), ImaRect(2, 0, 4, 1)},
      {ImaPadOp::WRAP, ImaRect(1, 4, 1, 1), ImaRect(0, 1, 6, 1)},
      {ImaPadOp::EXTEND, ImaRect(4, 4, 3, 2), ImaRect(1, 1, 3, 2)},
  };
  // Rectangles are x, y, width, height, and an output position less 3 is the input position.
  // CONSTANT reads nothing for its border: columns -2 to 2 need only 0 to 2. MIRROR takes columns
  // 7 and 8 from 3 and 2, but the region runs on to the edge, 2 to 5. WRAP asks for the full width
  // as soon as a column lies in the border, even though column -2 needs just column 4.
  for (const Case &c : cases) {
    SCOPED_TRACE(ImaPadOp::styleWord(c.style));
    const DroskSmartPtr<ImaPadOperation> pad(new ImaPadOperation(source<short>(6, 4, 1, ramp), pixels(3), c.style, 0.0));
    ASSERT_TRUE(pad->isStatusGood());
    const DroskSmartPtr<ImaXyRegion> wanted(
        new ImaXySimpleRegion(pad->getPrimaryImageOutput()->getCoordSpace(), c.output));
    const ImaRect got = pad->backwardTransformRegion(wanted, 0, 0)->getPixelRect();
    // An empty region can be written in many ways, such as the width of -1 in the table, so only
    // its being empty is compared.
    if (c.input.isEmpty())
      EXPECT_TRUE(got.isEmpty()) << got;
    else
      EXPECT_EQ(got, c.input) << c.output;
  }
  // A mirror border wider than 2n - 2 reads the whole input, never before it.
  const DroskSmartPtr<ImaPadOperation> wide(
      new ImaPadOperation(source<short>(3, 3, 1, ramp), pixels(7), ImaPadOp::MIRROR, 0.0));
  // The status is asked for first, so that the output's coordinate space used on the next lines
  // comes from a successful set-up.
  ASSERT_TRUE(wide->isStatusGood());
  const DroskSmartPtr<ImaXyRegion> corner(
      new ImaXySimpleRegion(wide->getPrimaryImageOutput()->getCoordSpace(), ImaRect(0, 0, 17, 17)));
  EXPECT_EQ(wide->backwardTransformRegion(corner, 0, 0)->getPixelRect(), ImaRect(0, 0, 3, 3));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(wide.get()));
  // Three samples mirror with a period of 2 * 3 - 2 = 4, so -7 + 8 = 1 in both directions and the
  // corner shows the middle sample, 11.
  EXPECT_EQ(at<short>(*out, 0, 0, 0), ramp(1, 1, 0)) << "-7 mirrors to 1 with period 4";
  // A one-sample side is extended.
  const DroskSmartPtr<ImaTransform> thin(
      new ImaPadOperation(source<short>(1, 3, 1, ramp), pixels(2), ImaPadOp::MIRROR, 0.0));
  const DroskSmartPtr<ImaRectBuffer> column = rendered(thin);
  // For one column the mirror period 2n - 2 would be 0, so the only column is repeated sideways.
  // The rows still have three samples, and output row 2 is input row 0.
  EXPECT_EQ(at<short>(*column, 0, 2, 0), 0);
  EXPECT_EQ(at<short>(*column, 4, 3, 0), 10);
}

TEST(ImaPadOperation, GrowthOfListedResolutionsAndTheOddSplit) {
  // "Pad" 2.6 pixels grows by 4 (truncated, then doubled); "Pad4" 1.5 + 1.5
  // by 3 (summed, then truncated).
  const auto inches = operation_test_kit::inchSpace({{40, 30}, {80, 60}});
  const DroskSmartPtr<ImaPadOperation> pad(
      new ImaPadOperation(operation_test_kit::describedSource(inches), pixels(2.6), ImaPadOp::EXTEND, 0.0));
  ASSERT_TRUE(pad->isStatusGood());
  const ConstDroskSmartPtr<ImaXyCoordSpace> grown = pad->getPrimaryImageOutput()->getCoordSpace();
  // Each listed resolution is kept and grows by the same number of pixels, not in proportion: 40 x
  // 30 becomes 44 x 34 and 80 x 60 becomes 84 x 64.
  ASSERT_EQ(grown->numResolutions(), 2u);
  // Doubling 2.6 before truncating would give 5, so a width of 44 and not 45 fixes the order of
  // the two steps.
  std::uint32_t w = 0, h = 0;
  grown->getResolutionPixels(0, w, h);
  EXPECT_EQ(w, 44u);
  EXPECT_EQ(h, 34u);
  grown->getResolutionPixels(1, w, h);
  EXPECT_EQ(w, 84u);
  EXPECT_EQ(h, 64u);
  const DroskSmartPtr<ImaPad4Operation> pad4(new ImaPad4Operation(
      operation_test_kit::describedSource(inches), pixels(1.5), pixels(1.5), pixels(0), pixels(0), ImaPadOp::EXTEND, 0.0));
  ASSERT_TRUE(pad4->isStatusGood());
  pad4->getPrimaryImageOutput()->getCoordSpace()->getResolutionPixels(0, w, h);
  // Truncating each side by itself would give 1 + 1 = 2 and a width of 42. The sum of the
  // fractions, 3, gives 43, and the height stays at 30 without a border.
  EXPECT_EQ(w, 43u);
  EXPECT_EQ(h, 30u);
  // A tile 5 wider than the input: 2 on the left (3 on the right).
  const DroskSmartPtr<SplitProbe> odd(new SplitProbe(source<short>(6, 4, 1, ramp), pixels(2), ImaPadOp::EXTEND, 0.0));
  std::int32_t left = 0, top = 0;
  // The split is called directly with the grown size and the input size. Half of the surplus,
  // rounded down, goes to the left and the top: 11 - 6 = 5 gives 2, and so does 9 - 4 = 5.
  odd->leftAndTop(11, 9, 6, 4, left, top);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(top, 2);
}

TEST(ImaPadOperation, ConstantsValueAgainstColourAndTheirConversions) {
  // 300 keeps its low 8 bits, -1 wraps to 255.
  for (const auto &[value, sample] : {std::pair<double, int>{300, 44}, {-1, 255}, {12.9, 12}}) {
    // The constant is given as a double and turned into a byte by dropping the fraction and
    // keeping the low 8 bits, without clamping to the range: 300 - 256 = 44, and 12.9 becomes 12.
    const DroskSmartPtr<ImaTransform> pad(
        new ImaPadOperation(source<unsigned char>(3, 2, 1, ramp), pixels(1), ImaPadOp::CONSTANT, value));
    EXPECT_EQ(at<unsigned char>(*rendered(pad), 0, 0, 0), sample) << value;
  }
  // A colour per band, until "value" is set again.
  DroskSmartPtr<ImaPadOperation> pad(
      new ImaPadOperation(source<short>(3, 2, 3, ramp), pixels(1), ImaPadOp::CONSTANT, 5.0));
  ImaColor colour(3);
  colour[0] = 1;
  colour[1] = -2;
  colour[2] = 3;
  pad->color->setValue(colour);
  // Whichever of "value" and "color" was set last decides the border. No separate switch has to be
  // set, but the order of the two calls matters.
  EXPECT_TRUE(pad->isColorInForce());
  DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(pad.get()));
  for (std::int32_t b = 0; b < 3; ++b) EXPECT_EQ(at<short>(*out, 4, 3, b), colour[b]);
  // Output (1, 1) is input (0, 0), whose third band holds 200. The colour must not spill into the
  // image itself.
  EXPECT_EQ(at<short>(*out, 1, 1, 2), ramp(0, 0, 2));
  pad->value->setValue(9.0);
  EXPECT_FALSE(pad->isColorInForce());
  out = rendered(DroskSmartPtr<ImaTransform>(pad.get()));
  for (std::int32_t b = 0; b < 3; ++b) EXPECT_EQ(at<short>(*out, 0, 0, b), 9);

  // The fractions and the value outside the byte range are chosen so that the byte form and the
  // float form must give different borders from the same colour.
  ImaColor odd(3);
  odd[0] = 300.7;
  odd[1] = -1.2;
  odd[2] = 12.0;
  DroskSmartPtr<ImaPad4OperationT<unsigned char>> bytes(new ImaPad4OperationT<unsigned char>(
      source<unsigned char>(2, 2, 3, ramp), pixels(1), pixels(0), pixels(0), pixels(0), ImaPadOp::CONSTANT, 0));
  bytes->color->setValue(odd);
  out = rendered(DroskSmartPtr<ImaTransform>(bytes.get()));
  // Only the left border is there, so column 0 is all border. As with a single value, 300.7
  // becomes 300 and then 44, and -1.2 becomes -1 and then 255.
  EXPECT_EQ(at<unsigned char>(*out, 0, 1, 0), 44);
  EXPECT_EQ(at<unsigned char>(*out, 0, 1, 1), 255);
  EXPECT_EQ(at<unsigned char>(*out, 0, 1, 2), 12);
  DroskSmartPtr<ImaPad4OperationT<float>> floats(new ImaPad4OperationT<float>(
      source<float>(2, 2, 3, ramp), pixels(1), pixels(0), pixels(0), pixels(0), ImaPadOp::CONSTANT, 0.0f));
  floats->color->setValue(odd);
  out = rendered(DroskSmartPtr<ImaTransform>(floats.get()));
  // The float form keeps the fraction and the sign. The comparison uses a float literal, because
  // the nearest float to 300.7 is not equal to the double.
  EXPECT_EQ(at<float>(*out, 0, 0, 0), 300.7f);
  EXPECT_EQ(at<float>(*out, 0, 0, 1), -1.2f);
  EXPECT_EQ(at<float>(*out, 0, 0, 2), 12.0f);
}

TEST(ImaPadOperation, SetUpFailuresBecomeTheStatus) {
  struct Case {
    const char *name;
    DroskSmartPtr<ImaTransform> op;
    std::uint32_t code;
    std::string text;
  };
  ImaColor four(4);
  // The mismatch counts only while the colour is needed, so this operation is built with the
  // CONSTANT style. It is also kept outside the table so that its style can be changed at the end.
  DroskSmartPtr<ImaPadOperation> colourClash(
      new ImaPadOperation(source<short>(3, 2, 3, ramp), pixels(1), ImaPadOp::CONSTANT, 0.0));
  colourClash->color->setValue(four);
  // With top at -1 and bottom at -3, the message reports -3, the bottom. A change in the order of
  // the checks would therefore alter the text expected here, even with the same borders refused.
  const std::vector<Case> cases = {
      {"junk style", new ImaPadOperation(source<short>(3, 2, 1, ramp), pixels(1), ImaPadOp::JUNK, 0.0), 13,
       "Unknown or unsupported padding style option (JUNK)"},
      {"negative width", new ImaPadOperation(source<short>(3, 2, 1, ramp), pixels(-2), ImaPadOp::EXTEND, 0.0), 129,
       "Negative pad amounts are not allowed: -2 pixel"},
      {"negative bottom and top",
       new ImaPad4Operation(source<short>(3, 2, 1, ramp), pixels(1), pixels(1), pixels(-1), pixels(-3),
                            ImaPadOp::EXTEND, 0.0),
       129, "Negative pad amounts are not allowed: -3 pixel"},
      {"colour of 4 on 3 bands", colourClash.get(), 129,
       "input number of bands (3) does not match number of bands in ImaColor (4)"},
      {"float form on short samples",
       new ImaPad4OperationT<float>(source<short>(3, 2, 1, ramp), pixels(1), pixels(1), pixels(1), pixels(1),
                                    ImaPadOp::CONSTANT, 0.0f),
       603, "Input data type"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Construction goes through even with wrong parameters. The failure shows only when the status
    // is asked for, as a code and a message and not as an exception that leaves the call.
    EXPECT_FALSE(c.op->isStatusGood());
    std::uint32_t code = 0;
    const std::string message = statusOf(*c.op, code);
    EXPECT_EQ(code, c.code);
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
  // The same colour under EXTEND is not checked.
  dynamic_cast<ImaSimpleAttribute<ImaPadOp::Pad> &>(*colourClash->findAttribute("style")).setValue(ImaPadOp::EXTEND);
  // A failed set-up is not final: changing the style lets the same operation be set up again, this
  // time with success.
  EXPECT_TRUE(colourClash->isStatusGood());
}

TEST(ImaPadOperation, UnsignedShortNeedsItsTypedForm) {
  const DroskSmartPtr<ImaTransform> pad(
      new ImaPadOperation(source<unsigned short>(3, 2, 1, ramp), pixels(1), ImaPadOp::EXTEND, 0.0));
  // The set-up's sample-type check refuses it before any kernel is made.
  EXPECT_FALSE(pad->isStatusGood());
  std::uint32_t code = 0;
  const std::string message = statusOf(*pad, code);
  EXPECT_EQ(code, 603u);
  EXPECT_NE(message.find("Input data type (unsigned short) is not a run-time supported (typeswitch) type"),
            std::string::npos)
      << message;
  // The typed form has its sample type fixed when compiled and so does not depend on the run-time
  // choice that refused the plain one. The constant 60000 is above the range of a signed short, so
  // a detour through that type would show.
  const DroskSmartPtr<ImaTransform> typed(new ImaPadOperationT<unsigned short>(
      source<unsigned short>(3, 2, 1, ramp), pixels(1), ImaPadOp::CONSTANT, 60000));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(typed);
  EXPECT_EQ(at<unsigned short>(*out, 0, 0, 0), 60000);
  // Output (3, 2) less the border of 1 is input (2, 1), which holds 12.
  EXPECT_EQ(at<unsigned short>(*out, 3, 2, 0), ramp(2, 1, 0));
}

TEST(ImaPadOperation, RegisteredMadeByNameAndReadBackFromText) {
  struct Entry {
    const char *shortName, *className;
    std::int32_t role;
  };
  const std::vector<Entry> entries = {{"Pad", "ImaPadOperation", 2},
                                      {"PadByte", "ImaPadOperationT<unsigned char>", 3},
                                      {"Pad4", "ImaPad4Operation", 2},
                                      {"Pad4Byte", "ImaPad4OperationT<unsigned char>", 3}};
  for (const Entry &e : entries) {
    SCOPED_TRACE(e.shortName);
    ImaTransformRegistryEntry *entry = findTransformByShortName(e.shortName);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->className(), e.className);
    EXPECT_EQ(entry->roleCode(), e.role);
    EXPECT_EQ(entry->categoryCode(), 6);
    const DroskSmartPtr<ImaTransform> made = entry->create();
    EXPECT_STREQ(made->className(), e.className);
    // An operation made by name has had no style given, so this fixes the default as EXTEND.
    EXPECT_EQ(dynamic_cast<ImaBorderOperation &>(*made).getStyle(), ImaPadOp::EXTEND);
  }

  // Each border has another size, and one is a fraction, so a side that was swapped or rounded in
  // the text would be found.
  const DroskSmartPtr<ImaPad4Operation> pad4(new ImaPad4Operation(DroskSmartPtr<ImaTransform>(), pixels(3), pixels(1),
                                                                   pixels(0.5), pixels(2), ImaPadOp::MIRROR, 2.5));
  pad4->setLabel("P");
  // The list pairs the operation with the name "0" under which it is written, matching the "0:
  // Transform " heading passed to writeHeader.
  ImaSaveTransformVector list{{pad4.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(pad4->writeHeader(list, text, "0: Transform ", 0));
  const std::string saved = text.str();
  for (const char *line : {"left = 3 pixel", "style = MIRROR", "value = 2.5", "color = "})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  // The reader starts after the heading, so the words "0:" and "Transform" are taken off the
  // stream first.
  std::istringstream in(saved);
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  auto &copy = dynamic_cast<ImaPad4Operation &>(*back);
  EXPECT_EQ(copy.getLeft(), pixels(3));
  EXPECT_EQ(copy.getTop(), pixels(0.5));
  EXPECT_EQ(copy.getBottom(), pixels(2));
  EXPECT_EQ(copy.getStyle(), ImaPadOp::MIRROR);
  EXPECT_EQ(copy.value->getValue(), 2.5);
  EXPECT_EQ(copy.label, "P");

  const DroskSmartPtr<ImaTransform> cloned = pad4->clone();
  auto &twin = dynamic_cast<ImaPad4Operation &>(*cloned);
  EXPECT_EQ(twin.getRight(), pixels(1));
  // Setting the colour puts it in force by way of a callback. If the clone's attribute still
  // called back to the original, the twin would keep its single value and the original would
  // change instead.
  twin.color->setValue(ImaColor(3));
  EXPECT_TRUE(twin.isColorInForce()) << "the copy's callbacks reach the copy";
  EXPECT_FALSE(pad4->isColorInForce());
}

}  // namespace ima_pad_operation_test
