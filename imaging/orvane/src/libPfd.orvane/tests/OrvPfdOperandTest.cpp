// The Pfd operand: its tone table, copies, printed form and tag form, and
// the status of an operand that the pack reader fills from tags.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvPfdOperand.h"
#include "failing_allocations.h"
#include "orvMakeBlankOperand.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_pfd_operand_test {

// Drives an operand that holds a tone table and a PfdParams record through construction, table
// replacement, duplication, printing and tag packing. Errors are compared by code or by text;
// messageOf cuts the text after its first newline, and a text without one stays whole because npos
// + 1 wraps to 0. changedRecord supplies the record to be carried and expectSameNumbers checks
// that it arrived, leaving out key and version, which the tags do not carry. Tests of a failed
// allocation set the global failingAllocationSize and put it back to 0 straight after the call,
// before assertions that may allocate themselves.
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// Each value differs from the default record's, so a field lost by a copy or by the tags shows up
// as a mismatch instead of passing as a default.
PfdParams changedRecord() {
  PfdParams record;
  record.nLevels = 5;
  record.minPyramidDimension = 12;
  record.pedestalSigma = 1.25;
  record.gradientThresholdVec = {3, 4};
  record.residualThresholdFactor = 0.5;
  record.controlSignalThreshold = 70;
  record.controlSignalGain = 2.5;
  record.nBaseFilterPasses = -1;
  record.key = "pfd-x.dpi";
  record.version = "2";
  return record;
}

// Doubles are compared exactly: copies and tags have to carry the value itself, not a rounded one.
void expectSameNumbers(const PfdParams &a, const PfdParams &b) {
  EXPECT_EQ(a.nLevels, b.nLevels);
  EXPECT_EQ(a.minPyramidDimension, b.minPyramidDimension);
  EXPECT_EQ(a.pedestalSigma, b.pedestalSigma);
  EXPECT_EQ(a.gradientThresholdVec, b.gradientThresholdVec);
  EXPECT_EQ(a.residualThresholdFactor, b.residualThresholdFactor);
  EXPECT_EQ(a.controlSignalThreshold, b.controlSignalThreshold);
  EXPECT_EQ(a.controlSignalGain, b.controlSignalGain);
  EXPECT_EQ(a.nBaseFilterPasses, b.nBaseFilterPasses);
}

// Tests take a prefix of this table by passing a smaller size. All ten entries fill one printed
// line of eight and begin a second.
const std::int16_t kTone[] = {-3, 0, 7, 4095, 12, 13, 14, 15, 16, 17};

TEST(OrvPfdOperand, MadeWithAndWithoutATable) {
  const PfdParams record = changedRecord();
  OrvPfdOperand made(3, kTone, &record);
  EXPECT_EQ(made.getError(), orvNoError);
  EXPECT_EQ(made.getName(), "Pfd");
  EXPECT_EQ(made.getType(), 821);
  EXPECT_EQ(made.table.toneLut, (std::vector<std::int16_t>{-3, 0, 7}));
  expectSameNumbers(made.params, record);

  OrvPfdOperand blank;
  // A default-constructed operand already carries the error of a refused setToneLut, while its
  // record holds the normal defaults.
  EXPECT_EQ(messageOf(blank.getError()), "Function: OrvPfdOperand::setToneLut: Lut size is less than 1 or LUT is NULL.");
  EXPECT_EQ(blank.params.nLevels, 8);
}

TEST(OrvPfdOperand, SetToneLut) {
  OrvPfdOperand operand(3, kTone);
  // Kept to tell later whether setting a table of the same size reused this memory.
  const std::int16_t *storage = operand.table.toneLut.data();
  const struct {
    std::int32_t size;
    const std::int16_t *tone;
  } refused[] = {{0, kTone}, {-1, kTone}, {2, nullptr}};
  // A refused call must leave the old three entries as they were, whether the size or the pointer
  // is at fault.
  for (const auto &bad : refused) {
    const OrvErrorPtr error = operand.setToneLut(bad.size, bad.tone);
    ASSERT_NE(error, orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(operand.table.lutSize, 3);
    EXPECT_EQ(operand.table.toneLut[2], 7);
  }
  const std::int16_t other[] = {9, 8, 7};
  ASSERT_EQ(operand.setToneLut(3, other), orvNoError);
  EXPECT_EQ(operand.table.toneLut.data(), storage) << "the same size reuses the table";
  EXPECT_EQ(operand.table.toneLut[0], 9);

  // Ten 16-bit entries need 20 bytes, so growing the table from 3 to 10 entries fails.
  korvel::testing::failingAllocationSize = 10 * sizeof(std::int16_t);
  const OrvErrorPtr error = operand.setToneLut(10, kTone);
  korvel::testing::failingAllocationSize = 0;
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 202u);
  EXPECT_EQ(messageOf(error), "Function: OrvPfdOperand::seToneLut: Failed in 'new'. Caught exception.");
  // Unlike a refused argument, a failed allocation loses the old table; the size and the vector
  // must both say so.
  EXPECT_EQ(operand.table.lutSize, 0);
  EXPECT_TRUE(operand.table.toneLut.empty());
}

TEST(OrvPfdOperand, DupCopiesTableAndRecord) {
  const PfdParams record = changedRecord();
  OrvPfdOperand operand(3, kTone, &record);
  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  // dup hands back a raw pointer; the handle owns it from here on.
  const OrvOperandPtr held(copy);
  auto &twin = static_cast<OrvPfdOperand &>(*held);
  // Written to the original only: a twin sharing the table would show 100 instead of -3.
  operand.table.toneLut[0] = 100;
  EXPECT_EQ(twin.table.toneLut, (std::vector<std::int16_t>{-3, 0, 7}));
  expectSameNumbers(twin.params, record);
  EXPECT_EQ(twin.getError(), orvNoError);

  korvel::testing::failingAllocationSize = sizeof(OrvPfdOperand);
  OrvOperand *none = nullptr;
  const OrvErrorPtr error = operand.dup(none);
  korvel::testing::failingAllocationSize = 0;
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 202u);
  EXPECT_EQ(messageOf(error), "Function: OrvPfdOperand::dup: Failed in 'new OrvPfdOperand'.");
}

TEST(OrvPfdOperand, PrintsTheTableEightToALine) {
  OrvPfdOperand operand(10, kTone);
  std::ostringstream out;
  operand.print(out);
  std::ostringstream record;
  printPfdParams(record, PfdParams());
  // Each entry is right-aligned in four columns and followed by a space, so 4095 fills its column
  // and both lines end in a space.
  EXPECT_EQ(out.str(), "OrvPfdOperand:\n  name = Pfd\n  type = ORV_PFD_OPERAND\n" + record.str() +
                           "  lutSize = 10\n  ToneLut = \n  -3    0    7 4095   12   13   14   15 \n  16   17 \n");
  OrvPfdOperand blank;
  std::ostringstream none;
  blank.print(none);
  EXPECT_NE(none.str().find("  lutSize = 0\n  ToneLut = NULL\n"), std::string::npos) << none.str();
}

TEST(OrvPfdOperand, TagsRoundTripWithoutTheTexts) {
  const PfdParams record = changedRecord();
  OrvPfdOperand operand(4, kTone, &record);
  const std::vector<unsigned char> bytes = orvPackedBytes(operand);
  // The pack reader's blank operand of group 946, then its tags.
  const OrvOperandPtr back(orvMakeBlankOperand(946));
  ASSERT_TRUE(back);
  // The blank operand has no table yet, so it starts out with an error that reading must clear.
  ASSERT_NE(back->getError(), orvNoError);
  ASSERT_EQ(back->unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  auto &read = static_cast<OrvPfdOperand &>(*back);
  EXPECT_EQ(read.getError(), orvNoError) << "the blank operand's error is stale once a table is read";
  EXPECT_EQ(read.getName(), "Pfd");
  EXPECT_EQ(read.getType(), 821);
  EXPECT_EQ(read.table.lutSize, 4);
  EXPECT_EQ(read.table.toneLut, (std::vector<std::int16_t>{-3, 0, 7, 4095}));
  expectSameNumbers(read.params, record);
  // The written record had both texts set; they come back empty because the tags leave them out.
  EXPECT_EQ(read.params.key, "");
  EXPECT_EQ(read.params.version, "");
}

// The normal fields with an unknown one among them.
struct PfdWithUnknownTag : OrvPfdOperand {
  using OrvPfdOperand::OrvPfdOperand;
  // Writes the name, the type and the extra tag 55 itself and leaves the rest to fields. The
  // writer's sum starts from head, so the group's byte count, known only after fields has run,
  // covers the unknown tag too.
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    TagEntry *group = beginGroup(packer, tag, kGroupCode);
    const std::int32_t unknown = 77;
    const std::int32_t head = putString(packer, 1, name.c_str()) + putLong(packer, 2, &type) + putLong(packer, 55, &unknown);
    OrvFieldWriter writer(packer, head);
    fields(writer);
    group->setByteCount(writer.sum);
    return writer.sum;
  }
};

TEST(OrvPfdOperand, UnknownTagsAreSkipped) {
  const PfdParams record = changedRecord();
  PfdWithUnknownTag written(2, kTone, &record);
  const std::vector<unsigned char> bytes = orvPackedBytes(written);
  OrvPfdOperand read;
  ASSERT_EQ(read.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(read.getError(), orvNoError);
  EXPECT_EQ(read.table.toneLut, (std::vector<std::int16_t>{-3, 0}));
  expectSameNumbers(read.params, record);
}

TEST(OrvPfdOperand, TagsWithoutATableKeepTheTableError) {
  OrvPfdOperand blank;
  const std::vector<unsigned char> bytes = orvPackedBytes(blank);
  // Starts with a valid table, to show that reading tags without one replaces it and does not
  // leave the old entries behind.
  OrvPfdOperand read(2, kTone);
  ASSERT_EQ(read.getError(), orvNoError);
  // Unpacking still returns 0: the missing table is reported by getError, not by this result.
  ASSERT_EQ(read.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  EXPECT_EQ(read.table.lutSize, 0);
  ASSERT_NE(read.getError(), orvNoError);
  EXPECT_EQ(read.getError()->getCode(), 105u);
}

}  // namespace orv_pfd_operand_test
