// The Shasta operand: its tag form (any order, missing and unknown items),
// copies and printout.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvDump.h"
#include "OrvShastaOperand.h"
#include "TagPacker.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_shasta_operand_test {

using Bytes = std::vector<unsigned char>;

// Everything the operand prints, tables included.
std::string printedInFull(OrvShastaOperand &operand) {
  // The switch is process-wide, so it is put back after printing.
  const bool before = ShastaResults::detailedDump.load();
  ShastaResults::detailedDump = true;
  std::ostringstream stream;
  // The casts choose the base records' printers, so the fields that the capability adds, such as
  // maxShift, are left out of the comparison.
  stream << static_cast<const ShastaParams &>(operand.params) << static_cast<const ShastaResults &>(operand.results)
         << operand.debugDir << "|" << operand.debugName << "|" << operand.debugLevel;
  ShastaResults::detailedDump = before;
  return stream.str();
}

// Mixes changed, default and empty values; the empty version and debug folder check that an empty
// text survives packing.
OrvShastaOperand makeSample() {
  OrvShastaParams params;
  params.key = "shastaKey";
  params.version = "";
  params.metricGray = 1600;
  params.txtAmpLimit = 3.5;
  params.bUseWhitePtCompression = false;
  params.pfd.gradientThresholdVec = {5, 6};
  params.pfd.controlSignalGain = 2.5;
  OrvShastaResults results;
  results.extHighlightIn = 99;
  results.whiteIll = -0.75;
  results.bAtaOn = true;
  results.ataLut = {0.5, 1.5};
  results.toneLut = {1, 2, 3};
  return OrvShastaOperand(&params, &results, "", "shasta", 2);
}

// A group 945 of chosen items, in the order written.
class HandMade : public TagStoreAble {
 public:
  // Writes its items out of numerical order, with 400 as the number the reader does not know. Each
  // put returns its size, and the sum becomes the group's byte count, which can therefore only be
  // set at the end.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, 945);
    if (group == nullptr) return 0;
    const std::int32_t unknown = 77;
    const std::int32_t extHighlightIn = 1234;
    const double whiteSat = 6.5;
    const std::int32_t table[] = {9, 8};
    std::int32_t sum = putLong(packer, 400, &unknown);
    sum += putLong(packer, 221, &extHighlightIn);
    sum += putString(packer, 302, "named");
    // The size is in bytes, 8 for these two entries, not their count.
    sum += putArray(packer, 252, table, sizeof table, 5);
    sum += putString(packer, 1, "shasta");
    sum += putDouble(packer, 225, &whiteSat);
    group->setByteCount(sum);
    return sum;
  }
  std::int32_t extractTags(TagPacker &) override { return -1; }
};

}  // namespace orv_shasta_operand_test

using namespace orv_shasta_operand_test;

TEST(OrvShastaOperand, NameTypeAndDefaults) {
  OrvShastaOperand operand;
  EXPECT_EQ(operand.getName(), "shasta");
  EXPECT_EQ(operand.getType(), 3001);
  EXPECT_EQ(operand.getDebugDir(), "");
  EXPECT_EQ(operand.getDebugLevel(), 0);
  // -1 is the neutral balance before any analysis.
  EXPECT_EQ(operand.results.neutralBalance, -1);
  operand.setDebugDir("d");
  operand.setDebugName("n");
  operand.setDebugLevel(3);
  EXPECT_EQ(operand.getDebugDir(), "d");
  EXPECT_EQ(operand.getDebugName(), "n");
  EXPECT_EQ(operand.getDebugLevel(), 3);
}

TEST(OrvShastaOperand, TagRoundTripKeepsEveryWrittenField) {
  OrvShastaOperand operand = makeSample();
  // Set to non-zero values so that the zeros expected further down prove that these two fields are
  // not packed.
  operand.params.maxShift = 33;
  operand.results.lowContrastShift = 4;
  const Bytes bytes = orvPackedBytes(operand);
  OrvShastaOperand back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(printedInFull(back), printedInFull(operand));
  EXPECT_TRUE(back.results.samHistogram.empty());
  EXPECT_EQ(back.results.ataLut, (std::vector<double>{0.5, 1.5}));
  // The capability's added fields are not written: they stay as constructed.
  EXPECT_EQ(back.params.maxShift, 0);
  EXPECT_EQ(back.results.lowContrastShift, 0);
  // Packing the copy again must give the same bytes, which also covers anything the printout does
  // not show.
  EXPECT_EQ(orvPackedBytes(back), bytes);
}

TEST(OrvShastaOperand, ItemsInAnyOrderSomeMissingOneUnknown) {
  HandMade source;
  const Bytes bytes = orvPackedBytes(source);
  // The target starts from the sample and not from defaults, so a field without an item can be
  // seen to keep its old value, and the three-entry table to shrink to two.
  OrvShastaOperand operand = makeSample();
  ASSERT_EQ(operand.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_TRUE(operand.getError() == orvNoError);
  EXPECT_EQ(operand.results.extHighlightIn, 1234);
  EXPECT_EQ(operand.results.whiteSat, 6.5);
  EXPECT_EQ(operand.results.toneLut, (std::vector<std::int32_t>{9, 8}));
  EXPECT_EQ(operand.getDebugName(), "named");
  // Fields without an item keep their values.
  EXPECT_EQ(operand.params.metricGray, 1600);
  // Neither text nor table may be cleared just because its item is absent.
  EXPECT_EQ(operand.params.key, "shastaKey");
  EXPECT_EQ(operand.results.ataLut, (std::vector<double>{0.5, 1.5}));
  EXPECT_EQ(operand.getDebugLevel(), 2);
}

TEST(OrvShastaOperand, DupCopiesLargeTablesApart) {
  OrvShastaOperand operand = makeSample();
  operand.results.toneLut.assign(4096, 7);
  operand.results.slopeLut.assign(4096, 1.25);
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  // dup() hands back a bare pointer; the smart pointer takes hold of it at once, so a failing
  // check cannot leak the copy.
  OrvOperandPtr held(copy);
  auto &shasta = static_cast<OrvShastaOperand &>(*held);
  EXPECT_EQ(shasta.results.toneLut, operand.results.toneLut);
  EXPECT_EQ(shasta.results.slopeLut, operand.results.slopeLut);
  EXPECT_EQ(shasta.getDebugName(), "shasta");
  // Changing the copy must leave the first table at 7, which shows that the two share no storage.
  shasta.results.toneLut[0] = 1;
  EXPECT_EQ(operand.results.toneLut[0], 7);
}

TEST(OrvShastaOperand, PrintsItsHeadingAndBothRecords) {
  OrvShastaOperand operand = makeSample();
  std::ostringstream stream;
  operand.print(stream);
  const std::string text = stream.str();
  // rfind with position 0 matches only at the start, so nothing may come before the heading.
  EXPECT_EQ(text.rfind("OrvShastaOperand:\n  name = shasta\n  type = ORV_SHASTA_OPERAND\nShastaParams:\n", 0), 0u);
  EXPECT_NE(text.find("\nOrvShastaParams:\n"), std::string::npos);
  EXPECT_NE(text.find("\nOrvShastaResults:\n"), std::string::npos);
  // The printer sets the detailed switch from the dump level.
  EXPECT_EQ(ShastaResults::detailedDump.load(), OrvDump::isDetailed());
  // Bars around the debug name are the form printedInFull() gives it; the operand's own printout
  // must not contain it.
  EXPECT_EQ(text.find("|shasta|"), std::string::npos);
}
