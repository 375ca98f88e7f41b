// The dye-fade operand: the results' defaults when made without a record,
// its dump, its copies and their failure, and its tag form read back into
// the pack reader's blank operand.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvDyefadeOperand.h"
#include "OrvDyefadeResults.h"
#include "failing_allocations.h"
#include "orvMakeBlankOperand.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"

namespace orv_dyefade_operand_test {

// Drops the first line of the error's text and keeps the rest with its function prefix. Text
// without a line break is returned whole, since npos + 1 is 0, and a null error reads as "no
// error".
std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  return description.substr(description.find('\n') + 1);
}

// Results whose every word differs from its neighbours' and from the
// defaults, the flags as given.
OrvDyefadeResults distinctResults(bool neutralPlusSat, bool resultFlag) {
  OrvDyefadeResults r;
  r.analysisHeight = 64;
  r.analysisWidth = -96;
  // Walks the float fields as one run from autoGoRedLo to scale, so these two must stay the first
  // and last of an unbroken block of floats. A float added between them is covered without a
  // change here, but one placed outside is not.
  float *const first = &r.autoGoRedLo;
  float *const last = &r.scale;
  // The values run 0.25, 1.75, 3.25 and so on. They are exact in binary, so equality can be
  // tested, and two swapped words are noticed.
  for (float *f = first; f <= last; ++f) *f = 0.25f + static_cast<float>(f - first) * 1.5f;
  r.bNeutralPlusSat = neutralPlusSat;
  r.resultFlag = resultFlag;
  return r;
}

void expectSameResults(const OrvDyefadeResults &a, const OrvDyefadeResults &b) {
  EXPECT_EQ(a.analysisHeight, b.analysisHeight);
  EXPECT_EQ(a.analysisWidth, b.analysisWidth);
  const float *const fa = &a.autoGoRedLo;
  const float *const fb = &b.autoGoRedLo;
  // The index in the message is raised by 2 to account for the two integer words, height and
  // width, ahead of the floats.
  for (std::ptrdiff_t i = 0; fa + i <= &a.scale; ++i) EXPECT_EQ(fa[i], fb[i]) << "float word " << i + 2;
  EXPECT_EQ(a.bNeutralPlusSat, b.bNeutralPlusSat);
  EXPECT_EQ(a.resultFlag, b.resultFlag);
}

OrvDyefadeResults resultsOf(const OrvOperand &operand) {
  // The cast to a reference throws std::bad_cast for an operand of another type, so a wrong blank
  // operand fails the test instead of being read as a dye-fade record.
  return OrvDyefadeResults::fromRecord(dynamic_cast<const OrvDyefadeOperand &>(operand).params);
}

TEST(OrvDyefadeOperand, MadeWithoutARecordHoldsTheResultsDefaults) {
  const OrvOperandPtr blank(orvMakeBlankOperand(OrvDyefadeOperand::kGroupCode));
  ASSERT_TRUE(blank);
  const OrvOperandPtr made(new OrvDyefadeOperand());
  // The pack reader's factory and the plain constructor must agree, because a tag missing from a
  // pack leaves the blank operand's value in place.
  for (const OrvOperandPtr &operand : {blank, made}) {
    EXPECT_EQ(operand->getName(), "dyefade");
    EXPECT_EQ(operand->getType(), 818);
    EXPECT_EQ(operand->getError(), orvNoError);
    const OrvDyefadeResults r = resultsOf(*operand);
    EXPECT_EQ(r.mxbModifierValue, 1.0f);
    EXPECT_TRUE(r.bNeutralPlusSat);
    EXPECT_TRUE(r.resultFlag);
    expectSameResults(r, OrvDyefadeResults());
  }
}

TEST(OrvDyefadeOperand, PrintsItsNameTypeAndResults) {
  OrvDyefadeResults r;
  r.analysisHeight = 64;
  r.analysisWidth = 96;
  r.autoGoGrnHi = 2.5f;
  r.neutralGamma = 0.75f;
  const OrvDyefadeRecord record = r.record();
  OrvDyefadeOperand filled(&record);
  std::ostringstream text;
  filled.print(text);
  std::ostringstream results;
  results << r;
  EXPECT_EQ(text.str(), "OrvDyefadeOperand:\n  name = dyefade\n  type = ORV_DYEFADE_OPERAND\n" + results.str() + "\n");
  EXPECT_NE(text.str().find("  autoGo grnHi = 2.5\n"), std::string::npos);
  EXPECT_NE(text.str().find("  neutral gamma = 0.75\n"), std::string::npos);
  // The operand prints its own fields and must not add the dump of its base class.
  EXPECT_EQ(text.str().find("Base OrvOperand"), std::string::npos);
  // A renamed operand prints its own name.
  filled.setName("faded");
  std::ostringstream renamed;
  filled.print(renamed);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(renamed.str().rfind("OrvDyefadeOperand:\n  name = faded\n", 0), 0u) << renamed.str();
}

TEST(OrvDyefadeOperand, CopiesItsRecordUnderItsOwnNameAndType) {
  const OrvDyefadeResults r = distinctResults(false, true);
  const OrvDyefadeRecord record = r.record();
  OrvDyefadeOperand operand(&record);
  // The name and type are changed to show that dup does not carry them over: the copy is again
  // dyefade with type 818, and just the record is taken from the source.
  operand.setName("renamed");
  operand.setType(5);
  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  const OrvOperandPtr held(copy);
  // The source is changed after the copy was made, so a copy that shared its record would show -1
  // in its first word.
  operand.params.words[0] = -1.0f;
  ASSERT_NE(held.get(), &operand);
  EXPECT_EQ(held->getName(), "dyefade");
  EXPECT_EQ(held->getType(), 818);
  EXPECT_EQ(held->getError(), orvNoError);
  expectSameResults(resultsOf(*held), r);

  // Makes an allocation of exactly this size fail. The size goes back to 0 straight after the
  // call, before the checks below allocate anything themselves.
  korvel::testing::failingAllocationSize = sizeof(OrvDyefadeOperand);
  OrvOperand *none = nullptr;
  const OrvErrorPtr error = operand.dup(none);
  korvel::testing::failingAllocationSize = 0;
  EXPECT_EQ(none, nullptr);
  ASSERT_NE(error, orvNoError);
  EXPECT_EQ(error->getCode(), 202u);
  EXPECT_EQ(messageOf(error), "Function: OrvDyefadeOperand::dup: Failed in 'new OrvDyefadeOperand'.");
  // The file name is a fixed text with backslashes, the same on every platform.
  EXPECT_STREQ(error->getFileName(), "src\\libDyefade.orvane\\OrvDyefadeOperand");
}

// Every result word and both flags, each flag set and cleared, come back
// through the tags into the pack reader's blank operand, whose defaults
// the tags replace; so do a name and type code of their own.
TEST(OrvDyefadeOperand, TagsRoundTripEveryResultAndBothFlags) {
  // The four combinations show that neither flag is stored in place of the other, and that a
  // cleared flag replaces the blank operand's default of true.
  for (const auto &[neutralPlusSat, resultFlag] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
    SCOPED_TRACE(std::to_string(neutralPlusSat) + std::to_string(resultFlag));
    const OrvDyefadeResults r = distinctResults(neutralPlusSat, resultFlag);
    const OrvDyefadeRecord record = r.record();
    OrvDyefadeOperand operand(&record);
    operand.setName("dyefade-b");
    operand.setType(4242);
    const std::vector<unsigned char> bytes = orvPackedBytes(operand);
    ASSERT_GE(bytes.size(), 4u);
    // The packed form starts with the group code as a 32-bit integer. A reader uses it to pick the
    // blank operand before it unpacks the rest.
    std::int32_t group = 0;
    std::memcpy(&group, bytes.data(), sizeof group);
    EXPECT_EQ(group, 938);
    const OrvOperandPtr back(orvMakeBlankOperand(938));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
    EXPECT_EQ(back->getName(), "dyefade-b");
    EXPECT_EQ(back->getType(), 4242);
    expectSameResults(resultsOf(*back), r);
    // Packing the operand that was read back must give identical bytes, which would also reveal a
    // field that the field by field comparison does not look at.
    EXPECT_EQ(orvPackedBytes(*back), bytes);
  }
}

}  // namespace orv_dyefade_operand_test
