// The belief-map sharpening operand: every field through its tag form, the
// group's own counting of beliefs and noise-table sizes, and the print.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "OrvBBASOperand.h"
#include "orvMakeBlankOperand.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_bbas_operand_test {

using Bytes = std::vector<unsigned char>;

std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Drops the first line of the message. Without a line break find gives npos, and adding 1 wraps
  // to 0, so the whole text is kept.
  return description.substr(description.find('\n') + 1);
}

IemTPlane<unsigned char> planeOf(std::int32_t rows, std::int32_t columns, unsigned char first) {
  IemTPlane<unsigned char> plane(rows, columns);
  for (std::int32_t row = 0; row < rows; ++row)
    for (std::int32_t column = 0; column < columns; ++column)
      plane.getRow(row)[column] = static_cast<unsigned char>(first + row * columns + column);
  return plane;
}

OrvNoiseTablePtr knots() {
  OrvNoiseTablePtr table(new OrvNoiseTable(2, 4));
  // Eight floats fill the 2 by 4 table exactly; the copy below relies on the two sizes agreeing.
  const float values[] = {0, 4095, 1.5f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f};
  std::memcpy(table->getValues(), values, sizeof values);
  return table;
}

TEST(OrvBBASOperand, EveryFieldComesBackThroughItsGroup) {
  // The changed fields cover text, float, boolean and 16-bit values, one or more of each kind the
  // tuning list uses. The floats are exact in binary, so they can be compared for equality.
  BBASParameters parameters;
  parameters.key = "sharp";
  parameters.noisyGain = 0.5f;
  // The default is true, so false can only come from the group.
  parameters.bBetterSNR = false;
  parameters.hpAttenuate = 12;
  parameters.minNoiseTableValue = 0.25f;
  // The two maps differ in shape, gain and samples, so a mix-up between beliefs would show.
  const std::vector<BBASSharpenBelief> beliefs{{planeOf(2, 3, 10), 1.5f}, {planeOf(1, 2, 200), 0.75f}};
  OrvBBASOperand operand(&parameters, knots(), beliefs, "debug", "frame", 3);
  const Bytes bytes = orvPackedBytes(operand);

  // The blank is made from the group code alone, the same number as kGroupCode, and the cast below
  // relies on that code giving an OrvBBASOperand.
  OrvOperandPtr blank(orvMakeBlankOperand(947));
  ASSERT_TRUE(blank);
  ASSERT_EQ(blank->unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  auto &back = static_cast<OrvBBASOperand &>(*blank);
  EXPECT_EQ(back.getName(), "BBAS");
  EXPECT_EQ(back.getType(), 822);
  EXPECT_EQ(back.parameters.key, "sharp");
  EXPECT_EQ(back.parameters.noisyGain, 0.5f);
  EXPECT_FALSE(back.parameters.bBetterSNR);
  EXPECT_EQ(back.parameters.hpAttenuate, 12);
  EXPECT_EQ(back.parameters.minNoiseTableValue, 0.25f);
  ASSERT_TRUE(back.noiseTable);
  EXPECT_EQ(back.noiseTable->getCodeCount(), 2);
  EXPECT_EQ(back.noiseTable->getBands(), 4);
  EXPECT_EQ(back.noiseTable->getValues()[7], 4.5f);
  ASSERT_EQ(back.beliefs.size(), 2u);
  EXPECT_EQ(back.beliefs[0].weight, 1.5f);
  EXPECT_EQ(back.beliefs[0].belief.getRows(), 2);
  EXPECT_EQ(back.beliefs[0].belief.getRow(1)[2], 15);
  // The second map starts at 200, so its second sample is 201.
  EXPECT_EQ(back.beliefs[1].belief.getRow(0)[1], 201);
  EXPECT_EQ(back.getDebugDir(), "debug");
  EXPECT_EQ(back.getDebugName(), "frame");
  EXPECT_EQ(back.getDebugLevel(), 3);
  // Packing the result again compares the whole group at once, including fields not checked one by
  // one above.
  EXPECT_EQ(orvPackedBytes(back), bytes);

  // A copy shares the noise table and the belief planes.
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  // Takes ownership of the raw pointer that dup hands out, so the copy is released when the test
  // ends.
  OrvOperandPtr held(copy);
  auto &twin = static_cast<OrvBBASOperand &>(*held);
  EXPECT_EQ(twin.noiseTable.get(), operand.noiseTable.get());
  EXPECT_EQ(twin.beliefs[0].belief.getBody(), beliefs[0].belief.getBody());
  EXPECT_EQ(orvPackedBytes(twin), bytes);

  // Without beliefs or a noise table the group reads back empty.
  OrvBBASOperand plain;
  const Bytes plainBytes = orvPackedBytes(plain);
  // Starts with two beliefs, so an empty list afterwards shows that reading cleared the old ones
  // and did not append to them.
  OrvBBASOperand plainBack(nullptr, knots(), beliefs);
  ASSERT_EQ(plainBack.unpackFromBytes(plainBytes.data(), static_cast<std::int32_t>(plainBytes.size())), 0);
  EXPECT_TRUE(plainBack.beliefs.empty());
}

// A hand-made group of the BBAS code, field by field.
struct CraftedGroup : OrvOperand {
  // Writes the group's content and returns its byte count. It must be set before packing, because
  // calling an empty std::function throws.
  std::function<std::int32_t(TagPacker &)> fields;
  OrvErrorPtr dup(OrvOperand *&) override { return orvNoError; }
  std::int32_t getType() const override { return 822; }
  void setType(std::int32_t) override {}
  std::string getName() const override { return "BBAS"; }
  void setName(std::string) override {}
  std::int32_t writeTags(TagPacker &packer, std::int32_t tag) override {
    // Uses the operand's group code so that OrvBBASOperand accepts the group as its own.
    TagEntry *group = beginGroup(packer, tag, 947);
    const std::int32_t sum = fields(packer);
    group->setByteCount(sum);
    return sum;
  }
  // This type is only written in these tests; the reading is done by a real OrvBBASOperand.
  std::int32_t extractTags(TagPacker &) override { return -1; }

  // Packs a 1 by 2 map with the same value in both samples. Without withGain, tag 141 is left out
  // and the gain argument is ignored.
  static std::int32_t belief(TagPacker &packer, bool withGain, float gain, unsigned char value) {
    const unsigned char samples[] = {value, value};
    return (withGain ? exchangeFloat(packer, 141, gain) : 0) + exchangeLong(packer, 142, 1) +
           exchangeLong(packer, 143, 2) + putArray(packer, 144, samples, 2, 11);
  }
  static std::int32_t count(TagPacker &packer, std::int32_t beliefs) { return exchangeLong(packer, 140, beliefs); }
  static std::int32_t mismatchedBelief(TagPacker &packer) {
    // Three bytes against an announced 1 by 2, which calls for two.
    const unsigned char samples[] = {1, 2, 3};
    return count(packer, 1) + exchangeLong(packer, 142, 1) + exchangeLong(packer, 143, 2) +
           putArray(packer, 144, samples, 3, 11);
  }
  static std::int32_t noiseFirst(TagPacker &packer) {
    // Four floats make 16 bytes, which agrees with 1 row of 4 columns, so the sizes themselves
    // give no cause for refusal.
    const float values[] = {1, 2, 3, 4};
    return putArray(packer, 132, values, 16, 11) + exchangeShort(packer, 130, 1) + exchangeShort(packer, 131, 4);
  }
};

// Returns the result of the read; what was read and the error, if any, are left in the operand for
// the caller to inspect.
std::int32_t readBack(CraftedGroup &crafted, OrvBBASOperand &operand) {
  const Bytes bytes = orvPackedBytes(crafted);
  return operand.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

TEST(OrvBBASOperand, TheGroupsOwnCountsDecideTheRead) {
  // Two beliefs announced, one carried: the one is read and the read fails.
  CraftedGroup short_;
  short_.fields = [](TagPacker &packer) {
    return CraftedGroup::count(packer, 2) + CraftedGroup::belief(packer, true, 2.0f, 9);
  };
  OrvBBASOperand operand;
  EXPECT_EQ(readBack(short_, operand), -1);
  EXPECT_EQ(operand.beliefs.size(), 1u);
  // The count mismatch shows only in the return value, so the status must still be clear.
  EXPECT_TRUE(operand.getError() == orvNoError);

  // A second belief without its gain takes the first one's.
  CraftedGroup reused;
  reused.fields = [](TagPacker &packer) {
    return CraftedGroup::count(packer, 2) + CraftedGroup::belief(packer, true, 3.0f, 1) +
           CraftedGroup::belief(packer, false, 0, 2);
  };
  OrvBBASOperand twice;
  ASSERT_EQ(readBack(reused, twice), 0);
  ASSERT_EQ(twice.beliefs.size(), 2u);
  // The reader keeps the last gain it saw, here 3, until another tag 141 replaces it.
  EXPECT_EQ(twice.beliefs[1].weight, 3.0f);
  EXPECT_EQ(twice.beliefs[1].belief.getRow(0)[1], 2);

  // Noise values before their sizes.
  CraftedGroup early;
  early.fields = CraftedGroup::noiseFirst;
  OrvBBASOperand noisy;
  EXPECT_EQ(readBack(early, noisy), -1);
  // The text and the code below pin the refusal made for missing sizes, telling it apart from the
  // size mismatch, which has code 105.
  EXPECT_EQ(messageOf(noisy.getError()),
            "Function: OrvBBASOperand::extractTags: Rows or Columns for noise table not read back from tagio file");
  EXPECT_EQ(noisy.getError()->getCode(), 202u);
  EXPECT_STREQ(noisy.getError()->getFileName(), "src\\libBBAS.orvane\\OrvBBASOperand");

  // A belief map whose bytes do not match its size is refused.
  CraftedGroup mismatched;
  mismatched.fields = CraftedGroup::mismatchedBelief;
  OrvBBASOperand refused;
  EXPECT_EQ(readBack(mismatched, refused), -1);
  // The size check comes before the belief is appended, so nothing of the bad map is kept.
  EXPECT_TRUE(refused.beliefs.empty());
}

TEST(OrvBBASOperand, PrintsItsTuningAndNoiseTable) {
  std::ostringstream text;
  OrvBBASOperand().print(text);
  const std::string printed = text.str();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // print begins with the text.
  EXPECT_EQ(printed.rfind("OrvBBASOperand:\n  name = BBAS\n  type = TAGIO_BBAS_OPERAND\n#BBASsParameters:\n"
                          "\tKEY = BBAS-default\n\tVERSION = 02-02-2004\n\tBACKGROUND_GAIN = 1\n",
                          0),
            0u);
  EXPECT_NE(printed.find("\tBETTER_SNR = 1\n"), std::string::npos);
  EXPECT_NE(printed.find("\tCORE = 16\n"), std::string::npos);
  // Spans the end of the tuning and the line after it, so a missing or doubled line break between
  // them would fail.
  EXPECT_NE(printed.find("\tMIN_NOISE_TABLE_VALUE = 0\n\tNOISE_BLUR = 5\nnoise table = NULL\n"), std::string::npos);

  std::ostringstream withTable;
  OrvBBASOperand(nullptr, knots()).print(withTable);
  // The table's own heading must follow on the same line as the label.
  EXPECT_NE(withTable.str().find("\tNOISE_BLUR = 5\nnoise table = OrvNoiseTable:\n"), std::string::npos);
}

}  // namespace orv_bbas_operand_test
