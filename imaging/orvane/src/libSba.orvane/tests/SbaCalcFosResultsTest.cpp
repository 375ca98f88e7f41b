// The order statistics of a roll: film minimum, the neutral point and its
// method, and the grey line through the textured near-neutral cells.
#include <gtest/gtest.h>

#include <cstring>

#include "SbaFrameFixture.h"

namespace sba_calc_fos_results_test {

using namespace sba_testing;

using Frame = FosFrame;

struct Roll {
  std::vector<Frame> frames;
  std::int16_t aim[19] = {1000, 1000, 1000};
  SbaPcode *pcode = nullptr;
  SbaFOSResults out{};

  Roll() {
    const Words block = balancePcode();
    SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &pcode);
  }
  ~Roll() { SbaFreePcode(pcode); }

  // A pcode that takes the film's greys by their ratios on rolls of up to
  // `frames` frames (tag 39), with the other tags given.
  void takeFilmGreysUpTo(std::int16_t frames, Words tags = {}) {
    SbaFreePcode(pcode);
    pcode = nullptr;
    tags.insert(tags.end(), {39, 1, frames});
    const Words block = balancePcode(tags);
    ASSERT_EQ(SbaDecodePcode(block.data(), static_cast<std::int32_t>(2 * block.size()), &pcode), 0);
  }

  // A frame whose interior cells lie on the line (t, t + tilt·t, t) from the
  // aim, marked textured where `textured` says so.
  Frame &add(std::int32_t tilt, std::int32_t texturedCells, std::int16_t minimum, std::int32_t meanGM = 0) {
    Frame f;
    f.planes = planesOf([&](std::int32_t i) {
      const std::int32_t t = (i % 41) * 5 - 100;
      return Rgb{1000 + t, 1000 + t + tilt * t / 10, 1000 + t};
    });
    for (int c = 0; c < 3; ++c) f.work.shorts[c] = minimum;
    f.work.slots[19] = meanGM;
    f.work.slots[627] = texturedCells;
    std::int32_t marked = 0;
    for (std::int32_t row = 1; row <= 22 && marked < texturedCells; ++row)
      for (std::int32_t column = 1; column <= 34 && marked < texturedCells; ++column, ++marked)
        f.work.bytes[kSbaClassMapByte + row * 36 + column] = 1;
    frames.push_back(f);
    return frames.back();
  }

  std::int32_t run(SbaFOSResults *result = nullptr) {
    std::vector<const std::int16_t *> planes;
    std::vector<const std::int8_t *> switches;
    std::vector<const SbaFrameStats *> work;
    for (const Frame &f : frames) planes.push_back(f.planes.data()), switches.push_back(f.switches.data()),
                                  work.push_back(&f.work);
    return SbaCalcFosResults(static_cast<std::int32_t>(frames.size()), 0, aim, pcode, 0, 0, planes.data(),
                             switches.data(), work.data(), result == nullptr ? &out : result);
  }
};

TEST(SbaCalcFosResults, ArgumentsAreCheckedInOrder) {
  Roll roll;
  roll.add(0, 100, 50);
  const std::int16_t *planes[] = {roll.frames[0].planes.data()};
  const std::int8_t *switches[] = {nullptr};
  const SbaFrameStats *work[] = {&roll.frames[0].work};
  SbaFOSResults out{};
  out.ofpoMethod = 7;
  EXPECT_EQ(SbaCalcFosResults(0, 0, roll.aim, roll.pcode, 0, 0, planes, switches, work, &out), 6309);
  EXPECT_EQ(SbaCalcFosResults(0x10000, 0, roll.aim, roll.pcode, 0, 0, planes, switches, work, &out), 6309);
  EXPECT_EQ(SbaCalcFosResults(1, 0, roll.aim, roll.pcode, 0, 0, planes, switches, work, nullptr), 6308);
  EXPECT_EQ(SbaCalcFosResults(1, 0, roll.aim, roll.pcode, 0, 0, nullptr, switches, work, &out), 6305);
  EXPECT_EQ(SbaCalcFosResults(1, 0, roll.aim, roll.pcode, 0, 0, planes, switches, nullptr, &out), 6310);
  EXPECT_EQ(SbaCalcFosResults(1, 0, roll.aim, roll.pcode, 0, 0, planes, nullptr, work, &out), 6311);
  EXPECT_EQ(out.ofpoMethod, 7) << "argument errors write nothing";
  EXPECT_EQ(SbaCalcFosResults(1, 0, roll.aim, roll.pcode, 0, 0, planes, switches, work, &out), 6311);
  EXPECT_EQ(out.fosDmin[0], 50);
  EXPECT_EQ(out.ofpoMethod, 0);
}

TEST(SbaCalcFosResults, ARollOfExcludedFramesTakesTheFilmMinimum) {
  Roll roll;
  for (std::int16_t m : {120, 80, 95}) roll.add(2, 300, m).switches[4] = 1;
  ASSERT_EQ(roll.run(), 0);
  const std::int32_t dR = 80 - 1000;
  const std::int32_t u = SbaAxes::gm(dR, dR, dR), v = SbaAxes::ill(dR, dR);
  EXPECT_EQ(roll.out.ofpoMethod, 2);
  EXPECT_EQ(roll.out.fosDmin[1], 80);
  EXPECT_EQ(roll.out.orderFpo[0], SbaAxes::n(1000, 1000, 1000) + dR + 1176);
  EXPECT_EQ(roll.out.orderFpo[1], u);
  EXPECT_EQ(roll.out.orderFpo[2], v);
  EXPECT_EQ(roll.out.numPixels, 0);
  EXPECT_EQ(roll.out.gmSlope, 0);
  EXPECT_EQ(roll.out.gmOffset, u);
}

TEST(SbaCalcFosResults, MoreNearNeutralFramesThanTheMinimumGiveMethodZero) {
  // The minimum is 3 frames; each frame's set-0 colour is near the film
  // minimum's (u, v) = (0, 0) for a grey film minimum.
  for (const auto &[frames, method] : {std::pair<int, int>{3, 2}, {4, 0}}) {
    Roll roll;
    for (int f = 0; f < frames; ++f) roll.add(0, 5, 900, 10);
    ASSERT_EQ(roll.run(), 0);
    EXPECT_EQ(roll.out.ofpoMethod, method) << frames << " frames";
  }
}

TEST(SbaCalcFosResults, OnlyTexturedCellsOfFullFramesEnterTheFit) {
  Roll few;
  few.add(2, 9, 900);  // fewer cells than the 10 a frame must give
  ASSERT_EQ(few.run(), 0);
  EXPECT_EQ(few.out.numPixels, 0);

  Roll hueClass;
  Frame &f = hueClass.add(2, 300, 900);
  for (std::int32_t i = 0; i < 864; ++i)
    if (f.work.bytes[kSbaClassMapByte + i] == 1) f.work.bytes[kSbaClassMapByte + i] = 3;
  ASSERT_EQ(hueClass.run(), 0);
  EXPECT_EQ(hueClass.out.numPixels, 0);
}

TEST(SbaCalcFosResults, TheGreyLineFollowsATiltedAxis) {
  Roll flat, tilted;
  for (int f = 0; f < 3; ++f) flat.add(0, 600, 900), tilted.add(2, 600, 900);
  ASSERT_EQ(flat.run(), 0);
  ASSERT_EQ(tilted.run(), 0);
  EXPECT_GT(flat.out.numPixels, 0);
  EXPECT_NEAR(flat.out.gmSlope, 0, 2);
  EXPECT_NEAR(flat.out.illSlope, 0, 2);
  // Direction (1, 1.2, 1) over its length 1.8547: GM 0.4 × 0.40825 / 1.8547.
  EXPECT_NEAR(tilted.out.gmSlope, 880, 15);
  EXPECT_NEAR(tilted.out.illSlope, 0, 2);
  EXPECT_GT(tilted.out.gmRSquare, 900) << "GM follows N closely";
  EXPECT_NE(tilted.out.fosOrderAvg[1], 0);
}

// A roll of the leaning film (`leaningGrey`): frames a stop or two apart
// cover its grey line from the shadows to the lights.
struct LeaningRoll : Roll {
  explicit LeaningRoll(std::int32_t frames, std::int32_t cells = 600) {
    aim[0] = aim[1] = aim[2] = 1800;
    for (std::int32_t f = 0; f < frames; ++f) this->frames.push_back(leaningFrame(-600 + 1200 * f / (frames - 1), cells));
  }
};

TEST(SbaCalcFosResults, TheGreyLineOfUnequalLayersIsFoundWholeAtTheAim) {
  LeaningRoll roll(7);
  ASSERT_EQ(roll.run(), 0);
  // The line's unit direction (70, 62, 55) / 108.35: ILL −0.0979, GM −0.0038;
  // at the aim's level (t = 0) it passes through the aim.
  EXPECT_NEAR(roll.out.illSlope, -979, 60);
  EXPECT_NEAR(roll.out.gmSlope, -38, 30);
  EXPECT_NEAR(roll.out.illOffset, 0, 15);
  EXPECT_NEAR(roll.out.gmOffset, 0, 15);
  EXPECT_GT(roll.out.numPixels, 7 * 400) << "every frame's greys take part";
}

// The roll's neutral point is where its greys lie, not the film minimum's
// colour mixed in: carried along the line's slopes to the level of the
// roll's greys, it holds the colour of the grey line the stretch above them
// that a balance to the roll takes its colour at. Two frames of a pale blue (snow in shade: every cell
// within the near-neutral radius) pull the cell line towards blue; they
// must not pull the point.
TEST(SbaCalcFosResults, TheRollsNeutralPointLiesOnItsGreysAboveTheirLevel) {
  LeaningRoll roll(7);
  for (std::int32_t f = 0; f < 2; ++f) roll.frames.push_back(leaningFrame(0, 600, 60));
  ASSERT_EQ(roll.run(), 0);
  // The frames' levels lie about the aim's: the greys at N offset
  // kSbaRollColourAbove, t = 450 / (187 / 62 × 0.57735) = 258.4.
  const double t = kSbaRollColourAbove / (187.0 / 62.0 * SbaAxes::kN);
  const double greyGM = (2.0 - 125.0 / 62.0) * t * SbaAxes::kGM, greyILL = -15.0 / 62.0 * t * SbaAxes::kILL;
  double leanGM, leanILL;
  SbaAxes::leanOf(roll.out.gmSlope, roll.out.illSlope, leanGM, leanILL);
  const double along = SbaAxes::n(1800, 1800, 1800) - roll.out.orderFpo[0];
  const double aimGM = SbaAxes::gm(1800, 1800, 1800), aimILL = SbaAxes::ill(1800, 1800);
  EXPECT_NEAR(roll.out.orderFpo[1] + leanGM * along - aimGM, greyGM, 6);
  EXPECT_NEAR(roll.out.orderFpo[2] + leanILL * along - aimILL, greyILL, 6);
  EXPECT_GT(roll.out.illOffset, 10) << "the pale frames do pull the cell line";
}

// The same roll, whose pcode takes the film's greys on every roll: the
// pale frames' cells drift in ratio with their level and are left out, and
// the line and the point come from the greys alone. A pcode that takes them
// on rolls of eight frames or fewer keeps the choice around the point on
// these nine.
TEST(SbaCalcFosResults, ALongRollTakesTheFilmsGreysWhereItsPcodeSays) {
  for (const std::int16_t upTo : {8, 9}) {
    SCOPED_TRACE(upTo);
    LeaningRoll roll(7);
    roll.takeFilmGreysUpTo(upTo);
    for (std::int32_t f = 0; f < 2; ++f) roll.frames.push_back(leaningFrame(0, 600, 60));
    ASSERT_EQ(roll.run(), 0);
    if (upTo == 8) {
      EXPECT_GT(roll.out.illOffset, 10) << "the pale frames pull the cell line";
      continue;
    }
    EXPECT_EQ(roll.out.numPixels, 7 * 600) << "the greys' cells alone";
    EXPECT_NEAR(roll.out.illSlope, -979, 10);
    EXPECT_NEAR(roll.out.illOffset, 0, 3);
    EXPECT_NEAR(roll.out.gmOffset, 0, 3);
  }
}

// A strip of few frames, half of them a pale blue subject (snow in shade):
// their cells lie within the near-neutral radius of the greys and as many
// as theirs, so colour alone cannot tell them. Their heights above the film
// minimum do: the greys' share one ratio at every level, the pale frames'
// drift with it. The line and the neutral point stay on the greys.
TEST(SbaCalcFosResults, AShortRollTellsItsGreysFromAPaleSubjectByTheFilmMinimum) {
  LeaningRoll roll(2);
  // The roll's greys may come from any number of frames (tag 36), as the
  // shipped balance has it.
  roll.takeFilmGreysUpTo(8, Words{36, 1, 0});
  for (std::int32_t f = 0; f < 2; ++f) roll.frames.push_back(leaningFrame(-600 + 1200 * f, 600, 60));
  ASSERT_EQ(roll.run(), 0);
  EXPECT_EQ(roll.out.numPixels, 2 * 600) << "the greys' cells alone";
  EXPECT_NEAR(roll.out.illSlope, -979, 10);
  EXPECT_NEAR(roll.out.gmSlope, -38, 10);
  EXPECT_NEAR(roll.out.illOffset, 0, 3);
  EXPECT_NEAR(roll.out.gmOffset, 0, 3);
  EXPECT_EQ(roll.out.ofpoMethod, kSbaPointFromRollGreys);
  const double t = kSbaRollColourAbove / (187.0 / 62.0 * SbaAxes::kN);
  const double greyGM = (2.0 - 125.0 / 62.0) * t * SbaAxes::kGM, greyILL = -15.0 / 62.0 * t * SbaAxes::kILL;
  double leanGM, leanILL;
  SbaAxes::leanOf(roll.out.gmSlope, roll.out.illSlope, leanGM, leanILL);
  const double along = SbaAxes::n(1800, 1800, 1800) - roll.out.orderFpo[0];
  EXPECT_NEAR(roll.out.orderFpo[1] + leanGM * along - SbaAxes::gm(1800, 1800, 1800), greyGM, 6);
  EXPECT_NEAR(roll.out.orderFpo[2] + leanILL * along - SbaAxes::ill(1800, 1800), greyILL, 6);
}

// A short roll whose greys are all flat: the film's ratios are found among
// every cell, but no textured cell shares them, so the cells near the
// roll's neutral point still give the line.
TEST(SbaCalcFosResults, AShortRollWithoutTexturedGreysKeepsTheLineOfItsNeutralPoint) {
  LeaningRoll roll(2);
  roll.takeFilmGreysUpTo(8);
  for (Frame &frame : roll.frames) {
    const Frame pale = leaningFrame(0, 0, 60);
    for (std::int32_t i = 0; i < 864; ++i) {
      const bool textured = frame.work.bytes[kSbaClassMapByte + i] == 1;
      if (textured && i % 2 == 1)
        for (int plane = 0; plane < 6; ++plane) frame.planes[plane * 864 + i] = pale.planes[plane * 864 + i];
      else
        frame.work.bytes[kSbaClassMapByte + i] = 0;
    }
  }
  ASSERT_EQ(roll.run(), 0);
  EXPECT_GT(roll.out.numPixels, 100) << "the pale textured cells near the point";
}

// A short roll whose frames hold fewer textured greys: the first choice
// around the neutral point keeps some 640 cells, which still bear the lean
// out, and the line is chosen again over every frame's greys.
TEST(SbaCalcFosResults, ARollOfShortFramesIsChosenAgainAlongItsLine) {
  LeaningRoll roll(9, 220);
  ASSERT_EQ(roll.run(), 0);
  EXPECT_NEAR(roll.out.illSlope, -979, 60);
  EXPECT_NEAR(roll.out.gmSlope, -38, 30);
  EXPECT_GT(roll.out.numPixels, 9 * 200) << "every frame's greys take part";
}

// A roll of close-ups with little grey in it: a tenth of each frame's cells
// are greys on a short line whose ILL rises with the level, the rest a warm
// colour beyond the neutral radius, past the greys' light end near where
// their line would run on. Too few greys to trust the line's lean: the line
// stays with them and is not chosen again into the colour.
TEST(SbaCalcFosResults, ARollOfFewGreysKeepsItsFirstLine) {
  Roll roll;
  std::int32_t greys = 0;
  for (int f = 0; f < 3; ++f) {
    Frame &frame = roll.add(0, 22 * 34, 900);
    frame.planes = planesOf([&](std::int32_t i) {
      const bool grey = i % 10 == 0;
      const std::int32_t t = grey ? (i / 10) % 61 - 30 : 90 + i % 21;
      const std::int32_t d = grey ? 2 * t : 2 * t + 40;
      return Rgb{1000 + t + d, 1000 + t, 1000 + t - d};
    });
    for (std::int32_t row = 1; row <= 22; ++row)
      for (std::int32_t column = 1; column <= 34; ++column) greys += (row * 36 + column) % 10 == 0;
  }
  ASSERT_LT(greys, 1000);
  ASSERT_EQ(roll.run(), 0);
  EXPECT_EQ(roll.out.numPixels, greys) << "only the greys make the line";
  EXPECT_NEAR(roll.out.illOffset, 0, 5);
  EXPECT_NEAR(roll.out.gmOffset, 0, 5);
}

}  // namespace sba_calc_fos_results_test
