#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "FDDesignedData.h"

namespace {

// Samples per attribute: sample rows times sample columns of its grid.
constexpr std::int32_t kSamples[17] = {12, 12, 63, 63, 300, 300, 4, 20, 80, 336, 12, 63, 300, 12, 63, 300, 374};

// Band starts and widths of levels 1 to 4 in the code planes.
std::int32_t bandAt(std::int32_t level, bool vertical, std::int32_t i, std::int32_t j) {
  const std::int32_t hStarts[5] = {0, 0, 2048, 2560, 2688};
  const std::int32_t width = 64 >> level;
  return hStarts[level] + (vertical ? width * width : 0) + i * width + j;
}

void setInner(FDS2Verifier &v, std::int32_t s, std::int32_t at, std::uint8_t code) { v.codes[2 * s * 2720 + at] = code; }
void setOuter(FDS2Verifier &v, std::int32_t s, std::int32_t at, std::uint8_t code) {
  v.codes[(2 * s + 1) * 2720 + at] = code;
}

double attributeScore(FDS2Verifier &v, std::int32_t a) {
  if (a <= 5) return v.scoreBandAttribute(a);
  if (a <= 9) return v.scoreOrientationPairAttribute(a);
  if (a <= 15) return v.scoreLevelPairAttribute(a);
  return v.scoreAllBandsAttribute(a);
}

// Pattern 1411: digits d0..d7 = 1, 2, 0, 1, 2, 2, 1, 0.
constexpr std::uint8_t kDigits[8] = {1, 2, 0, 1, 2, 2, 1, 0};
constexpr std::int32_t kPattern = 1 + 3 * 2 + 9 * 0 + 27 * 1 + 81 * 2 + 243 * 2 + 729 * 1 + 2187 * 0;

// The pair recipe's eight codes under step 2: band A at (i, j) and band B
// at (i2, j2).
void setPairDigits(FDS2Verifier &w, std::int32_t levelA, bool verticalA, std::int32_t i, std::int32_t j,
                   std::int32_t levelB, bool verticalB, std::int32_t i2, std::int32_t j2) {
  const auto a = [&](std::int32_t r, std::int32_t c) { return bandAt(levelA, verticalA, r, c); };
  const auto b = [&](std::int32_t r, std::int32_t c) { return bandAt(levelB, verticalB, r, c); };
  setInner(w, 2, a(i, j), kDigits[0]);
  setOuter(w, 2, a(i, j + 1), kDigits[1]);
  setInner(w, 2, b(i2, j2), kDigits[2]);
  setOuter(w, 2, b(i2, j2 + 1), kDigits[3]);
  setOuter(w, 2, a(i + 1, j), kDigits[4]);
  setInner(w, 2, a(i + 1, j + 1), kDigits[5]);
  setOuter(w, 2, b(i2 + 1, j2), kDigits[6]);
  setInner(w, 2, b(i2 + 1, j2 + 1), kDigits[7]);
}

// Tables whose only non-zero code (1, worth 1000) is pattern 1411 at
// position 0; all other codes are worth nothing.
FDTrainingDesign onePatternAtPositionZero() {
  FDTrainingDesign design;
  design.code = [](std::int32_t, std::int32_t v, std::int32_t p) {
    return static_cast<std::uint8_t>(v == kPattern && p == 0 ? 1 : 0);
  };
  design.decoder = [](std::int32_t, std::int32_t k) { return k == 1 ? 1000.0f : 0.0f; };
  return design;
}

}  // namespace

TEST(FDS2Score, EveryAttributeSumsOneContributionPerSample) {
  FDTrainingDesign design;
  design.decoder = [](std::int32_t, std::int32_t k) { return k == 0 ? 1.0f : 0.0f; };
  FDDesignedData data(design);
  ASSERT_TRUE(data->isReady());
  FDS2Verifier &v = data.verifier();
  std::fill(v.codes.begin(), v.codes.end(), 0);
  for (std::int32_t a = 0; a < 17; ++a) EXPECT_DOUBLE_EQ(attributeScore(v, a), kSamples[a]) << "attribute " << a;
  // All 2314 samples, whatever the patch.
  EXPECT_DOUBLE_EQ(data->score(0), 2314.0);
}

TEST(FDS2Score, PositionsFollowTheGridAndTheSplit) {
  // Code = position, decoder = code: an attribute scores the sum of the
  // positions of its samples.
  FDTrainingDesign design;
  design.code = [](std::int32_t, std::int32_t, std::int32_t p) { return static_cast<std::uint8_t>(p); };
  design.decoder = [](std::int32_t, std::int32_t k) { return static_cast<float>(k); };
  FDDesignedData data(design);
  FDS2Verifier &v = data.verifier();
  std::fill(v.codes.begin(), v.codes.end(), 1);
  // Attribute 6: samples at positions 0, 1, 3 and 4 of its 3 x 3 grid.
  EXPECT_DOUBLE_EQ(v.scoreOrientationPairAttribute(6), 0 + 1 + 3 + 4);
  // Attribute 10: 4 x 3 samples on rows 0..3, columns 0..2 of 5 x 4.
  double sum10 = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) sum10 += r * 4 + c;
  EXPECT_DOUBLE_EQ(v.scoreLevelPairAttribute(10), sum10);
  EXPECT_DOUBLE_EQ(v.scoreLevelPairAttribute(13), sum10);
  // Attribute 9: 21 sample rows in 11 position rows, the last (y = 49) in
  // row 10; 16 sample columns in 8 position columns.
  double sum9 = 0;
  for (int y = 9; y <= 49; y += 2)
    for (int x = 11; x <= 41; x += 2) sum9 += std::min((y - 9) / 4, 10) * 8 + std::min((x - 11) / 4, 7);
  EXPECT_DOUBLE_EQ(v.scoreOrientationPairAttribute(9), sum9);
}

TEST(FDS2Score, EachHalfTakesItsOwnBestGainStep) {
  // Attribute 0 (x = 11, 19 left of 19.5, x = 27 right): step 0 codes make
  // pattern 0, step 1 pattern 6560, the others 3280. Pattern 0 pays 5 on
  // the left columns, pattern 6560 pays 7 on the right column.
  FDTrainingDesign design;
  design.code = [](std::int32_t, std::int32_t v, std::int32_t p) {
    const bool right = p % 3 == 2;
    if (v == 0) return static_cast<std::uint8_t>(right ? 0 : 1);
    if (v == 6560) return static_cast<std::uint8_t>(right ? 2 : 0);
    return std::uint8_t{0};
  };
  design.decoder = [](std::int32_t, std::int32_t k) { return k == 1 ? 5.0f : k == 2 ? 7.0f : 0.0f; };
  FDDesignedData data(design);
  FDS2Verifier &v = data.verifier();
  std::fill(v.codes.begin(), v.codes.end(), 1);
  std::fill(v.codes.begin(), v.codes.begin() + 2 * 2720, 0);
  std::fill(v.codes.begin() + 2 * 2720, v.codes.begin() + 4 * 2720, 2);
  // 8 left samples at 5 (step 0) plus 4 right samples at 7 (step 1); no
  // single step gives more than 40.
  EXPECT_DOUBLE_EQ(v.scoreBandAttribute(0), 8 * 5 + 4 * 7);
}

TEST(FDS2Score, DigitRecipesReadTheirCodes) {
  FDDesignedData data(onePatternAtPositionZero());
  FDS2Verifier &v = data.verifier();
  struct Case {
    const char *name;
    std::int32_t attribute;
    // Sets the eight codes of the first sample (y = 9, x = 11) under step 2.
    void (*set)(FDS2Verifier &);
  };
  const Case cases[] = {
      {"band, level 3 V at (1, 1)", 0,
       [](FDS2Verifier &w) {
         const auto b = [](std::int32_t i, std::int32_t j) { return bandAt(3, true, i, j); };
         setOuter(w, 2, b(1, 1), kDigits[0]);
         setInner(w, 2, b(1, 2), kDigits[1]);
         setOuter(w, 2, b(1, 3), kDigits[2]);
         setInner(w, 2, b(2, 1), kDigits[3]);
         setInner(w, 2, b(2, 2), kDigits[4]);
         setInner(w, 2, b(2, 3), kDigits[5]);
         setOuter(w, 2, b(3, 1), kDigits[6]);
         setOuter(w, 2, b(3, 3), kDigits[7]);
       }},
      {"level pair, 4 H at (0, 0) and 3 V at (1, 1)", 10,
       [](FDS2Verifier &w) { setPairDigits(w, 4, false, 0, 0, 3, true, 1, 1); }},
      {"orientation pair, 1 V and 1 H at (4, 5)", 9,
       [](FDS2Verifier &w) { setPairDigits(w, 1, true, 4, 5, 1, false, 4, 5); }},
      {"all bands", 16,
       [](FDS2Verifier &w) {
         setInner(w, 2, bandAt(4, false, 0, 0), kDigits[0]);
         setOuter(w, 2, bandAt(4, true, 0, 0), kDigits[1]);
         setInner(w, 2, bandAt(1, false, 4, 5), kDigits[2]);
         setOuter(w, 2, bandAt(1, true, 4, 5), kDigits[3]);
         setInner(w, 2, bandAt(2, false, 2, 2), kDigits[4]);
         setOuter(w, 2, bandAt(2, true, 2, 2), kDigits[5]);
         setInner(w, 2, bandAt(3, false, 1, 1), kDigits[6]);
         setOuter(w, 2, bandAt(3, true, 1, 1), kDigits[7]);
       }},
  };
  for (const Case &c : cases) {
    std::fill(v.codes.begin(), v.codes.end(), 0);
    EXPECT_DOUBLE_EQ(attributeScore(v, c.attribute), 0.0) << c.name;
    c.set(v);
    EXPECT_DOUBLE_EQ(attributeScore(v, c.attribute), 1000.0) << c.name;
  }
}

TEST(FDS2Score, SumBelowTheFloorScoresTheFloor) {
  FDTrainingDesign design;
  design.decoder = [](std::int32_t, std::int32_t) { return -100.0f; };
  FDDesignedData data(design);
  EXPECT_DOUBLE_EQ(data->score(0), -11080.0);
  EXPECT_DOUBLE_EQ(FDS2Verifier::scoreFloor(-2770.0), -11080.0);
  EXPECT_DOUBLE_EQ(FDS2Verifier::scoreFloor(10.0), -20.0);
}

TEST(FDS2Score, OneViewWithoutMirrorScoresOnlyItsOwnBuffer) {
  // A designed table that pays for inner code 2 of the level 1 H band:
  // only a patch with strong vertical edges scores.
  FDTrainingDesign design;
  design.code = [](std::int32_t a, std::int32_t v, std::int32_t) {
    return static_cast<std::uint8_t>(a == 16 && (v / 9) % 3 == 2 ? 1 : 0);
  };
  design.decoder = [](std::int32_t, std::int32_t k) { return k == 1 ? 1.0f : 0.0f; };
  FDDesignedData data(design);
  data->useRedEyeSettings();
  IemTPlane<short> stripes(56, 56);
  for (std::int32_t r = 0; r < 56; ++r)
    for (std::int32_t c = 0; c < 56; ++c) stripes.getRow(r)[c] = static_cast<short>(c % 2 ? 200 : 0);
  IemTPlane<short> flat(56, 56);
  for (std::int32_t r = 0; r < 56; ++r)
    for (std::int32_t c = 0; c < 56; ++c) flat.getRow(r)[c] = 100;
  data->setPatch(flat, 0);
  data->setPatch(stripes, 1);
  EXPECT_DOUBLE_EQ(data->score(0), 0.0);
  EXPECT_DOUBLE_EQ(data->score(1), 374.0);
  // Mirrored views look at the next buffer too.
  data->mirroredViews = true;
  EXPECT_DOUBLE_EQ(data->score(0), 374.0);
  // Buffers past the twelfth are not read.
  data->setPatch(flat, 11);
  EXPECT_DOUBLE_EQ(data->score(11), 0.0);
  EXPECT_DOUBLE_EQ(data->score(12), -11080.0);
}
