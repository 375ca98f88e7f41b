// The channel-select operation in graphs: every band of every connected
// input by default, chosen bands of one or several inputs, the output
// colour space and range, the set-up checks with their messages, and the
// registry entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImaChannelSelectOperation.h"
#include "PointOperationTestKit.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_channel_select_operation_test {

using namespace point_operation_test_kit;

// The digits show the position: x in the ones, y in the tens, 50 more for each band. At (4, 3)
// band 2 is 30 + 4 + 100 = 134, the largest value in a 5 x 4 x 3 image, so it still fits an
// unsigned char.
const Values ramp = [](std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 50 * b; };
// The same at every position, 7 for band 0 and 8 for band 1, so its samples are easy to tell from
// those of `ramp`.
const Values flat = [](std::int32_t, std::int32_t, std::int32_t b) { return 7 + b; };

TEST(ImaChannelSelectOperation, EveryBandOfEveryInputByDefault) {
  // No call to select, so the operation falls back to taking every band.
  const DroskSmartPtr<ImaChannelSelectOperation> one(
      new ImaChannelSelectOperation(source<unsigned char>(5, 4, 3, ramp, "ImaRGBColorSpace[b=3, min=0, max=255]")));
  const DroskSmartPtr<ImaRectBuffer> out = rendered(one);
  ASSERT_EQ(out->getDataOrg()->numBands, 3);
  EXPECT_EQ(pixel<unsigned char>(*out, 4, 3), "34,84,134");
  const ConstDroskSmartPtr<ImaColorSpace> space = one->getPrimaryImageOutput()->getColorSpace();
  // The output is Generic even though all three bands of an RGB input pass in their old order:
  // selected bands are not assumed to keep their colour meaning.
  EXPECT_EQ(space->getName(), "Generic");
  EXPECT_EQ(space->getNumBands(), 3);

  // "in1" of three bands and "in3" of one: four bands; "in2" and "in4"
  // unconnected are passed over. The range is the narrowest.
  const DroskSmartPtr<ImaChannelSelectOperation> joined(new ImaChannelSelectOperation(
      source<unsigned char>(5, 4, 3, ramp, "ImaRGBColorSpace[b=3, min=0, max=255]"), DroskSmartPtr<ImaTransform>(),
      source<unsigned char>(5, 4, 1, flat, "ImaLumColorSpace[b=1, min=10, max=200]", 2, 2)));
  const DroskSmartPtr<ImaRectBuffer> four = rendered(joined);
  ASSERT_EQ(four->getDataOrg()->numBands, 4);
  // The first three values are the ramp at (2, 1), 12 plus 0, 50 and 100; the last is the flat
  // image's 7.
  EXPECT_EQ(pixel<unsigned char>(*four, 2, 1), "12,62,112,7");
  // One entry per output band, holding a zero-based input number: "in1" is 0 and "in3" is 2. The
  // unconnected "in2" keeps its number, so the later input does not move down.
  EXPECT_EQ(joined->selectedInputs(), (std::vector<std::int32_t>{0, 0, 0, 2}));
  const ConstDroskSmartPtr<ImaColorSpace> range = joined->getPrimaryImageOutput()->getColorSpace();
  // The larger of the minima 0 and 10 and the smaller of the maxima 255 and 200.
  EXPECT_EQ(range->minValue, 10);
  EXPECT_EQ(range->maxValue, 200);
}

TEST(ImaChannelSelectOperation, ChosenBands) {
  // The `copy` setting may change how the result is made but not the samples, so both values are
  // held to the same expectation.
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy);
    const DroskSmartPtr<ImaChannelSelectOperation> swap(
        new ImaChannelSelectOperation(source<short>(5, 4, 3, ramp, "NULL")));
    // The lists are read in pairs, band first and then the input it comes from. At (3, 2) the ramp
    // is 23, 73, 123, which reversed gives 123, 73, 23.
    swap->select({2, 1, 0}, {0, 0, 0});
    findSimpleAttribute<bool>(swap.get(), "copy")->setValue(copy);
    EXPECT_EQ(pixel<short>(*rendered(swap), 3, 2), "123,73,23");
  }
  // Bands of two inputs, the input list shorter than the band list.
  const DroskSmartPtr<ImaChannelSelectOperation> mixed(new ImaChannelSelectOperation(
      source<float>(5, 4, 3, ramp, "NULL"), source<float>(5, 4, 2, flat, "NULL")));
  // The third band has no input number and falls back to input 0. Bands 1 and 0 of the flat image
  // give 8 and 7, and band 2 of the ramp at (1, 1) gives 11 + 100 = 111.
  mixed->select({1, 0, 2}, {1, 1});
  EXPECT_EQ(pixel<float>(*rendered(mixed), 1, 1), "8,7,111");
}

TEST(ImaChannelSelectOperation, SetUpFailuresBecomeTheStatus) {
  // Bad selections are accepted by select and reported later through the status. The later-entry
  // cases make sure that the whole input list is checked, not just its start.
  const struct {
    const char *what;
    std::vector<int> bands, inputs;
    std::uint32_t code;
    const char *message;
  } cases[] = {
      {"band beyond the input", {3}, {0}, 600,
       "Band value 0 is out of range: value is 3, input number is 0, number of bands for that input is 3; transform "
       "S(ImaChannelSelectOperation)"},
      {"input number beyond four", {0}, {4}, 600,
       "Band selection includes an invalid input CP number 4 for 4 connection points in transform "
       "S(ImaChannelSelectOperation)"},
      {"a later input number beyond four", {0, 1}, {0, 7}, 600, "invalid input CP number 7"},
      {"a later negative input number", {0, 1, 2}, {0, 1, -1}, 600, "invalid input CP number -1"},
      {"nothing selected", {}, {}, 600, "No bands are selected in transform S(ImaChannelSelectOperation)"},
      {"unconnected input", {0}, {1}, 67, "is not connected"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const DroskSmartPtr<ImaChannelSelectOperation> op(
        new ImaChannelSelectOperation(source<unsigned char>(4, 3, 3, ramp, "NULL")));
    // The label appears in the messages as "S(ImaChannelSelectOperation)", so it is set before the
    // status is asked for.
    op->setLabel("S");
    op->select(c.bands, c.inputs);
    std::uint32_t code = 0;
    // The text is returned and the code comes back through the second argument, so the call must
    // precede both checks.
    const std::string status = statusOf(*op, code);
    EXPECT_NE(status.find(c.message), std::string::npos) << status;
    EXPECT_EQ(code, c.code);
  }
  std::uint32_t code = 0;
  // Both inputs have the same size and band count, leaving the data type as the one difference.
  // Input numbers in the messages start at 0, so input 1 is the second.
  const DroskSmartPtr<ImaChannelSelectOperation> types(new ImaChannelSelectOperation(
      source<unsigned char>(4, 3, 1, ramp, "NULL"), source<short>(4, 3, 1, ramp, "NULL")));
  EXPECT_NE(statusOf(*types, code).find("Data types are not consistent: unsigned char vs. short for input 1"),
            std::string::npos);
  // Here the types agree and the widths do not; the first input sets the size that the others are
  // measured against.
  const DroskSmartPtr<ImaChannelSelectOperation> sizes(new ImaChannelSelectOperation(
      source<unsigned char>(4, 3, 1, ramp, "NULL"), source<unsigned char>(5, 3, 1, ramp, "NULL")));
  EXPECT_NE(statusOf(*sizes, code).find("Image widths are not consistent: 4 pixels vs. 5 pixels for input 1"),
            std::string::npos)
      << statusOf(*sizes, code);
  const DroskSmartPtr<ImaChannelSelectOperation> wrongSpace(
      new ImaChannelSelectOperation(source<unsigned char>(4, 3, 3, ramp, "NULL")));
  // Three bands are selected by default, but this colour space describes one. The mismatch is
  // reported with code 153 rather than the 600 of a bad selection.
  findColorSpaceAttribute("colorSpace", wrongSpace.get())->setValue(colorSpace("ImaLumColorSpace[b=1, min=0, max=255]"));
  EXPECT_NE(statusOf(*wrongSpace, code).find("Specified color space has the wrong number of bands for the inputs"),
            std::string::npos);
  EXPECT_EQ(code, 153u);
}

TEST(ImaChannelSelectOperation, RegisteredMadeByNameAndReadBackFromText) {
  expectRegistered("ChannelSelect", "ImaChannelSelectOperation", 2, 10);
  const DroskSmartPtr<ImaChannelSelectOperation> op(new ImaChannelSelectOperation());
  // Both lists differ from the defaults, so values lost in saving could not go unnoticed. No input
  // is connected: the selection has to survive as text without a set-up.
  op->select({2, 0}, {0, 3});
  std::string saved;
  const DroskSmartPtr<ImaTransform> back = savedAndRead(*op, saved);
  EXPECT_EQ(getAttributeValue<std::vector<int>>(back.get(), "bands"), (std::vector<int>{2, 0})) << saved;
  EXPECT_EQ(getAttributeValue<std::vector<int>>(back.get(), "inputs"), (std::vector<int>{0, 3}));
  // An explicit selection turns `allBands` off, and this must be restored too, or the operation
  // read back would take every band again.
  EXPECT_FALSE(getAttributeValue<bool>(back.get(), "allBands"));
}

}  // namespace ima_channel_select_operation_test
