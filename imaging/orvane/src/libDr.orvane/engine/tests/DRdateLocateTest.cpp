/*
 * Checks how the date imprint is located in a plane of int16_t values, and how such a plane is
 * made from colour bands. Imprint draws a synthetic plane in along and across coordinates, upright
 * or transposed; DRdateLocate turns it into a mask and a found flag, using profile workspace
 * supplied by the caller. Reading the mask back through the same coordinates lets one set of
 * expectations serve both orientations. The band tests work without Imprint, on display planes of
 * four pixels.
 */
#include "DRcontext.h"
#include "DRdateLocate.h"
#include "DRstatus.h"
#include "DRtestPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace DRdateLocateTestFile {

// An imprint plane of 100 x 60 (or its transpose): six characters of 5 x 10
// at value 200 on rows 30..39, faint marks at value 5 between them, and a
// grainy left edge (two columns of uneven counts) so that the profile has
// valleys on both sides of the band.
struct Imprint {
  int32_t width, height;
  std::vector<int16_t> values;
  bool transposed;
  // The body writes through at(), which depends on width, values and transposed, so these must be
  // set up first. The size is 100 * 60 = 6000 in both orientations.
  Imprint(bool portrait, bool withText) : width(portrait ? 60 : 100), height(portrait ? 100 : 60),
                                          values(6000, 0), transposed(portrait) {
    for (int32_t along = 0; along < 100; ++along)
      for (int32_t across = 0; across < 60; ++across) {
        int16_t v = 0;
        // Column 0 gets 60 strong pixels and column 1 only the 30 on even rows, which makes the
        // edge counts uneven.
        if (along == 0 || (along == 1 && across % 2 == 0)) v = 200;
        if (withText && across >= 30 && across < 40) {
          // The remainder test gives 5 columns on and 5 off: characters at 20..24, 30..34 and so
          // on up to 70..74.
          if (along >= 20 && along < 80 && (along - 20) % 10 < 5) v = 200;
          if (along >= 82 && along < 90 && across == 35) v = 5;
        }
        at(along, across) = v;
      }
  }
  // Maps the logical position to storage: (20, 30) is index 30 * 100 + 20 = 3020 in the landscape
  // plane and 20 * 60 + 30 = 1230 in the portrait one.
  int16_t& at(int32_t along, int32_t across) {
    return transposed ? values[along * width + across] : values[across * width + along];
  }
  int get(const DRtestPlane& mask, int32_t along, int32_t across) const {
    return transposed ? mask.get(across, along) : mask.get(along, across);
  }
};

DRdateSettings defaults() {
  DRdateSettings s;
  DateGetParameterSet(&s);
  return s;
}

TEST(DRdateLocate, FindsTheBandInEitherOrientation) {
  for (const bool portrait : {false, true}) {
    Imprint imprint(portrait, true);
    DRtestPlane mask(imprint.width, imprint.height);
    // Workspace of twice the longer side; the longer side is 100 in both orientations, so one size
    // fits.
    std::vector<int32_t> profiles(2 * 100);
    const DRdateSettings s = defaults();
    int32_t found = 0;
    ASSERT_EQ(DRdateLocate(imprint.values.data(), imprint.width, imprint.height, profiles.data(), &s, mask.p, &found),
              kDRok);
    EXPECT_EQ(found, 1) << portrait;
    int32_t outside = 0;
    for (int32_t along = 0; along < 100; ++along)
      for (int32_t across = 0; across < 60; ++across) {
        const bool character = across >= 30 && across < 40 && along >= 20 && along < 80 && (along - 20) % 10 < 5;
        if (character) {
          EXPECT_EQ(imprint.get(mask, along, across), 1) << along << "," << across;
        }
        // Six rows on either side of the characters, 24..29 and 40..45, may be marked as the
        // band's margin; beyond them nothing may be, not even the edge pixels at 200.
        if (across < 24 || across > 45) outside += imprint.get(mask, along, across);
        // The faint value 5 is below the default threshold of 64. The last character ends at
        // column 74, so its widened mask must not reach column 82 either.
        if (along >= 82 && along < 90) {
          EXPECT_EQ(imprint.get(mask, along, across), 0);
        }
      }
    EXPECT_EQ(outside, 0) << "the grainy edge outside the band is cropped away";
  }
}

TEST(DRdateLocate, AggressivenessMovesTheThreshold) {
  Imprint imprint(false, true);
  std::vector<int32_t> profiles(200);
  DRdateSettings s = defaults();
  DRtestPlane none(100, 60), all(100, 60);
  s.aggression = 0;  // 64 becomes 259: nothing left
  // 259 lies above the strongest value, 200, so even the characters drop out. The found pointer
  // may be null, and an empty result still counts as success.
  ASSERT_EQ(DRdateLocate(imprint.values.data(), 100, 60, profiles.data(), &s, none.p, nullptr), kDRok);
  EXPECT_EQ(none.count(), 0);
  s.aggression = 100;  // 64 becomes 1: the faint marks too
  ASSERT_EQ(DRdateLocate(imprint.values.data(), 100, 60, profiles.data(), &s, all.p, nullptr), kDRok);
  EXPECT_EQ(all.get(85, 35), 1);
}

TEST(DRdateLocate, NoTextNoBand) {
  Imprint imprint(false, false);
  std::vector<int32_t> profiles(200);
  const DRdateSettings s = defaults();
  DRtestPlane mask(100, 60);
  // Starts at 1 so that the 0 expected below must have been written by the call. The strong left
  // edge is still in the plane, which shows that pixels above the threshold do not make a band by
  // themselves.
  int32_t found = 1;
  ASSERT_EQ(DRdateLocate(imprint.values.data(), 100, 60, profiles.data(), &s, mask.p, &found), kDRok);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(mask.count(), 0);
}

TEST(DRdateLocate, BadArguments) {
  Imprint imprint(false, true);
  std::vector<int32_t> profiles(200);
  const DRdateSettings s = defaults();
  DRtestPlane mask(100, 60), small(10, 10);
  // Each call spoils one argument only, so the status belongs to that argument: a missing mask and
  // a mask of the wrong size are told apart.
  EXPECT_EQ(DRdateLocate(nullptr, 100, 60, profiles.data(), &s, mask.p, nullptr), kDRbadArgument);
  EXPECT_EQ(DRdateLocate(imprint.values.data(), 100, 60, profiles.data(), &s, nullptr, nullptr), kDRnoPlane);
  EXPECT_EQ(DRdateLocate(imprint.values.data(), 100, 60, profiles.data(), &s, small.p, nullptr), kDRsizeMismatch);
  EXPECT_EQ(DRthresholdPlane(imprint.values.data(), 100, 60, 5, small.p), kDRsizeMismatch);
}

TEST(DRdateLocate, BandCombinations) {
  // Display planes of four pixels: R, G, B.
  const int16_t display[] = {10, 20, 30, 40, 100, 100, 100, 100, 0, 0, 0, 0};
  DRdateSettings s = defaults();
  int16_t out[4];
  struct Case {
    int32_t colour;
    int16_t expected[4];
  };
  // Stretched onto 0..255 whatever the combination.
  const Case cases[] = {{1, {0, 85, 170, 255}}, {2, {0, 51, 102, 153}}, {4, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    s.color = c.colour;
    ASSERT_EQ(DRdateBandsPlain(display, 4, 1, &s, out), kDRok);
    // A span of 60 turns steps of 20 into 20 * 255 / 60 = 85, giving 0, 85, 170 and 255; the added
    // 0.5 makes the truncating cast round to nearest.
    if (c.colour == 2) {
      // 2R + G: 120, 140, 160, 180 -> span 60.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], static_cast<int16_t>(i * 20 * 255.0 / 60 + 0.5)) << i;
    } else {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.colour << " " << i;
    }
  }
  // Contrast against blue: uniform blue cancels a uniform red, leaving 0.
  const int16_t flat[] = {50, 50, 50, 50, 10, 10, 10, 10, 50, 50, 50, 50};
  // Scratch space for the contrast form, sized here as three planes of four values; the plain form
  // takes none.
  int16_t work[12];
  s.color = 1;
  ASSERT_EQ(DRdateBandsContrast(flat, 4, 1, &s, work, out), kDRok);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], 0);
}

} // namespace DRdateLocateTestFile
