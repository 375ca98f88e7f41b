// The preference: sources, slopes, the balance point and its limits.
#include <gtest/gtest.h>

#include <array>

#include "SbaEntries.h"

namespace preference_test {

struct PreferenceRun {
  SbaExposureRecord exposure{};
  SbaFOSResults fos{};
  SbaPreferenceRecord record{};
  SbaPrefsRecord prm{};

  PreferenceRun() {
    prm.fpo[0] = 500, prm.fpo[1] = 520, prm.fpo[2] = 480;
    for (int c = 0; c < 3; ++c) prm.neu[c] = prm.neo[c] = 1000;
    prm.cmm = 1000;
    prm.balancePoint = 1000;
    prm.lowerLimit = -1000, prm.upperLimit = 1000;
    exposure.tsxd[0] = 900, exposure.tsxd[1] = 30, exposure.tsxd[2] = -20;
  }
  std::int32_t run(std::int32_t sources, bool withFos = false) {
    return Preference(&exposure, withFos ? &fos : nullptr, &record, &prm, sources);
  }
};

TEST(Preference, SourcesThatNeedOrderStatistics) {
  for (std::int32_t sources : {0x13, 0x03, 0x04, 0x30, 0x40}) {
    PreferenceRun p;
    p.record.shifts[0] = 1234;
    EXPECT_EQ(p.run(sources), 6308) << sources;
    EXPECT_EQ(p.record.shifts[0], 1234) << "nothing written";
    EXPECT_EQ(p.run(sources, true), 0) << sources;
  }
  for (std::int32_t sources : {0x00, 0x11, 0x22}) {
    PreferenceRun p;
    EXPECT_EQ(p.run(sources), 0) << sources;
  }
}

TEST(Preference, UnitSlopesGiveTheShiftsOfTheTruncatedDifferences) {
  PreferenceRun p;
  ASSERT_EQ(p.run(0), 0);
  // Na 866.03, dN 33.97 → 33; GM aim 24.49, dGM 5.51 → 5; ILL aim −14.14,
  // dILL −5.86 → −5; Ncorr = 1000 − (866.03 + 33) = 100.97; the shifts are
  // the channels of (100.97, −29.49, 19.14).
  EXPECT_EQ(p.record.shifts[0], 56);
  EXPECT_EQ(p.record.shifts[1], 34);
  EXPECT_EQ(p.record.shifts[2], 83);
  // The balance point: the channels of (1000 − 100.97, 29.49, −19.14).
  EXPECT_EQ(p.record.balancePoint[0], 520);
}

TEST(Preference, CorrectionIsHeldToItsLimits) {
  for (const auto &[limit, upper] : {std::pair<std::int16_t, bool>{50, true}, {-10, false}}) {
    PreferenceRun p;
    p.prm.fpo[1] = p.prm.fpo[2] = 500;
    if (upper) {
      p.prm.upperLimit = limit;
    } else {
      p.prm.balancePoint = 0, p.prm.lowerLimit = limit;
    }
    ASSERT_EQ(p.run(0x11), 0);
    // A grey aim taken as colour source (0x10): only the density shifts.
    const double n = limit * 0.5773502717125849;
    EXPECT_EQ(p.record.shifts[0], static_cast<std::int16_t>(n));
    EXPECT_EQ(p.record.shifts[1], static_cast<std::int16_t>(n));
    EXPECT_EQ(p.record.shifts[2], static_cast<std::int16_t>(n));
  }
}

// A balance to the roll's own point carries the point along the roll's grey
// line to the frame's neutral level: a frame a stop denser gets the line's
// colour a stop further up.
TEST(Preference, TheRollsColourFollowsItsGreyLineToTheFramesLevel) {
  const auto shiftsAt = [](std::int16_t illSlope, std::int32_t frameN) {
    PreferenceRun p;
    p.fos.orderFpo[0] = 800, p.fos.orderFpo[1] = 40, p.fos.orderFpo[2] = 300;
    p.fos.illSlope = illSlope;
    p.exposure.tsxd[0] = static_cast<std::int16_t>(frameN);
    EXPECT_EQ(p.run(0x33, true), 0);
    return std::array<std::int16_t, 3>{p.record.shifts[0], p.record.shifts[1], p.record.shifts[2]};
  };
  // Without a lean every frame gets the point's colour.
  EXPECT_EQ(shiftsAt(0, 800), shiftsAt(0, 1100));
  // Leaning by ILL -0.0984 per N: the point's colour at its own level,
  // 29.5 ILL less 300 N further up (blue less red 41.7 more).
  EXPECT_EQ(shiftsAt(-979, 800), shiftsAt(0, 800));
  const auto low = shiftsAt(-979, 800), high = shiftsAt(-979, 1100);
  EXPECT_NEAR(2 * high[1] - high[0] - high[2], 2 * low[1] - low[0] - low[2], 2) << "the line does not lean in GM";
  EXPECT_NEAR((high[2] - high[0]) - (low[2] - low[0]), 41.7, 2.0);
}

TEST(Preference, CopiesTheExposureFields) {
  PreferenceRun p;
  p.exposure.fb_prnt = 2, p.exposure.lrc = 5, p.exposure.rbc = 8, p.exposure.ave_hue = 44, p.exposure.ave_sat = 9;
  p.exposure.exposureLevel = -3, p.exposure.unweighted[1] = 17, p.exposure.modelUsed[2] = 6;
  p.exposure.classification[4] = 7, p.exposure.max_den[3] = 999;
  p.exposure.numpred = 400;  // more than the record holds
  for (int i = 0; i < 150; ++i) p.exposure.pred[i] = static_cast<std::int16_t>(i);
  p.record.zero[0] = p.record.zero[1] = 5;
  ASSERT_EQ(p.run(0), 0);
  const SbaPreferenceRecord &r = p.record;
  EXPECT_EQ(r.fb_prnt, 2);
  EXPECT_EQ(r.lrc, 5);
  EXPECT_EQ(r.rbc, 8);
  EXPECT_EQ(r.ave_hue, 44);
  EXPECT_EQ(r.ave_sat, 9);
  EXPECT_EQ(r.exposureLevel, -3);
  EXPECT_EQ(r.tsxd[0], 30);
  EXPECT_EQ(r.tsxd[1], -20);
  EXPECT_EQ(r.unweighted[1], 17);
  EXPECT_EQ(r.modelUsed[2], 6);
  EXPECT_EQ(r.classification[4], 7);
  EXPECT_EQ(r.max_den[3], 999);
  EXPECT_EQ(r.numpred, 400);
  EXPECT_EQ(r.pred[149], 149);
  EXPECT_EQ(r.zero[0], 0);
  EXPECT_EQ(r.zero[1], 0);
}

}  // namespace preference_test
