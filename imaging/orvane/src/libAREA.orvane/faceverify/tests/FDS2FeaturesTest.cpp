/*
 * Checks the two steps from a patch to its codes: computeFeatures fills 2730 band values, an H and
 * a V band for each of six levels, and quantize compares the verifier's own features with the
 * threshold table to give codes 0, 1 or 2. The fixture's cases share one verifier, and those that
 * quantize write into its features and codes, so a case must fill the entries it reads. The last
 * test looks at the threshold table alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FDDesignedData.h"
#include "fdS2Thresholds.h"

namespace {

// Start of the H band of levels 1 to 6 in the 64 x 64 layout; V follows H.
constexpr std::int32_t kHStart[7] = {0, 0, 2048, 2560, 2688, 2720, 2728};

// The parameter is a plain function pointer, so a lambda passed here must capture nothing.
IemTPlane<short> planeOf(std::int32_t rows, std::int32_t columns, short (*value)(std::int32_t, std::int32_t)) {
  IemTPlane<short> plane(rows, columns);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) plane.getRow(r)[c] = value(r, c);
  return plane;
}


}  // namespace

// The designed data is built once and freed after the last case, so whatever one case leaves in
// the verifier is still there for the next.
class FDS2Features : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { designed = new FDDesignedData; }
  static void TearDownTestSuite() {
    delete designed;
    designed = nullptr;
  }
  static FDS2Verifier &verifier() { return designed->verifier(); }
  static FDDesignedData *designed;
};

FDDesignedData *FDS2Features::designed = nullptr;


// A pattern alternating with period 2^l along columns (or rows) has detail
// only in the H (or V) band of level l; everything else stays zero.
TEST_F(FDS2Features, EachLevelsDetailLandsAtItsOffset) {
  for (std::int32_t level = 1; level <= 6; ++level)
    for (bool vertical : {false, true}) {
      // At level 3 the shift by 2 makes columns 0 to 3 zero and columns 4 to 7 64, which is a
      // period of 8.
      IemTPlane<short> patch(64, 64);
      for (std::int32_t r = 0; r < 64; ++r)
        for (std::int32_t c = 0; c < 64; ++c)
          patch.getRow(r)[c] = static_cast<short>((((vertical ? r : c) >> (level - 1)) & 1) * 64);
      // No expected value equals the fill of -7, so an entry that is not written shows up.
      std::vector<float> features(2731, -7.0f);
      std::int32_t count = 0;
      verifier().computeFeatures(patch, features, count);
      EXPECT_EQ(count, 2731);
      EXPECT_EQ(features[2730], -7.0f) << "the last entry is never written";
      // Level 2 has 16 x 16 = 256 entries in a band: H fills 2048 to 2303 and V 2304 to 2559.
      const std::int32_t size = (64 >> level) * (64 >> level);
      const std::int32_t begin = kHStart[level] + (vertical ? size : 0);
      for (std::int32_t i = 0; i < 2730; ++i) {
        const bool inBand = i >= begin && i < begin + size;
        if (inBand)
          ASSERT_GT(std::fabs(features[i]), 1.0f) << "level " << level << " entry " << i;
        else
          ASSERT_LT(std::fabs(features[i]), 1e-3f) << "level " << level << " entry " << i;
      }
    }
}

TEST_F(FDS2Features, FiftySixSquarePatchIsMirroredWithoutRepeatingTheEdge) {
  auto value = [](std::int32_t r, std::int32_t c) { return static_cast<short>((r * 37 + c * c * 3) % 251 - 120); };
  IemTPlane<short> patch(56, 56);
  IemTPlane<short> padded(64, 64);
  for (std::int32_t r = 0; r < 64; ++r)
    for (std::int32_t c = 0; c < 64; ++c) {
      // Row 56 takes row 54 and row 63 takes row 47, so row 55, the edge, occurs once.
      const std::int32_t sr = r < 56 ? r : 110 - r;
      const std::int32_t sc = c < 56 ? c : 110 - c;
      padded.getRow(r)[c] = value(sr, sc);
      if (r < 56 && c < 56) patch.getRow(r)[c] = value(r, c);
    }
  std::vector<float> fromPatch(2731), fromPadded(2731);
  std::int32_t count = 0;
  verifier().computeFeatures(patch, fromPatch, count);
  EXPECT_EQ(count, 2731);
  verifier().computeFeatures(padded, fromPadded, count);
  // Both runs do the same arithmetic on the same 64 x 64 values, so exact equality holds. Entry
  // 2730 is left out because it is not written.
  for (std::int32_t i = 0; i < 2730; ++i) ASSERT_EQ(fromPatch[i], fromPadded[i]) << i;
}

TEST_F(FDS2Features, ConstantPatchCodesOneExceptTheLevelFourInnerCodes) {
  verifier().computeFeatures(planeOf(56, 56, [](std::int32_t, std::int32_t) { return short{90}; }),
                             verifier().features, verifier().featureCount);
  verifier().quantize();
  for (std::int32_t s = 0; s < 5; ++s)
    for (std::int32_t p = 0; p < 2720; ++p) {
      // Each gain step has two runs of 2720 codes, inner first and then outer. 2720 is where level
      // 5 starts, so levels 5 and 6 get no codes, and positions from 2688 on are the 32 entries of
      // level 4.
      const std::uint8_t innerCode = verifier().codes[2 * s * 2720 + p];
      const std::uint8_t outerCode = verifier().codes[(2 * s + 1) * 2720 + p];
      ASSERT_EQ(innerCode, p >= 2688 ? 0 : 1) << s << " " << p;
      ASSERT_EQ(outerCode, 1) << s << " " << p;
    }
}

TEST_F(FDS2Features, ThresholdsTakeTheHigherCode) {
  std::vector<float> &f = verifier().features;
  // Level 2 V (band 3) under gain step 3: outer low, inner low, inner high,
  // outer high, and just below the inner high.
  const std::array<float, 4> &t = kFDS2Thresholds[3][3];
  // The first V entry of level 2: its H band starts at 2048 and has 256 entries.
  const std::int32_t p = 2304;
  const float values[5] = {t[0], t[1], t[2], t[3], std::nextafter(t[2], -1000.0f)};
  // A value equal to a threshold counts as above it: t[1] gives inner code 1 and t[2] gives 2,
  // while the next float below t[2] still gives 1. The outer codes change only at t[0] and t[3].
  const std::uint8_t inner[5] = {0, 1, 2, 2, 1};
  const std::uint8_t outer[5] = {1, 1, 1, 2, 1};
  for (int i = 0; i < 5; ++i) {
    f[p] = values[i];
    verifier().quantize();
    EXPECT_EQ(verifier().codes[6 * 2720 + p], inner[i]) << i;
    EXPECT_EQ(verifier().codes[7 * 2720 + p], outer[i]) << i;
  }
}

TEST(FDS2Thresholds, LaterStepsDivideTheFirstByTheGainStepAfterStep) {
  // Step 1 is step 0 over 1.4142, steps 2, 3 and 4 halve steps 0, 1 and 2
  // exactly.
  for (std::int32_t b = 0; b < 8; ++b)
    for (std::int32_t t = 0; t < 4; ++t) {
      const float first = kFDS2Thresholds[0][b][t];
      EXPECT_NEAR(kFDS2Thresholds[1][b][t], first / 1.4142, std::fabs(first) * 1e-6) << b << " " << t;
      // Halving a float of this size is exact, so equality can be asked for; the division by
      // 1.4142 above rounds and needs a tolerance.
      for (std::int32_t s = 2; s < 5; ++s) EXPECT_EQ(kFDS2Thresholds[s][b][t], kFDS2Thresholds[s - 2][b][t] / 2.0f);
    }
  // Two entries kept as trained, not as the quotient rounds.
  EXPECT_EQ(kFDS2Thresholds[1][0][0], -4.1111584f);
  // By the halving rule, step 1 holds exactly twice this value in the same place, so the two
  // entries can only change together.
  EXPECT_EQ(kFDS2Thresholds[3][7][3], 68.02397f);
}
