// The Shasta engine: the curve searches, smoothing, the analysis's worked
// values and switches, and properties of the tables over many frames
// (monotone tone table, deltas within their limits, aims moved by exactly
// their delta).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "IemError.h"
#include "ShastaTestImages.h"
#include "Shasta.h"
#include "ShastaCurve.h"
#include "shastaSmooth.h"

namespace shasta_engine_test {

// A three-plane frame whose luminance comes from `luminance(row, col)` and
// whose chroma planes are constant.
IemTImage<short> frame(std::int32_t rows, std::int32_t cols, const std::function<int(int, int)> &luminance,
                       short gm = 0, short ill = 0) {
  // Plane 0 is the luminance, plane 1 holds gm and plane 2 holds ill.
  return shastaLccImage(rows, cols, [&](int p, int r, int c) { return p == 0 ? luminance(r, c) : p == 1 ? gm : ill; });
}

// A ramp over [low, high] across 24 x 36 samples.
IemTImage<short> ramp(int low, int high) {
  // The samples are numbered 0 to 863 in row order, so the first is exactly low and the last
  // exactly high. Multiplying before dividing keeps the steps even in whole numbers.
  return frame(24, 36, [=](int r, int c) { return low + (high - low) * (r * 36 + c) / (24 * 36 - 1); });
}

// A deterministic scatter of frames: narrow and wide, dark and light.
struct Lcg {
  // Unsigned arithmetic makes the overflow in next wrap in a defined way, so one seed gives the
  // same frames on every run.
  std::uint32_t state;
  int next(int range) {
    state = state * 1664525u + 1013904223u;
    // Yields 0 to range - 1, and range must be positive, since zero would divide by zero. The
    // shift drops the low 8 bits, which repeat after short periods in a generator of this kind.
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  }
};

}  // namespace shasta_engine_test

using namespace shasta_engine_test;

TEST(ShastaCurve, SearchesReachTheirTargetsOrStopAtTheRoundLimit) {
  struct Case {
    double a, b;
  };
  // Each target b lies below its input a, the only direction in which the shoulder can move a
  // value.
  for (const Case c : {Case{100, 50}, Case{300, 285}, Case{656, 400}, Case{10, 9.5}}) {
    int rounds = -1;
    const double s = ShastaCurve::solve(c.a, c.b, &rounds);
    EXPECT_NEAR(ShastaCurve::shoulder(c.a, s), c.b, 0.1) << c.a << " " << c.b;
    EXPECT_LT(rounds, ShastaCurve::kMaxRounds);
  }
  // Here the targets lie above the input, as in 285 to 400. The plain shoulder cannot reach them,
  // but the shifted curve can.
  for (const Case c : {Case{285, 400}, Case{100, 150}}) {
    int rounds = -1;
    const double s = ShastaCurve::solveShifted(c.a, c.a, c.b, &rounds);
    EXPECT_NEAR(ShastaCurve::shifted(c.a, c.a, s), c.b, 0.1) << c.a << " " << c.b;
    EXPECT_LT(rounds, ShastaCurve::kMaxRounds);
  }
  // The shoulder never reaches past its input: the search gives up.
  int rounds = -1;
  const double s = ShastaCurve::solve(100, 150, &rounds);
  // An unreachable target ends the search at the round limit instead of looping on, and the result
  // is still a finite number.
  EXPECT_EQ(rounds, ShastaCurve::kMaxRounds);
  EXPECT_TRUE(std::isfinite(s));
  // The shadow side mirrors the highlight side.
  EXPECT_EQ(ShastaCurve::scale(-300, -300, -250), -ShastaCurve::scale(300, 300, 250));
  // Just short of 100 the inverse is exactly 2000, a finite value, and negating both arguments
  // negates the result.
  EXPECT_EQ(ShastaCurve::inverse(99.95, 100), 2000.0);
  EXPECT_EQ(ShastaCurve::inverse(-99.95, -100), -2000.0);
  // Sends 40 through the shoulder and back, which must return the input itself and not merely a
  // value close to the search tolerance.
  EXPECT_NEAR(ShastaCurve::inverse(ShastaCurve::shoulder(40, 100), 100), 40, 1e-9);
}

TEST(ShastaCurve, RoundingSaturates) {
  EXPECT_EQ(shastaRound(1.5), 2);
  // Rounding adds 0.5 and drops the fraction: -1.7 becomes -1.2 and then -1, where rounding to the
  // nearest would give -2.
  EXPECT_EQ(shastaRound(-1.7), -1);
  EXPECT_EQ(shastaRound(NAN), 0);
  // Converting a double that does not fit into an int is undefined in C++, so values out of range
  // must be caught before the cast. They end at the limits of the 32-bit type, and NaN gives 0.
  EXPECT_EQ(shastaRound(1e300), INT32_MAX);
  EXPECT_EQ(shastaTrunc(-1e300), INT32_MIN);
}

TEST(ShastaSmooth, WindowsAndShortTables) {
  // A table of 31 entries comes back unchanged. Its own length decides this and not the window,
  // since 40 entries are smoothed below even with a window of 100.
  std::vector<double> shortTable(31);
  for (std::size_t i = 0; i < shortTable.size(); ++i) shortTable[i] = static_cast<double>(i * i);
  const std::vector<double> before = shortTable;
  shastaSmooth(shortTable, 20);
  EXPECT_EQ(shortTable, before);

  std::vector<double> table(40);
  // Squares are used because a centred mean of a straight ramp equals its middle entry and would
  // hide a smoothing that did nothing. Here entry 20 moves from 400 to about 436.7.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<double>(i * i);
  // Smoothing works in place, so the expected sums are taken from the untouched table.
  std::vector<double> smoothed = table;
  shastaSmooth(smoothed, 20);
  double middle = 0;
  // A window of 20 reaches 10 entries to each side, which makes 21 with the middle one.
  for (int i = 10; i <= 30; ++i) middle += table[static_cast<std::size_t>(i)];
  EXPECT_DOUBLE_EQ(smoothed[20], middle / 21);
  double start = 0;
  // At the start the window is cut to the entries that exist, and the divisor shrinks with it: 385
  // / 11 = 35, with no padding.
  for (int i = 0; i <= 10; ++i) start += table[static_cast<std::size_t>(i)];
  EXPECT_DOUBLE_EQ(smoothed[0], start / 11);

  std::vector<double> wide = table;
  // The half width of 50 reaches past both ends from every one of the 40 entries, so all of them
  // become the mean of the whole table, 513.5.
  shastaSmooth(wide, 100);
  double all = 0;
  for (double v : table) all += v;
  for (double v : wide) EXPECT_DOUBLE_EQ(v, all / 40);
  std::vector<double> unchanged = table;
  // Half of a window of 1 is 0, so each entry is averaged with itself alone.
  shastaSmooth(unchanged, 1);
  EXPECT_EQ(unchanged, table);
}

TEST(ShastaEngine, AimsOfTheDefaults) {
  Shasta engine;
  const IemTImage<short> image = ramp(500, 3000);
  engine.analyze(image, image, 1550, 600, 640, 2358);
  // The position is a distance below the neutral balance and the aim is the resulting code value:
  // 1550 - 1279 = 271.
  EXPECT_EQ(engine.results.blackPos, 1279);
  EXPECT_EQ(engine.results.blackAim, 271);
  EXPECT_EQ(engine.results.shadowAim, 1550 - 656);
  EXPECT_EQ(engine.results.highlightAim, 1550 + 285);
  EXPECT_EQ(engine.results.neutralBalance, 1550);
  EXPECT_EQ(engine.results.noisyBlack, 640);
  EXPECT_EQ(engine.results.avgHistogram.size(), 4096u);
  // Every sample must be counted once, so the 4096 bins add up to 864.
  std::int64_t total = 0;
  for (std::int32_t count : engine.results.samHistogram) total += count;
  EXPECT_EQ(total, 24 * 36);
  // The shadow points are raised to the frame's black, the highlight points
  // lowered to its white.
  EXPECT_GE(engine.results.cumShadowPt, 600);
  EXPECT_LE(engine.results.cumExtHighlightPt, 2358);
}

TEST(ShastaEngine, WhiteWithoutPixelsInItsRange) {
  Shasta engine;
  // Luminance below the black point everywhere: the highlight points are
  // lowered under every sample.
  const IemTImage<short> image = frame(8, 8, [](int, int) { return 100; }, 50, -40);
  // The white argument is 90 and all samples are 100, so no pixel counts towards the white. The
  // chroma of 50 and -40 would give a saturation of about 64 if any did; instead the results are 0
  // and full weight, with no division by a zero count.
  engine.analyze(image, image, 1550, 600, 600, 90);
  EXPECT_EQ(engine.results.whiteSat, 0.0);
  EXPECT_EQ(engine.results.whitePointRatio, 1.0);

  // A coloured white: its mean chroma and saturation, and the compression
  // weight from the limits (82 .. 164 code values).
  Shasta coloured;
  const IemTImage<short> white = frame(8, 8, [](int, int) { return 2000; }, 90, -120);
  coloured.analyze(white, white, 1550, 600, 600, 2358);
  EXPECT_EQ(coloured.results.whiteGm, 90.0);
  EXPECT_EQ(coloured.results.whiteIll, -120.0);
  // The square root of 90 x 90 + 120 x 120 is exactly 150, so an exact comparison is fair.
  EXPECT_EQ(coloured.results.whiteSat, 150.0);
  // 150 lies between the limits 82 and 164, so the weight falls to 14 / 82, about 0.17.
  EXPECT_DOUBLE_EQ(coloured.results.whitePointRatio, (164.0 - 150.0) / 82.0);
}

TEST(ShastaEngine, SwitchesFollowThePolicyAndTheDeltas) {
  // The wide ramp runs past the aims on both sides and gives positive deltas, which compress. The
  // narrow one stays within 200 of the neutral balance of 1550 and gives none.
  const IemTImage<short> wide = ramp(0, 4095);
  const IemTImage<short> narrow = ramp(1350, 1750);
  struct Case {
    const IemTImage<short> *image;
    std::int32_t policy;
    bool filter, ata;
  };
  // Policy 1 turns the filter on only for the compressed frame, policy 2 for neither and policy 3
  // for both. The texture scaling comes on only under policy 3 with the narrow frame.
  const Case cases[] = {
      {&wide, 1, true, false},  {&wide, 2, false, false},  {&wide, 3, true, false},
      {&narrow, 1, false, false}, {&narrow, 2, false, false}, {&narrow, 3, true, true},
  };
  for (const Case &c : cases) {
    Shasta engine;
    engine.params.filterPolicy = c.policy;
    engine.analyze(*c.image, *c.image, 1550, 600, 600, 2358);
    const bool compressed = c.image == &wide;
    // The rows of the case table assume these signs, so a wrong one stops the test before the
    // switches are judged.
    ASSERT_EQ(engine.results.shadowDelta > 0, compressed) << engine.results.shadowDelta;
    ASSERT_EQ(engine.results.highlightDelta > 0, compressed) << engine.results.highlightDelta;
    EXPECT_TRUE(engine.results.bAstOn);
    EXPECT_EQ(engine.results.bFilterOn, c.filter) << c.policy << compressed;
    EXPECT_EQ(engine.results.bAtaOn, c.ata) << c.policy << compressed;
  }
}

TEST(ShastaEngine, TablesHoldTheirPropertiesOverManyFrames) {
  // The seed is fixed, and each draw depends on those before it. Adding, removing or reordering a
  // call to next changes every later frame.
  Lcg random{12345};
  for (int trial = 0; trial < 60; ++trial) {
    const int low = random.next(2000);
    // next gives at most 4094 - low, so high lies from low + 1 to 4095: the ramp is never flat and
    // never leaves the table.
    const int high = low + 1 + random.next(4095 - low);
    const int n = 900 + random.next(1400);
    const int black = 300 + random.next(500);
    // From 1800 to 3999, while n reaches 2299, so some trials may place the white below the
    // neutral balance.
    const int white = 1800 + random.next(2200);
    const IemTImage<short> average = ramp(low, high);
    // Dividing by 800 and not 863 lets the last samples climb past high, up to the cap of 4095.
    // The sampled image therefore differs from the average one, as its brightest samples can lie
    // higher.
    const IemTImage<short> sampled =
        frame(24, 36, [&](int r, int c) { return std::min(4095, low + (high - low) * (r * 36 + c) / 800); });
    Shasta engine;
    engine.params.shadowMaxExpSlope = 1 + random.next(3);
    engine.params.highlightExpScale = random.next(100) / 100.0;
    engine.analyze(average, sampled, n, black, black + random.next(200), white);
    const ShastaResults &r = engine.results;
    // trunc moves both limits towards zero, so a negative limit with a fraction becomes a little
    // tighter; floor would loosen it.
    const double lowest = std::trunc(-engine.params.maxExpDelta * 82);
    const double highest = std::trunc(engine.params.maxCompDelta * 82);
    for (double delta : {r.extShadowDelta, r.shadowDelta, r.highlightDelta, r.extHighlightDelta}) {
      EXPECT_GE(delta, lowest) << trial;
      EXPECT_LE(delta, highest) << trial;
    }
    // The comparisons are strict, so no two neighbouring aims may meet, whatever the frame.
    EXPECT_LT(r.extShadowAim, r.shadowAim);
    EXPECT_LT(r.shadowAim, n);
    EXPECT_LT(n, r.highlightAim);
    EXPECT_LT(r.highlightAim, r.extHighlightAim);
    engine.generateToneLut();
    ASSERT_EQ(engine.results.toneLut.size(), 4096u);
    // Equal neighbours are allowed, because the table may be flat, for instance where it is held
    // at 0 or 4095.
    for (std::size_t i = 1; i < 4096; ++i)
      ASSERT_LE(engine.results.toneLut[i - 1], engine.results.toneLut[i]) << "trial " << trial << " at " << i;
    for (std::int32_t v : engine.results.toneLut) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 4095);
    }
    // Must follow generateToneLut, since these tables are derived from the tone table.
    engine.generateOtherLuts();
    for (const auto *table :
         {&engine.results.slopeLut, &engine.results.astLut, &engine.results.ataLut, &engine.results.shadowDesatLut})
      ASSERT_EQ(table->size(), 4096u);
    // The slope has a floor of 0.01, and the tiny margin allows for floating-point error at the
    // floor itself.
    for (double v : engine.results.slopeLut) ASSERT_GE(v, 0.01 - 1e-12);
    for (double v : engine.results.ataLut) ASSERT_LE(v, engine.params.txtAmpLimit);
  }
}

TEST(ShastaEngine, EachAimMovesByExactlyItsDelta) {
  struct Case {
    double shadowDelta, highlightDelta;
  };
  // The pairs cover compression on both sides, expansion on both sides, a zero delta and mixed
  // signs.
  for (const Case c : {Case{100, 120}, Case{-150, -90}, Case{0, 200}, Case{250, -60}}) {
    Shasta engine;
    const std::int32_t n = 1550;
    // The results are filled by hand instead of by analyze, so that the deltas are exactly those
    // of the case.
    engine.results.neutralBalance = n;
    engine.results.black = engine.results.noisyBlack = 600;
    engine.results.extShadowIn = 300;
    engine.results.extHighlightIn = 2600;
    engine.results.shadowDelta = c.shadowDelta;
    engine.results.highlightDelta = c.highlightDelta;
    // Only the curve through the aim: no line blend, no end blend, no
    // shift, no black-noise lift.
    engine.results.whitePointRatio = 0;
    engine.params.blackPointRatio = 0;
    engine.params.shadowCompBlend = engine.params.shadowExpBlend = 0;
    engine.params.highlightCompBlend = engine.params.highlightExpBlend = 0;
    engine.params.metricGray = n;
    engine.generateToneLut();
    const ShastaResults &r = engine.results;
    // The neutral balance is the fixed point that both sides pivot on, whatever the deltas.
    EXPECT_EQ(r.toneLut[n], n);
    // A positive delta pulls the aim towards the neutral balance and a negative one pushes it
    // away, so the signs differ on the two sides. An aim of 1835 with a delta of 120 lands on
    // 1715, and a shadow aim of 894 with a delta of 100 lands on 994. The tolerance of 1 covers
    // rounding to whole entries.
    EXPECT_NEAR(r.toneLut[static_cast<std::size_t>(r.highlightAim)], r.highlightAim - c.highlightDelta, 1)
        << c.highlightDelta;
    EXPECT_NEAR(r.toneLut[static_cast<std::size_t>(r.shadowAim)], r.shadowAim + c.shadowDelta, 1) << c.shadowDelta;
    for (std::int32_t v : r.blackNoiseLut) ASSERT_EQ(v, 0);
  }
}

// An end input pushed past its aim (by the highlight input's shift) gives an
// end curve below the aim's curve; the blend between them must not fall.
TEST(ShastaEngine, EndBlendNeverReversesTones) {
  Shasta engine;
  engine.results.neutralBalance = 1099;
  engine.results.black = engine.results.noisyBlack = 643;
  engine.results.extShadowIn = 643;
  engine.results.extHighlightIn = 2038;
  engine.results.whitePointRatio = 1;
  engine.results.shadowDelta = -328;
  engine.results.highlightDelta = 0;
  engine.generateToneLut();
  // analyze never runs here, so generateToneLut works out the aims itself. The end input of 2038
  // lies above this aim.
  EXPECT_EQ(engine.results.extHighlightAim, 1767);
  for (std::size_t i = 1; i < 4096; ++i) ASSERT_LE(engine.results.toneLut[i - 1], engine.results.toneLut[i]) << i;
}

TEST(ShastaEngine, BlackNoiseLiftsTheShadows) {
  Shasta engine;
  const IemTImage<short> image = ramp(0, 4095);
  // The noisy black lies 200 above the black. The lift depends on this gap; with the two equal, as
  // in the test of the aims, the table is all zeros.
  engine.analyze(image, image, 1550, 600, 800, 2358);
  engine.generateToneLut();
  const ShastaResults &r = engine.results;
  // The floor at black + (800 - 600) / 2 is the plateau; the entries fall
  // off above it and the last entry stays 0.
  EXPECT_GT(r.blackNoiseLut[0], 0);
  EXPECT_EQ(r.blackNoiseLut[0], r.blackNoiseLut[700]);
  EXPECT_LT(r.blackNoiseLut[760], r.blackNoiseLut[700]);
  EXPECT_EQ(r.blackNoiseLut[4095], 0);
}

TEST(ShastaEngine, OtherTablesOfAnIdentityAndOfAMissingToneTable) {
  Shasta engine;
  engine.results.neutralBalance = 1550;
  engine.results.black = 600;
  // The deltas are nonzero and of both signs, so the factors of 1 below come from the identity
  // table's slope and not from idle deltas.
  engine.results.shadowDelta = 50;
  engine.results.highlightDelta = -50;
  engine.results.toneLut.resize(4096);
  for (std::size_t i = 0; i < 4096; ++i) engine.results.toneLut[i] = static_cast<std::int32_t>(i);
  engine.generateOtherLuts();
  for (std::size_t i = 0; i < 4096; ++i) {
    ASSERT_DOUBLE_EQ(engine.results.slopeLut[i], 1.0) << i;
    ASSERT_DOUBLE_EQ(engine.results.astLut[i], 1.0) << i;
    ASSERT_DOUBLE_EQ(engine.results.ataLut[i], 1.0) << i;
    ASSERT_EQ(engine.results.shadowDesatLut[i], 1.0) << i;
  }
  // A compressing tone table lowers the saturation and the texture of the
  // expanded side only where the factors say so.
  Shasta desaturating = engine;
  desaturating.params.shadowDesatDim = 2;
  desaturating.params.shadowMinDesat = 0.5;
  desaturating.generateOtherLuts();
  // Entry 0 reaches the minimum set above, while 700, between the black of 600 and the neutral
  // balance of 1550, lies part of the way back to 1.
  EXPECT_DOUBLE_EQ(desaturating.results.shadowDesatLut[0], 0.5);
  EXPECT_LT(desaturating.results.shadowDesatLut[700], 1.0);
  EXPECT_GT(desaturating.results.shadowDesatLut[700], 0.5);

  Shasta missing;
  missing.results.neutralBalance = 100;
  // Three entries are not a full table. It is replaced by 4096 entries of 1 instead of being
  // extended, and the factors come out neutral, so real factors need generateToneLut to run first.
  missing.results.toneLut = {1, 2, 3};
  missing.generateOtherLuts();
  EXPECT_EQ(missing.results.toneLut, std::vector<std::int32_t>(4096, 1));
  EXPECT_EQ(missing.results.astLut, std::vector<double>(4096, 1.0));
  EXPECT_EQ(missing.results.ataLut, std::vector<double>(4096, 1.0));
}

TEST(ShastaEngine, BadInputIsAnIemError) {
  const IemTImage<short> three = ramp(0, 4095);
  const IemTImage<short> one(1, 4, 4);
  struct Case {
    std::function<void(Shasta &)> run;
    const char *type;
    const char *text;
  };
  const Case cases[] = {
      {[&](Shasta &e) { e.analyze(one, three, 1550, 600, 600, 2358); }, "Depth mismatch",
       "The block-average image must have three planes."},
      {[&](Shasta &e) { e.analyze(three, one, 1550, 600, 600, 2358); }, "Depth mismatch",
       "The sampled image must have three planes."},
      {[&](Shasta &e) {
         e.params.maxValue = 0;
         e.analyze(three, three, 1550, 600, 600, 2358);
       },
       "Bad argument passed to function", "maxValue must be from 1 to 65535."},
      {[](Shasta &e) {
         // The fields can be set without analyze, so both table builders check neutralBalance
         // themselves; it has to be a valid table position.
         e.results.neutralBalance = 5000;
         e.generateToneLut();
       },
       "Bad argument passed to function", "neutralBalance must lie from 0 to maxValue."},
      {[](Shasta &e) {
         e.results.neutralBalance = -1;
         e.generateOtherLuts();
       },
       "Bad argument passed to function", "neutralBalance must lie from 0 to maxValue."},
  };
  for (const Case &c : cases) {
    Shasta engine;
    try {
      c.run(engine);
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_STREQ(error.getErrorType().getName(), c.type);
      // The whole message is compared here, so any rewording of it must be repeated in the cases.
      EXPECT_EQ(error.message, c.text);
    }
  }
}
