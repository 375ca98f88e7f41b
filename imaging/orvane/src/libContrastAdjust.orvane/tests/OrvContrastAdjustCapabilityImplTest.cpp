// The contrast adjustment of one scene: the parameter check's texts, the
// user slopes and their steps, the adjustment tables of the slope and point
// modes, how they meet the input table, and the exported pack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContrastSlopeCases.h"
#include "OrvContrastAdjustCapabilityImpl.h"
#include "OrvLut.h"
#include "OrvMatrix.h"

namespace orv_contrast_adjust_impl_test {

using namespace contrast_slope_cases;

// Gives an empty text for a null handle, so a check may print it without first asking whether
// there was an error.
std::string messageOf(const OrvErrorPtr &error) { return error.isNull() ? "" : error->getMessage(); }

// The error's own message line (the description ends with it).
bool says(const OrvErrorPtr &error, std::uint32_t code, const std::string &text) {
  // Compares the end of the description with the text. The size test must come before the
  // comparison: the difference of the two sizes is unsigned and would wrap for a message shorter
  // than the text, and compare would then throw. A null handle never matches, whatever the text.
  const std::string message = messageOf(error);
  return !error.isNull() && error->getCode() == code && message.size() >= text.size() &&
         message.compare(message.size() - text.size(), text.size(), text) == 0;
}

// Every case starts from a fresh default record, so the outcome depends on the fields its setup
// changes. The constructor runs the check and keeps the answer, which getError reads back.
TEST(OrvContrastAdjustCapabilityImpl, CheckRefusesRecordsWithTheirTexts) {
  struct Case {
    const char *what;
    void (*setup)(OrvContrastAdjustParams &);
    const char *text;  // null: accepted
  };
  // The limits are tried one step outside: 4096 is one past the last index and one above the
  // greatest value, 4095. The case of the low slope also sets a high slope beyond its maximum of
  // 10, and the expected text names the low one, which fixes the order of the two checks. Numbers
  // in the slope texts carry six decimals.
  const Case cases[] = {
      {"defaults", [](OrvContrastAdjustParams &) {}, nullptr},
      {"one point", [](OrvContrastAdjustParams &p) { p.userInputMode = COMBINE_WITH_POINT, p.points = {{1, 1}}; },
       "Need two points to compute LUT in _WITH_POINT mode."},
      {"points going back",
       [](OrvContrastAdjustParams &p) { p.userInputMode = OVERRIDE_WITH_POINT, p.points = {{200, 5}, {100, 9}}; },
       "Invalid point: (100, 9)."},
      {"point above the maximum",
       [](OrvContrastAdjustParams &p) { p.userInputMode = COMBINE_WITH_POINT, p.points = {{0, 0}, {10, 4096}}; },
       "Invalid point: (10, 4096)."},
      {"points ignore the midpoint",
       [](OrvContrastAdjustParams &p) {
         // The points are valid and the midpoint is negative, so acceptance shows that this mode
         // does not look at the midpoint.
         p.userInputMode = COMBINE_WITH_POINT, p.points = {{0, 0}, {4095, 4095}}, p.midpoint = {-1, -1};
       },
       nullptr},
      {"midpoint past the table", [](OrvContrastAdjustParams &p) { p.midpoint = {4096, 10}; },
       "Invalid midpoint: (4096, 10)."},
      {"low slope too small", [](OrvContrastAdjustParams &p) { p.lowInitialSlope = 0.05f, p.highInitialSlope = 20.0f; },
       "The lowInitialSlope value(0.050000) is less than the minimum allowed value(0.100000)."},
      {"high slope too small", [](OrvContrastAdjustParams &p) { p.highInitialSlope = 0.0f; },
       "The highInitialSlope value(0.000000) is less than the minimum allowed value(0.100000)."},
      {"high slope too large", [](OrvContrastAdjustParams &p) { p.highInitialSlope = 11.0f; },
       "The highInitialSlope value(11.000000) is greater than the maximum allowed value(10.000000)."},
      {"slopes ignored in the point modes",
       [](OrvContrastAdjustParams &p) {
         // A low slope of 0 is under the minimum of 0.1, yet the record passes because the point
         // modes draw from the points.
         p.userInputMode = OVERRIDE_WITH_POINT, p.points = {{0, 0}, {9, 9}}, p.lowInitialSlope = 0.0f;
       },
       nullptr},
  };
  for (const Case &c : cases) {
    OrvContrastAdjustParams params;
    c.setup(params);
    // The implementation is made even for a refused record; the refusal shows in getError, not as
    // an exception.
    const OrvContrastAdjustCapabilityImpl impl(params);
    if (c.text == nullptr) {
      EXPECT_TRUE(impl.getError().isNull()) << c.what << ": " << messageOf(impl.getError());
    } else {
      EXPECT_TRUE(says(impl.getError(), 105, c.text)) << c.what << ": " << messageOf(impl.getError());
    }
  }
}

// The same input goes through twice, first with the constraint off and then with it on. With it
// off the output has to equal the input entry for entry, and neither intermediate table is there,
// since this mode builds no adjustment and the call asks to keep nothing.
TEST(OrvContrastAdjustCapabilityImpl, ModeZeroCopiesOrConstrainsTheInput) {
  const std::vector<std::int16_t> in = tableOf(flatAbove);
  OrvContrastAdjustParams params;
  params.userInputMode = NO_USER_INPUT;
  OrvContrastAdjustCapabilityImpl plain(params);
  ASSERT_TRUE(plain.analyze(OrvScenePtr(), false, plain.m_params, 0, 2, in.data()).isNull());
  OrvContrastAdjustResults r;
  plain.getResults(r);
  ASSERT_NE(r.OutToneLut, nullptr);
  EXPECT_EQ(std::vector<std::int16_t>(r.OutToneLut, r.OutToneLut + kEntries), in);
  EXPECT_EQ(r.CAdjLut, nullptr);
  EXPECT_EQ(r.InToneLut, nullptr);

  params.bConstrainSlope = true;
  OrvContrastAdjustCapabilityImpl constrained(params);
  ASSERT_TRUE(constrained.analyze(OrvScenePtr(), true, constrained.m_params, 0, 2, in.data()).isNull());
  std::vector<std::int16_t> want(kEntries);
  OrvErrorPtr error;
  // A separate implementation makes the expected table by calling the constraint directly. Its
  // column choice 0 and aggressiveness 2 have to be those given to analyze above, otherwise the
  // two tables may differ for that reason alone.
  OrvContrastAdjustCapabilityImpl(params).constrainSlope(error, 0, 2, in.data(), want.data());
  constrained.getResults(r);
  EXPECT_EQ(std::vector<std::int16_t>(r.OutToneLut, r.OutToneLut + kEntries), want);
  // The input does not rise at all between 2010 and 2409, which is less than the least slope
  // allowed above the anchor, so that limit must be reported as reached.
  EXPECT_TRUE(r.bWasUpperMinLimitReached);
  ASSERT_NE(r.InToneLut, nullptr);  // kept: keepIntermediate
  EXPECT_EQ(std::vector<std::int16_t>(r.InToneLut, r.InToneLut + kEntries), in);
  EXPECT_EQ(r.lutSize, kEntries);
}

// Both slopes are 1 and the line passes through the midpoint at 1550, so the adjustment table is
// the identity and looking the input up in it gives the input back.
TEST(OrvContrastAdjustCapabilityImpl, DefaultSlopeModeLeavesTheInput) {
  const std::vector<std::int16_t> in = tableOf(wavy);
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  ASSERT_TRUE(impl.analyze(OrvScenePtr(), true, impl.m_params, 0, 0, in.data()).isNull());
  // The curve starts at -11 for entry 0, which exercises the lower bound of the lookup. It stays
  // below 4095 at the top, so the upper bound plays no part here.
  for (std::int32_t k = 0; k < kEntries; ++k) {
    ASSERT_EQ(impl.m_results.CAdjLut[k], k) << k;
    // Values below 0 index the adjustment table's first entry.
    ASSERT_EQ(impl.m_results.OutToneLut[k], in[k] < 0 ? 0 : in[k]) << k;
  }
}

TEST(OrvContrastAdjustCapabilityImpl, ThreeStepsUpSteepenBothSlopes) {
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(impl.changeContrast(0, 0).isNull());
  // The sum repeats the implementation's three additions in float. Adding 0.3f once could round
  // differently, and the comparisons below are exact.
  const float expected = 1.0f + 0.1f + 0.1f + 0.1f;
  EXPECT_EQ(impl.m_results.lowSlope, expected);
  EXPECT_EQ(impl.m_results.highSlope, expected);
  EXPECT_EQ(expected, 1.3000001f);
  const std::vector<std::int16_t> in = tableOf(identity);
  // Handing back the implementation's own record does not undo the steps: slopes that were stepped
  // survive the setting of a record.
  ASSERT_TRUE(impl.analyze(OrvScenePtr(), true, impl.m_params, 0, 0, in.data()).isNull());
  const std::int16_t *adjustment = impl.m_results.CAdjLut;
  // Each entry is 1550 + 1.3 * (k - 1550), rounded to the nearest whole number and held to
  // 0..4095. Entry 359 gives 1550 - 1548.3 = 1.7, so 2; entry 357 gives -0.9, so 0; entry 3508
  // gives 4095.4, so 4095; and entry 4095 would give 4858.5, which is cut to 4095.
  EXPECT_EQ(adjustment[1550], 1550);
  EXPECT_EQ(adjustment[1549], 1549);  // 1548.7
  EXPECT_EQ(adjustment[1551], 1551);  // 1551.3
  EXPECT_EQ(adjustment[359], 2);      // 1.7
  EXPECT_EQ(adjustment[358], 0);      // 0.4
  EXPECT_EQ(adjustment[357], 0);
  EXPECT_EQ(adjustment[0], 0);
  EXPECT_EQ(adjustment[3507], 4094);  // 4094.1
  EXPECT_EQ(adjustment[3508], 4095);
  EXPECT_EQ(adjustment[4095], 4095);
  // The identity input takes the adjustment table itself.
  EXPECT_EQ(std::vector<std::int16_t>(impl.m_results.OutToneLut, impl.m_results.OutToneLut + kEntries),
            std::vector<std::int16_t>(adjustment, adjustment + kEntries));
}

TEST(OrvContrastAdjustCapabilityImpl, StepsStayWithinTheirLimitsAndOnlyInTheSlopeModes) {
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  // The first argument is the direction, 0 up and 1 down; the second is the part, 0 both slopes, 1
  // the low one, 2 the high one. Twenty steps of 0.1 down from 1 would end at -1 and two hundred
  // up at 21, so both runs must stop at their limits, and exactly on them.
  for (int i = 0; i < 20; ++i) impl.changeContrast(1, 1);
  for (int i = 0; i < 200; ++i) impl.changeContrast(0, 2);
  EXPECT_EQ(impl.m_results.lowSlope, 0.1f);
  EXPECT_EQ(impl.m_results.highSlope, 10.0f);
  // A reset returns to the record's initial slopes, not to the slopes before the last step.
  ASSERT_TRUE(impl.resetContrast().isNull());
  EXPECT_EQ(impl.m_results.lowSlope, 1.0f);
  EXPECT_EQ(impl.m_results.highSlope, 1.0f);
  // Arguments are refused with code 105, the code of a bad record, while a wrong mode below gives
  // code 1.
  EXPECT_TRUE(says(impl.changeContrast(3, 0), 105, "Value of what parameter is illegal."));
  EXPECT_TRUE(says(impl.changeContrast(0, 3), 105, "Value of range parameter is illegal."));
  for (std::int32_t mode : {NO_USER_INPUT, COMBINE_WITH_POINT, OVERRIDE_WITH_POINT}) {
    OrvContrastAdjustParams params;
    params.userInputMode = mode;
    // The point modes need at least two valid points. With these the record passes its check, and
    // the refusal comes from the mode.
    params.points = {{0, 0}, {4095, 4095}};
    OrvContrastAdjustCapabilityImpl other(params);
    EXPECT_TRUE(says(other.changeContrast(0, 0), 1, "User input mode must be _WITH_SLOPE.")) << mode;
    EXPECT_TRUE(says(other.resetContrast(), 1, "User input mode must be _WITH_SLOPE.")) << mode;
    // A refused step must leave the slope where it was.
    EXPECT_EQ(other.m_results.lowSlope, 1.0f) << mode;
  }
}

// A new record sets the slopes as long as the user has not stepped them; after a step the user's
// slopes take precedence over the record's.
TEST(OrvContrastAdjustCapabilityImpl, SetParamsKeepsSteppedSlopesAndRefusesBadRecords) {
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  OrvContrastAdjustParams steeper;
  steeper.lowInitialSlope = 2.0f;
  steeper.highInitialSlope = 3.0f;
  ASSERT_TRUE(impl.setParams(steeper).isNull());
  EXPECT_EQ(impl.m_results.lowSlope, 2.0f);  // not stepped: follows the record
  EXPECT_EQ(impl.m_results.highSlope, 3.0f);
  // Raises the low slope alone, from 2.0 to 2.1. The next record asks for 1.0 on both sides, and
  // both are kept: a step on one slope holds the other too.
  impl.changeContrast(0, 1);
  OrvContrastAdjustParams other;
  ASSERT_TRUE(impl.setParams(other).isNull());
  EXPECT_EQ(impl.m_results.lowSlope, 2.1f);  // stepped: kept
  EXPECT_EQ(impl.m_results.highSlope, 3.0f);
  OrvContrastAdjustParams bad;
  bad.midpoint = {-3, 0};
  // This change would be acceptable by itself. It is there to show that a refused record is
  // dropped as a whole and not taken over in part.
  bad.csUpperIndex = 100;
  EXPECT_TRUE(says(impl.setParams(bad), 105, "Invalid midpoint: (-3, 0)."));
  EXPECT_EQ(impl.m_params.csUpperIndex, 3999);
  EXPECT_EQ(impl.m_params.midpoint.index, 1550);
  // The analysis goes on with the old record when the new one is refused.
  const std::vector<std::int16_t> in = tableOf(identity);
  EXPECT_TRUE(impl.analyze(OrvScenePtr(), false, bad, 0, 0, in.data()).isNull());
  EXPECT_EQ(impl.m_params.midpoint.index, 1550);
}

TEST(OrvContrastAdjustCapabilityImpl, PointModesDrawSegmentsBetweenThePoints) {
  // The two points leave both ends of the table uncovered. Entries before index 100 and after
  // index 3000 are 0; they do not continue the nearest point's value.
  OrvContrastAdjustParams params;
  params.userInputMode = OVERRIDE_WITH_POINT;
  params.points = {{100, 0}, {3000, 4095}};
  OrvContrastAdjustCapabilityImpl impl(params);
  // Override modes need no input table.
  ASSERT_TRUE(impl.analyze(OrvScenePtr(), true, impl.m_params, 0, 0, nullptr).isNull());
  const std::int16_t *out = impl.m_results.OutToneLut;
  ASSERT_NE(out, nullptr);
  for (std::int32_t k = 0; k <= 100; ++k) ASSERT_EQ(out[k], 0) << k;
  for (std::int32_t k = 3001; k < kEntries; ++k) ASSERT_EQ(out[k], 0) << k;
  for (std::int32_t k = 101; k <= 3000; ++k) ASSERT_GE(out[k], out[k - 1]) << k;
  EXPECT_EQ(out[3000], 4095);
  // The slope is a 32-bit float (a hair below 4095 / 2900), added in
  // double: 1450 steps give 2047.49999…, rounded to 2047.
  const double slope = 4095.0f / 2900.0f;
  EXPECT_LT(slope, 4095.0 / 2900.0);
  // Entry 1550 lies 1450 steps after the first point. The cast drops the fraction, so adding 0.5
  // first rounds to the nearest whole number.
  EXPECT_EQ(out[1550], static_cast<std::int16_t>(1450 * slope + 0.5));
  EXPECT_EQ(out[1550], 2047);
  // With no input to look up, the output is the adjustment table itself.
  EXPECT_EQ(std::vector<std::int16_t>(out, out + kEntries),
            std::vector<std::int16_t>(impl.m_results.CAdjLut, impl.m_results.CAdjLut + kEntries));

  // Combined: the input's values index the segments; a falling segment
  // and a flat one.
  params.userInputMode = COMBINE_WITH_POINT;
  // The first segment falls by 3 an entry, so entry 500 gives 4000 - 1500 = 2500. The second stays
  // at 1000 up to index 2000, and the last comes down to 0 at 4095. The identity input lets the
  // results be read directly as these segments.
  params.points = {{0, 4000}, {1000, 1000}, {2000, 1000}, {4095, 0}};
  OrvContrastAdjustCapabilityImpl combined(params);
  const std::vector<std::int16_t> in = tableOf(identity);
  ASSERT_TRUE(combined.analyze(OrvScenePtr(), false, combined.m_params, 0, 0, in.data()).isNull());
  const std::int16_t *result = combined.m_results.OutToneLut;
  EXPECT_EQ(result[0], 4000);
  EXPECT_EQ(result[500], 2500);
  EXPECT_EQ(result[1500], 1000);
  EXPECT_EQ(result[2000], 1000);
  EXPECT_EQ(result[4095], 0);
  // Absent because this call did not ask to keep the intermediate tables; the override call above
  // did.
  EXPECT_EQ(combined.m_results.CAdjLut, nullptr);
}

TEST(OrvContrastAdjustCapabilityImpl, NoInputNoTablesAndExportNeedsAnAnalysis) {
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  // A missing input in the slope mode is no error, but it yields no output table.
  EXPECT_TRUE(impl.analyze(OrvScenePtr(), true, impl.m_params, 0, 0, nullptr).isNull());
  EXPECT_EQ(impl.m_results.OutToneLut, nullptr);
  OrvCapabilityParameterPackPtr pack;
  // The call above returned without an error, yet export still refuses: what counts is that there
  // is an output table. The pack handle stays null.
  EXPECT_TRUE(says(impl.exportPack(pack), 1, "ContrastAdjust analysis has not been performed."));
  EXPECT_TRUE(pack.isNull());
  // Without a scene the automatic form cannot select its file.
  const std::vector<std::int16_t> in = tableOf(identity);
  EXPECT_TRUE(says(impl.analyze(OrvScenePtr(), false, 0, 0, in.data()), 1, "Can't get scene context."));
}

TEST(OrvContrastAdjustCapabilityImpl, ExportHoldsTheMatricesAndTheTableTwice) {
  OrvContrastAdjustParams params;
  params.userInputMode = NO_USER_INPUT;
  OrvContrastAdjustCapabilityImpl impl(params);
  const std::vector<std::int16_t> in = tableOf(wavy);
  ASSERT_TRUE(impl.analyze(OrvScenePtr(), false, impl.m_params, 0, 0, in.data()).isNull());
  // The second round must find the same contents, which shows that an export leaves the analysis
  // results in place for the next one.
  for (int round = 0; round < 2; ++round) {
    OrvCapabilityParameterPackPtr pack;
    ASSERT_TRUE(impl.exportPack(pack).isNull());
    ASSERT_FALSE(pack.isNull());
    EXPECT_EQ(pack->getName(), "contrast");
    ASSERT_EQ(pack->getNumberOfOperands(), 3);
    OrvOperandPtr operand;
    pack->getNthOperand(0, operand);
    // Operands come out under their base type, and the cast gives null if the type is another. The
    // pointer does not own its object, so every check through it is made before the operand handle
    // is filled again.
    const auto *forward = dynamic_cast<const OrvMatrix<double> *>(operand.get());
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->getName(), "contrastFwdMat");
    // The comparison is exact: the stored value must be the double nearest to one third, not a
    // shortened decimal.
    EXPECT_EQ(forward->data[0], 1.0 / 3.0);
    EXPECT_EQ(forward->data[3], -0.25);
    EXPECT_EQ(forward->data[8], 0.5);
    pack->getNthOperand(1, operand);
    const auto *table = dynamic_cast<const OrvLut<std::int16_t> *>(operand.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getName(), "contrastLut");
    EXPECT_EQ(table->rows, kEntries);
    EXPECT_EQ(table->auxWord, 0);
    // This mode copies the input as it is, so the curve's negative entries near 0 are exported
    // too, unlike in the slope mode, where they become 0.
    EXPECT_EQ(std::vector<std::int16_t>(table->data.get(), table->data.get() + kEntries), in);
    pack->getNthOperand(2, operand);
    const auto *inverse = dynamic_cast<const OrvMatrix<double> *>(operand.get());
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(inverse->getName(), "contrastInvMat");
    EXPECT_EQ(inverse->data[1], -2.0 / 3.0);
    EXPECT_EQ(inverse->data[4], 4.0 / 3.0);
    EXPECT_EQ(inverse->data[8], 1.0);
  }
}

}  // namespace orv_contrast_adjust_impl_test
